// SPDX-License-Identifier: MIT
#include "prompts/prompt_rules.h"

#include <string>

#include "core/text.h"
#include "model/run_context.h"

// The list texts are the table's columns material, condition and range,
// separated by tabs; the value is the upper end of the range.
const std::array<Roughness_Row, 42> Roughness_Table{{
    {"Aluminium, gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0015 mm", "0,0015"},      // 0
    {"Aluminium, gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm ", "0,03"},            // 1
    {"Asbestzement\t\tneu, glatt\t\t\t0,03 bis 0,1 mm", "0,1"},                   // 2
    {"Beton\t\t\tneu, Glattstrich\t\t0,3 bis 0,8 mm", "0,8"},                     // 3
    {"Beton\t\t\tneu, mittelrauh\t\t1,0 bis 2,0 mm", "2,0"},                      // 4
    {"Beton\t\t\tneu, rauh\t\t\t2,0 bis 3,0 mm", "3,0"},                          // 5
    {"Beton\t\t\tnach mehrjährigem Betrieb\t0,2 bis 0,3 mm", "0,3"},              // 6
    {"Beton, Stahl-\t\tneu, geglättet\t\t0,1 bis 0,15 mm", "0,15"},               // 7
    {"Beton, Schleuder-\t\tneu, glatt verputzt\t\t0,1 bis 0,15 mm", "0,15"},      // 8
    {"Beton, Schleuder-\t\tneu, ohne Verputz\t\t0,2 bis 0,8 mm", "0,8"},          // 9
    {"Glas ,gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0015 mm", "0,0015"},           // 10
    {"Glas ,gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm", "0,03"},                  // 11
    {"Gummidruckschlauck\tneu, glatt\t\t\t0,0016 mm", "0,0016"},                  // 12
    {"Gußeisen\t\tneu, mit Gußhaut\t\t0,2 bis 0,6 mm", "0,6"},                    // 13
    {"Gußeisen\t\tneu, bituminiert\t\t0,10 bis 0,13 mm", "0,13"},                 // 14
    {"Gußeisen\t\tangerostet\t\t1,0 bis 1,5 mm", "1,5"},                          // 15
    {"Gußeisen\t\tverkrustet\t\tbis 3,0 mm", "3,0"},                              // 16
    {"Gußeisen\t\tnach mehrjä.Betrieb gesäub.\t1,5 mm", "1,5"},                   // 17
    {"Gußeisen\t\tDurchschn.i.städt.Kanalis.\t1,2 mm", "1,2"},                    // 18
    {"Holzrohre\t\tneu\t\t\t0,2 bis 1,0 mm", "1,0"},                              // 19
    {"Holzrohre\t\tn.langem Betrieb\t\t0,1 mm", "0,1"},                           // 20
    {"Kunststoff, gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0015 mm", "0,0015"},     // 21
    {"Kunststoff, gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm", "0,03"},            // 22
    {"Kupfer, gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0015 mm", "0,0015"},         // 23
    {"Kupfer, gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm ", "0,03"},               // 24
    {"Messing, gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0014 mm", "0,0014"},        // 25
    {"Messing, gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm", "0,03"},               // 26
    {"Stahl\t\t\tgleichmäßige Rostnarben\t0,15 mm", "0,15"},                      // 27
    {"Stahl\t\t\tmäßig verrostet,leicht verkru.\t0,15 bis 0,40 mm", "0,40"},      // 28
    {"Stahl\t\t\tstark verkrustet\t\t2,0 bis 4,0 mm", "4,0"},                     // 29
    {"Stahl\t\t\tnach läng.Betrieb gesäubert\t0,15 bis 0,20 mm", "0,20"},         // 30
    {"Stahl, nahtlos\t\tneu, Walzhaut\t\t0,02 bis 0,06 mm", "0,06"},              // 31
    {"Stahl, nahtlos\t\tneu, gebeizt\t\t0,03 bis 0,04 mm", "0,04"},               // 32
    {"Stahl, nahtlos\t\tneu, ungebeizt\t\t0,03 bis 0,06 mm", "0,06"},             // 33
    {"Stahl, nahtlos\t\tneu, sauber verzinkt\t0,07 bis 0,10 mm", "0,10"},         // 34
    {"Stahl, nahtlos\t\tneu, handelsüblich verzinkt\t0,10 bis 0,16 mm", "0,16"},  // 35
    {"Stahl, längsgeschweißt\tneu, Walzhaut\t\t0,04 bis 0,1 mm", "0,1"},          // 36
    {"Stahl, längsgeschweißt\tneu, bituminiert\t\t0,01 bis 0,05 mm", "0,05"},     // 37
    {"Stahl, längsgeschweißt\tneu, galvanisiert\t\t0,008 mm", "0,008"},           // 38
    {"Steinzeug\t\t\t\t\t0,25 mm", "0,25"},                                       // 39
    {"Ton, Drainagerohr\t\tneu, gebrannt\t\t0,7 mm", "0,7"},                      // 40
    {"Ton\t\t\tneu, rohe Tonziegel\t9,0 mm", "9,0"},                              // 41
}};

namespace {

// The whole entry of the prompt's field.
constexpr Text_Selection Whole_Entry{0, 7};

// The shared form of a refusal: not accepted, value 0, the text as an input_problem message, and
// the range to select once the message has been shown.
Entry_Verdict refuse(std::string_view text, Text_Selection selection) {
  return {false, 0, Message{Message_Kind::input_problem, std::string(text)}, selection};
}

// The one character at the 1-based error position.
constexpr Text_Selection bad_character(int position) { return {position - 1, position}; }

}  // namespace

// The checks go from reading to sign to size. The sign needs its own check, since a negative
// number would pass the comparison with half the diameter.
Entry_Verdict judge_roughness(std::string_view text, Real diameter) {
  constexpr std::string_view Unreadable = "Falsche oder keine Eingabe im Eingabefeld!\rBitte berichtigen!";
  // Text beyond the capacity of 6 characters is ignored. calculate_loss cuts the accepted answer
  // to the same length before it parses it again, so the number judged here is the number
  // calculated with.
  const Parsed_Real parsed = parse_real(text_left(text, Roughness_Text_Capacity));
  // The error position counts from 1, the selection from 0: an error at position 3 selects from 2
  // to 3, one character.
  if (!parsed.ok()) return refuse(Unreadable, bad_character(parsed.error_position));
  // A negative roughness counts as unreadable, with its sign selected.
  if (parsed.value < 0) return refuse(Unreadable, bad_character(1));
  // The rough-pipe law breaks down near k = 3.7 d (log of zero, then negative).
  if (parsed.value >= diameter / 2)
    return refuse(
        "Falsche Eingabe im Eingabefeld!\rDer Rauhigkeitswert muß kleiner sein als der halbe Rohrdurchmesser!",
        Whole_Entry);
  // Zero passes, as a perfectly smooth wall. For a pipe of 50 mm the limit is 25: 24,9 is
  // accepted, 25 is refused.
  return {true, parsed.value, std::nullopt, {}};
}

// Reading and judging are split: this part deals with the text, judge_branch_flow_value with the
// number, so a flow that never was a text can be held to the same limits.
Entry_Verdict judge_branch_flow(std::string_view text, Real volume_flow) {
  // Unlike the roughness prompt: a blank before the break and no '!'.
  constexpr std::string_view Unreadable = "Falsche oder keine Eingabe im Eingabefeld \rBitte berichtigen!";
  // The capacity is 5 characters here, one fewer than for a roughness; what lies beyond it has no
  // say in the verdict.
  const Parsed_Real parsed = parse_real(text_left(text, Branch_Flow_Text_Capacity));
  if (!parsed.ok()) return refuse(Unreadable, bad_character(parsed.error_position));
  return judge_branch_flow_value(parsed.value, volume_flow);
}

Entry_Verdict judge_branch_flow_value(Real value, Real volume_flow) {
  // A branch flow equal to the total is allowed: with a total of 100 m^3/h, 100 passes and 100,5
  // is refused.
  if (value > volume_flow)
    return refuse(
        "Falsche Eingabe im Eingabefeld!\rDer Volumenstrom des abzweigenden Rohres darf den Gesamt-Volumenstrom "
        "nicht überschreiten!",
        Whole_Entry);
  // The branch tables start at zero.
  if (value < 0)
    return refuse("Falsche Eingabe im Eingabefeld!\rDer Volumenstrom des abzweigenden Rohres darf nicht negativ sein!",
                  Whole_Entry);
  // Accepted values run from 0 to the total flow, both ends included; the objection stays empty.
  return {true, value, std::nullopt, {}};
}

namespace {

// The common course of both prompts. The reference goes into the question event and to the judge,
// so a client's dialog and this check work with the same limit. An empty result has three causes:
// no answer yet, Cancel, or a refused text. Callers tell the first from the others by
// run.waiting().
std::optional<std::string> judged_answer(Run_Context& run, Question_Kind kind, std::string_view starting_text,
                                         Real reference, Entry_Verdict (*judge)(std::string_view, Real)) {
  // The question is recorded by this call whether or not an answer exists, and a missing answer
  // sets the run waiting.
  const std::optional<Prompt_Answer> answer = run.ask_prompt(kind, starting_text, reference);
  // The missing answer must be tested before its cancelled flag is read. Neither case shows a
  // message: one ends the run with its question, the other was the user's choice.
  if (!answer || answer->cancelled) return std::nullopt;
  const Entry_Verdict verdict = judge(answer->text, reference);
  // The text goes back as it was confirmed, not cut and not as a number; the roughness text is cut
  // and parsed again in calculate_loss.
  if (verdict.accepted) return answer->text;
  // Refused: nothing more is typed here, so the prompt counts as cancelled.
  if (verdict.objection) run.show(*verdict.objection);
  // An answer was there, so this prompt has not set the run waiting; calculate_loss therefore
  // treats a refused roughness as an abort, just like Cancel.
  return std::nullopt;
}

}  // namespace

// The diameter is in mm and hydraulic for non-circular sections. The template text is what the
// prompt starts with; it never stands in for a missing answer.
std::optional<std::string> ask_roughness(Run_Context& run, Real diameter) {
  return judged_answer(run, Question_Kind::roughness, Roughness_Template_Text, diameter, judge_roughness);
}

// The total flow is the upper limit for the answer. Kind and judge have to match: the kind picks
// which answer is read from the inputs, the judge which limits and capacity apply to it.
std::optional<std::string> ask_branch_flow(Run_Context& run, Real volume_flow) {
  return judged_answer(run, Question_Kind::branch_flow, Branch_Flow_Template_Text, volume_flow, judge_branch_flow);
}
