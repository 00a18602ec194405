// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

#include <vector>

#include "core/text.h"
#include "element/catalogue.h"
#include "fluid/medium.h"
#include "model/element_records.h"
#include "prompts/prompt_rules.h"

namespace {

// Builds the German texts that the command line prints: a version line, a short synopsis and the
// full help. The synopsis is fixed text, while the help is put together at each call: fixed
// paragraphs with some defaults and capacities read from the medium and prompt definitions, then
// one entry for each group and kind of the catalogue. For an entry, field labels are stripped of
// markers and numbering, paired with their defaults and wrapped below the element's name. Nothing
// is stored between calls, so their order does not matter.
constexpr std::size_t Line_Width = 79;
// Seven blanks match the start of an element's name in element_entry: two blanks, then a code
// padded to five characters. If one changes without the other, the fields no longer line up under
// the name.
constexpr std::string_view Element_Indent = "       ";

// "&1. Rohrdurchmesser D in mm:" becomes "Rohrdurchmesser D in mm".
std::string plain_label(std::string_view label) {
  // The '&' goes first, because the position of the number's dot is counted from the start of what
  // is left.
  if (label.starts_with('&')) label.remove_prefix(1);
  // Only a dot at index 2 or below counts as numbering, so "1. " and "10. " are cut, while a ". "
  // later in the label is kept as part of its words.
  if (const auto dot = label.find(". "); dot != std::string_view::npos && dot <= 2) label.remove_prefix(dot + 2);
  while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.remove_suffix(1);
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  return std::string(label);
}

// Items joined by "; ", broken into lines of at most Line_Width characters
// that all start with the indent.
std::string wrapped(const std::vector<std::string>& items, std::string_view indent) {
  // Lines are filled greedily: an item goes on the current line if it fits and otherwise opens the
  // next. Items are not split, so one too long for a line gets its own and runs past Line_Width.
  // No items give an empty text.
  std::string text;
  std::string line(indent);
  // Tells a line holding just its indent from one with items, so that no extra blank precedes the
  // first item and no line of bare indent is written.
  bool line_empty = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The semicolon is joined to the item before measuring, so it counts towards the width and
    // cannot end up alone at the start of a line.
    const std::string item = items[i] + (i + 1 < items.size() ? ";" : "");
    // The added 1 is the blank between items. With an indent of 7 and items of 31 characters
    // including the semicolon, the line grows to 38, then to 70; a third item would make 102,
    // above 79, and so starts a new line.
    if (!line_empty && text_length(line) + 1 + text_length(item) > Line_Width) {
      text += line + '\n';
      line = indent;
      line_empty = true;
    }
    if (!line_empty) line += ' ';
    line += item;
    line_empty = false;
  }
  if (!line_empty) text += line + '\n';
  return text;
}

// The parts of an entry end in a line feed, so calc_help_text can string entries together as they
// are. The --choice line appears only for an element that has a choice.
std::string element_entry(Element_Group group, Element_Kind kind) {
  const std::string code = element_code_text({group, kind});
  // A kind without a name of its own is listed under its group's name.
  const std::string name = kind_name(group, kind).empty() ? std::string(group_name(group)) : element_title(group, kind);
  // The padding brings the code to five characters: "1.1" gets two blanks, "10.1" one. A code
  // longer than five would make the unsigned difference wrap to a huge count, and std::string
  // would throw.
  std::string text = "  " + code + std::string(5 - code.size(), ' ') + name + '\n';
  std::vector<std::string> fields;
  for (const Field_Definition& field : field_definitions(group, kind))
    fields.push_back(plain_label(field.label) + " (" + std::string(field.default_text) + ")");
  text += wrapped(fields, Element_Indent);
  const Choice_Definition& choice = choice_definition(group, kind);
  if (choice.mode != Choice_Mode::none) {
    text += std::string(Element_Indent) + "--choice 1 = " + std::string(choice.first_option) +
            ", 2 = " + std::string(choice.second_option) + " (" + plain_label(choice.title) + ")\n";
  }
  return text;
}

// Takes the default from the field's own definition, so the help follows when that changes.
std::string medium_default(Medium_Field field) { return std::string(medium_field(field).initial_text); }
std::string capacity(int characters) { return "höchstens " + std::to_string(characters) + " Zeichen"; }

}  // namespace

std::string_view program_version() { return ZAVROLIN_VERSION; }

std::string version_text() { return "zavrolin " + std::string(program_version()) + "\n"; }

// Written out apart from calc_help_text: an option added, renamed or dropped there has to be
// changed here as well.
std::string calc_usage_text() {
  return "Aufruf: zavrolin-calc [--element G.K] [--field TEXT]... [--choice 1|2]\n"
         "                     [--medium NAME] [--flow TEXT] [--density TEXT]\n"
         "                     [--viscosity TEXT] [--roughness TEXT] [--branch-flow TEXT]\n"
         "                     [--friction standard|colebrook] [--json] [--help]\n"
         "                     [--version]\n"
         "       zavrolin-calc --calculator NAME [--input TEXT]... [OPTION]...\n"
         "       zavrolin-calc --batch DATEI [--jobs N]\n"
         "       zavrolin-calc --case DATEI [--total]\n"
         "       zavrolin-calc --case DATEI --curve [--flows QMAX:N]\n"
         "                     [--pump-point Q:H]... [--json]\n"
         "\"zavrolin-calc --help\" nennt die Elemente, ihre Felder und die Einheiten.\n";
}

// Texts inserted through medium_default, capacity and the template constants follow their
// definitions. Limits such as "2 bis 500", "3 bis 10 Punkte" or "64 KiB" are plain words here and
// have to be kept in step with the code by hand.
std::string calc_help_text() {
  std::string text =
      "Aufruf: zavrolin-calc [OPTION]...\n"
      "Berechnet den Druckverlust eines Rohrleitungselements wie das Programm\n"
      "zavrolin mit F3. Der Bericht geht auf die Standardausgabe, Meldungen gehen\n"
      "auf die Standardfehlerausgabe. Zahlen mit Dezimalkomma (1,5); eine nicht\n"
      "angegebene Option behält ihren Vorgabewert (in Klammern).\n"
      "\n"
      "Element:\n"
      "  --element G.K       Element der Gruppe G, Art K aus der Liste unten (1.1)\n"
      "  --field TEXT        das nächste Eingabefeld des Elements, in der Reihenfolge\n"
      "                      der Liste, in der Einheit des Feldes,\n"
      "                      " +
      capacity(Field_Text_Capacity) +
      "\n"
      "  --choice 1|2        erste oder zweite Möglichkeit des Elements (1)\n"
      "Medium:\n"
      "  --medium NAME       Name des Mediums, nur für den Bericht (" +
      medium_default(Medium_Field::name) +
      "),\n"
      "                      " +
      capacity(medium_field(Medium_Field::name).capacity) +
      "; seine Stoffwerte geben\n"
      "                      --density und --viscosity\n"
      "  --flow TEXT         Volumenstrom in m^3/h (" +
      medium_default(Medium_Field::volume_flow) +
      ")\n"
      "  --density TEXT      Dichte in kg/m^3 (" +
      medium_default(Medium_Field::density) +
      ")\n"
      "  --viscosity TEXT    dynamische Viskosität in 10^-6 kg/(m s) (" +
      medium_default(Medium_Field::viscosity) +
      ")\n"
      "Antworten auf die Rückfragen der Berechnung:\n"
      "  --roughness TEXT    Rohrrauhigkeit in mm, bei turbulenter Strömung in\n"
      "                      geraden Rohren (" +
      std::string(Roughness_Template_Text) +
      ")\n"
      "  --branch-flow TEXT  Volumenstrom im Abzweig in m^3/h, bei Abzweigstücken\n"
      "                      (" +
      std::string(Branch_Flow_Template_Text) +
      ")\n"
      "Reibungsgesetz gerader Rohre bei turbulenter Strömung:\n"
      "  --friction GESETZ   standard: das eigene Gesetz des Programms, oder\n"
      "                      colebrook: die Gleichung von Colebrook-White, die der\n"
      "                      Bericht dann nennt (standard)\n"
      "Rechner des Menüs \"Berechnen\" statt des Druckverlusts:\n"
      "  --calculator NAME   nennweite, foerderhoehe, w-in-v, v-in-w oder visko\n"
      "  --input TEXT        das nächste Eingabefeld des Rechners, wie im Dialog;\n"
      "                      ein fehlendes nimmt den Anfangswert des Dialogs: 1,0,\n"
      "                      --flow, --density oder Feld 1 des Elements (--field)\n"
      "                      Ausgegeben wird das Ergebnisfeld des Dialogs.\n"
      "Stapelrechnung:\n"
      "  --batch DATEI       je eine Berechnung für jede Zeile einer CSV-Datei (- für\n"
      "                      die Standardeingabe), steht allein oder mit --jobs.\n"
      "                      Semikolon als Trennzeichen, Dezimalkomma, UTF-8; eine\n"
      "                      Zelle in Anführungszeichen darf Zeilenumbrüche\n"
      "                      enthalten; Zeilen enden mit LF, CR LF oder CR. Ein\n"
      "                      Datensatz über 64 KiB bekommt eine Meldung. Die\n"
      "                      Kopfzeile nennt die Spalten element, field1 bis field4,\n"
      "                      choice, medium, flow, density, viscosity, roughness,\n"
      "                      branch_flow, friction. Eine leere Zelle behält den\n"
      "                      Vorgabewert der Option. Ausgabe je Zeile: row;element;\n"
      "                      velocity_1;reynolds_1;lambda;zeta;zeta_branch;loss_1;\n"
      "                      loss_2;unit;message;loss_1_bar;loss_2_bar, zuletzt die\n"
      "                      Zeile Summe.\n"
      "                      Rückgabewert 0, wenn jede Zeile und die Summe ein\n"
      "                      Ergebnis haben, sonst 1.\n"
      "  --jobs N            mit --batch: die Zeilen auf N Threads berechnen (so\n"
      "                      viele, wie der Rechner hat); die Ausgabe ist bei jedem\n"
      "                      N dieselbe\n"
      "Gespeicherter Fall des Programms zavrolin (Datei > Speichern):\n"
      "  --case DATEI        die Berichte seiner Ausgabefenster in Nummernfolge, je\n"
      "                      mit \"Wertausgabe: N\" davor\n"
      "  --total             mit --case: der Gesamtdruckverlust seiner Fenster, wie\n"
      "                      ihn Berechnen > Gesamtdruckverlust ins Ausgabefenster\n"
      "                      schreibt; Rückgabewert 1 mit Meldung, wenn die Summe\n"
      "                      keine Zahl mehr ist\n"
      "  --curve             mit --case: die Anlagenkennlinie seiner Fenster als CSV\n"
      "                      wie --batch, Zeilen Q;H_Anlage;H_Pumpe (m^3/h, m), dann\n"
      "                      die Betriebspunkte: Betriebspunkt;Q;H;Druckverlust_bar.\n"
      "                      Jedes Fenster wird beim Volumenstrom Q_i * Q / Q_design\n"
      "                      neu berechnet (Q_design: der größte Volumenstrom der\n"
      "                      Fenster), Höhenunterschiede zählen mit Vorzeichen.\n"
      "                      Rückgabewert 1, wenn ein Punkt unterbrochen ist oder\n"
      "                      ein Fenster fehlt (Fälle der Version 1)\n"
      "  --flows QMAX:N      mit --curve: N Punkte (2 bis 500) von 0 bis QMAX in\n"
      "                      m^3/h (gespeichert im Fall, sonst 1,5 * Q_design:41)\n"
      "  --pump-point Q:H    mit --curve: ein Punkt der Pumpenkennlinie in m^3/h und\n"
      "                      m, etwa 12,5:30; 3 bis 10 Punkte statt der im Fall\n"
      "                      gespeicherten\n"
      "Ausgabe:\n"
      "  --json              Ergebnisse und Bericht als JSON (beim Rechner: result,\n"
      "                      message, field, selection; bei --curve die Kennlinie\n"
      "                      als ein Objekt)\n"
      "  --help              diese Hilfe\n"
      "  --version           Name und Version\n"
      "\n"
      "Rückgabewert: 0 mit Bericht, 1 wenn die Berechnung mit einer Meldung endete,\n"
      "2 bei einem Fehler im Aufruf oder einem Fall, der sich nicht lesen läßt.\n"
      "Ein Rechner gibt 0 mit Ergebnis und 1 mit Meldung oder ohne Ergebnis\n"
      "(Durchmesser oder Dichte 0).\n"
      "Jeder Aufruf gibt 3, wenn sich die Ausgabe nicht schreiben ließ, etwa auf\n"
      "einen vollen Datenträger.\n"
      "\n"
      "Elemente (--element G.K) mit ihren Feldern in --field-Reihenfolge:\n";
  // Kinds count from 1 to the kind_count of their group, both ends included, and are the numbers
  // printed in each G.K code. k runs as int and is cast back because Element_Kind is a 16-bit
  // type.
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (int k = 1; k <= kind_count(g); ++k) text += element_entry(g, static_cast<Element_Kind>(k));
  // The examples come after the element list, whose length depends on the catalogue, and so close
  // the help.
  text +=
      "\n"
      "Beispiel: gerades Rohr DN 100, 10 m lang, 20 m^3/h Wasser:\n"
      "  zavrolin-calc --element 1.1 --field 100 --field 10 --flow 20\n"
      "Beispiel: wirtschaftliche Nennweite für 10 m^3/h:\n"
      "  zavrolin-calc --calculator nennweite --input 10\n"
      "Beispiel: Anlagenkennlinie eines Falls bis 30 m^3/h mit drei Pumpenpunkten:\n"
      "  zavrolin-calc --case lauf.zavrolin --curve --flows 30:61 \\\n"
      "    --pump-point 0:42 --pump-point 12,5:38 --pump-point 25:27\n";
  return text;
}
