// SPDX-License-Identifier: MIT
#include "shell/menu.h"

namespace {

constexpr Menu_Item File_Items[] = {{101, "&Beenden\tAlt+F4"}};

constexpr Menu_Item Edit_Items[] = {
    {24320, "&Ausschneiden\tUmschalt+Entf"},
    {24321, "&Kopieren\tSTRG+Einf"},
    {24322, "&Einfügen\tUmschalt+Einf"},
    {24323, "&Löschen\tEntf"},
    {},
    {701, "&Drucken"},
};

constexpr Menu_Item Element_Items[] = {
    {201, "&Gerade Rohre..."},
    {202, "Rohr&einläufe..."},
    {203, "&Querschnittsänderungen..."},
    {204, "Rohr&umlenkungen..."},
    {205, "Rohr&verzweigungen..."},
    {206, "&Dehnungsausgleicher..."},
    {207, "&Absperr- und Regelorgane..."},
    {208, "&Rückschlagarmaturen..."},
    {209, "Dr&osselgeräte..."},
    {},
    {210, "&Höhenunterschiede"},
};

constexpr Menu_Item Medium_Items[] = {
    {301, "Stoffdaten &Wasser..."},
    {302, "Stoffdaten &Sonstige Medien..."},
};

constexpr Menu_Item Calculate_Items[] = {
    {401, "&Druckverluste\tF3"},
    {},
    {402, "Nennweite..."},
    {403, "Förderhöhe..."},
    {},
    {404, "Geschwindigkeit in Volumenstrom..."},
    {405, "Volumenstrom in Geschwindigkeit..."},
    {},
    {406, "Viskosität kinematisch in dynamisch..."},
};

constexpr Menu_Item Window_Items[] = {
    {501, "&Ordnen"},
    {502, "Ausgabefenster-&Übersicht"},
    {24335, "&Symbole anordnen"},
    {503, "&Alle Ausgabefenster schließen"},
};

constexpr Menu_Item Help_Items[] = {
    {601, "&Index\tF1"},
    {},
    {602, "&Über Zavrolin"},
};

constexpr Menu_Popup Popups[] = {
    {"&Datei", File_Items},
    {"&Bearbeiten", Edit_Items},
    {"&Element", Element_Items},
    {"Förder&medium", Medium_Items},
    {"Be&rechnen", Calculate_Items},
    {"&Fenster", Window_Items},
    {"&Hilfe", Help_Items},
};

}  // namespace

std::span<const Menu_Popup> main_menu() { return Popups; }
