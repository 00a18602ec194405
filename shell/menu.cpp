// SPDX-License-Identifier: MIT
#include "shell/menu.h"

#include "windows/commands.h"

namespace {

// Holds the frame's menu as constant tables: one array of items per popup, gathered in Popups,
// which main_menu() hands out as a span. An entry pairs the text to show with a command number, so
// the tables call no handler themselves. An empty {} keeps command 0 and so stands for a
// separator; the recent cases also have empty text but carry a command, so test the number, not
// the text. In a text, '&' marks the letter that selects the item.
constexpr Menu_Item File_Items[] = {
    {Command::new_case, "&Neu\tStrg+N"},
    {Command::open_case, "&Öffnen...\tStrg+O"},
    {Command::save_case, "&Speichern\tStrg+S"},
    {Command::save_case_as, "Speichern &unter..."},
    {},
    {Command::save_pdf, "Als &PDF speichern..."},
    {Command::save_all_pdf, "Alle &Wertausgaben als PDF..."},
    {},
    {Command::printer_setup, "Drucker&einrichtung..."},
    {Command::print_preview, "Seiten&ansicht..."},
    {},
    // The last cases: hidden until they have their files' names.
    {Command::recent_case(1), ""},
    {Command::recent_case(2), ""},
    {Command::recent_case(3), ""},
    {Command::recent_case(4), ""},
    {},
    {Command::quit, "&Beenden\tAlt+F4"},
};

constexpr Menu_Item Edit_Items[] = {
    {Command::cut, "&Ausschneiden\tUmschalt+Entf"},
    {Command::copy, "&Kopieren\tSTRG+Einf"},
    {Command::paste, "&Einfügen\tUmschalt+Einf"},
    {Command::clear, "&Löschen\tEntf"},
    {},
    {Command::print, "&Drucken"},
};

constexpr Menu_Item Element_Items[] = {
    {Command::straight_pipes, "&Gerade Rohre..."},
    {Command::inlets, "Rohr&einläufe..."},
    {Command::cross_section_changes, "&Querschnittsänderungen..."},
    {Command::bends, "Rohr&umlenkungen..."},
    {Command::branches, "Rohr&verzweigungen..."},
    {Command::expansion_joints, "&Dehnungsausgleicher..."},
    {Command::valves, "&Absperr- und Regelorgane..."},
    {Command::check_valves, "&Rückschlagarmaturen..."},
    {Command::throttling_devices, "Dr&osselgeräte..."},
    {},
    {Command::height_differences, "&Höhenunterschiede"},
};

constexpr Menu_Item Medium_Items[] = {
    {Command::water_table, "Stoffdaten &Wasser..."},
    {Command::media_table, "Stoffdaten &Sonstige Medien..."},
};

// Colebrook-White is the one entry in these tables with checkable set; the others keep the default
// false.
constexpr Menu_Item Calculate_Items[] = {
    {Command::calculate, "&Druckverluste\tF3"},
    {Command::total, "&Gesamtdruckverlust...\tUmschalt+F3"},
    {Command::colebrook_white, "&Colebrook-White", true},
    {},
    {Command::nominal_size, "Nennweite..."},
    {Command::delivery_head, "Förderhöhe..."},
    {},
    {Command::velocity_to_flow, "Geschwindigkeit in Volumenstrom..."},
    {Command::flow_to_velocity, "Volumenstrom in Geschwindigkeit..."},
    {},
    {Command::kinematic_to_dynamic, "Viskosität kinematisch in dynamisch..."},
    {},
    {Command::friction_chart, "&Rohrreibungsdiagramm..."},
};

constexpr Menu_Item Window_Items[] = {
    {Command::arrange, "&Ordnen"},
    {Command::overview, "Ausgabefenster-&Übersicht"},
    {Command::arrange_icons, "&Symbole anordnen"},
    {Command::close_all, "&Alle Ausgabefenster schließen"},
};

constexpr Menu_Item Help_Items[] = {
    {Command::help_index, "&Index\tF1"},
    {},
    {Command::about, "&Über Zavrolin"},
};

// The order is fixed by the position constants in menu.h: Calculate_Items is the fifth entry and
// so has index 4, which is Calculate_Popup. A popup inserted before it would shift that index.
// Each span takes its length from its array, so a new item needs no count changed here.
constexpr Menu_Popup Popups[] = {
    {"&Datei", File_Items},          {"&Bearbeiten", Edit_Items},     {"&Element", Element_Items},
    {"Förder&medium", Medium_Items}, {"Be&rechnen", Calculate_Items}, {"&Fenster", Window_Items},
    {"&Hilfe", Help_Items},
};

}  // namespace

// The span and the tables behind it have static storage, so callers may keep them without copying.
std::span<const Menu_Popup> main_menu() { return Popups; }
