// SPDX-License-Identifier: MIT
// The run as a function: what it shows for given inputs, how a question
// is answered by running again, and that runs share nothing.
#include <gtest/gtest.h>

#include <thread>
#include <variant>

#include "element/catalogue.h"
#include "run/calculation.h"
#include "run/report.h"

namespace {

// An event as one comparable line.
std::string event_text(const Run_Event& event) {
  // The alternatives are tried in turn and whatever is left reads as "output window". A new type
  // of event needs a branch of its own here, or it would pass for a window.
  if (const auto* m = std::get_if<Message_Event>(&event)) {
    std::string text = std::string(message_caption(m->message.kind)) + ": " + m->message.text;
    if (m->focus) {
      // A message without a focus gets no arrow. Otherwise the arrow names the field, and a
      // selection follows as a half-open range: [2,3) on the entry "12a" covers only the "a".
      const Input_Field f = m->focus->field;
      text += f.is_element() ? " -> field " + std::to_string(f.element_number())
                             : " -> medium " + std::to_string(static_cast<int>(f.medium()));
      if (const auto& s = m->focus->selection)
        text += " [" + std::to_string(s->start) + "," + std::to_string(s->end) + ")";
    }
    return text;
  }
  if (const auto* q = std::get_if<Question_Event>(&event)) {
    const char* kind = q->kind == Question_Kind::surface     ? "surface"
                       : q->kind == Question_Kind::roughness ? "roughness"
                                                             : "branch flow";
    return std::string("question ") + kind + ": " + q->text;
  }
  return "output window";
}

std::vector<std::string> texts(const Run_Events& run) {
  std::vector<std::string> lines;
  for (const Run_Event& e : run.events) lines.push_back(event_text(e));
  return lines;
}

Run_Inputs inputs_of(Element_Selection s, std::initializer_list<std::pair<int, const char*>> fields = {},
                     const char* flow = "1,0") {
  // Starts from the kind's default inputs and overwrites only the listed fields and the volume
  // flow. The flow is always set, to "1,0" unless the caller gives another.
  Run_Inputs in = default_run_inputs(s);
  for (const auto& [n, text] : fields) in.field_text(n) = text;
  in.medium_text(Medium_Field::volume_flow) = flow;
  return in;
}

// Gives each question its answer in turn, as a client does, and checks on
// the way that every new run repeats the events already shown.
Run_Events answered(Run_Inputs in, const std::function<void(const Question_Event&, Run_Inputs&)>& answer) {
  // The inputs are taken by value, so answers collect in this copy and the caller's inputs stay
  // unanswered. Each turn runs from the beginning with one more answer. The callback must really
  // fill in the answer to the question it gets, or the same question would come back forever.
  std::vector<std::string> shown;
  while (true) {
    const Run_Events run = run_calculation(in);
    const std::vector<std::string> now = texts(run);
    EXPECT_GE(now.size(), shown.size());
    // Only the beginning has to match. After the bend's surface question is answered, the next run
    // shows that question again and then the window.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), now.begin())) << "a run again shows the same events first";
    shown = now;
    const Question_Event* q = run.question();
    if (!q) return run;
    answer(*q, in);
  }
}

// The leading false in a Prompt_Answer means that the prompt was not cancelled. The answers differ
// from the suggestions in the questions, 0,05 against 0,1 and 0,4 against 0,5, so a run that kept
// the suggestion would be noticed.
void answer_all(const Question_Event& q, Run_Inputs& in) {
  switch (q.kind) {
    case Question_Kind::surface: in.surface = false; break;
    case Question_Kind::roughness: in.roughness = Prompt_Answer{false, "0,05"}; break;
    case Question_Kind::branch_flow: in.branch_flow = Prompt_Answer{false, "0,4"}; break;
  }
}

}  // namespace

TEST(Run_Events, EachQuestionEndsTheRunUntilItIsAnsweredThenTheRunGoesOn) {
  struct Case {
    Element_Selection s;
    const char* flow;
    std::vector<std::string> first;  // the events up to the first question
    std::vector<std::string> all;    // every event once all is answered
  };
  // The pipe opens its window before it asks, so answering adds no event and both lists are equal.
  // The bend and the branch piece ask first, and their window appears only in the second list. The
  // last kind asks nothing and finishes at once.
  const Case cases[] = {
      {{1, 1}, "20", {"output window", "question roughness: 0,1"}, {"output window", "question roughness: 0,1"}},
      {{4, 1},
       "20",
       {"question surface: Ist die Oberfläche der Rohrleitung glatt?"},
       {"question surface: Ist die Oberfläche der Rohrleitung glatt?", "output window"}},
      {{5, 5}, "1,0", {"question branch flow: 0,5"}, {"question branch flow: 0,5", "output window"}},
      {{10, 1}, "1,0", {"output window"}, {"output window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.s));
    const Run_Inputs in = inputs_of(c.s, {}, c.flow);
    const Run_Events first = run_calculation(in);
    EXPECT_EQ(texts(first), c.first);
    EXPECT_EQ(first.end, c.s.group == 10 ? Run_End::finished : Run_End::waiting);
    // A run that waits for an answer must not carry a result yet.
    EXPECT_FALSE(first.result.has_value() && first.end == Run_End::waiting);

    const Run_Events last = answered(in, answer_all);
    EXPECT_EQ(texts(last), c.all);
    ASSERT_EQ(last.end, Run_End::finished);
    ASSERT_TRUE(last.result);

    // The same answers given before the run asks give the same run.
    Run_Inputs up_front = in;
    up_front.surface = false;
    up_front.roughness = Prompt_Answer{false, "0,05"};
    up_front.branch_flow = Prompt_Answer{false, "0,4"};
    const Run_Events once = run_calculation(up_front);
    EXPECT_EQ(texts(once), c.all);
    EXPECT_EQ(build_report(once.records, *once.result), build_report(last.records, *last.result));
  }
}

TEST(Run_Events, TheAnswersAreWhatTheRunReportsAndKeeps) {
  const Run_Events pipe = answered(inputs_of({1, 1}, {}, "20"), answer_all);
  ASSERT_TRUE(pipe.result);
  // The answer is followed through three places: the text in the records, the number in the kept
  // result and the line in the report. A suggestion of 0,1 left in any of them would fail.
  EXPECT_EQ(pipe.records.roughness_text, "0,05");
  EXPECT_DOUBLE_EQ(pipe.kept().pipe_roughness, 0.05);
  EXPECT_NE(build_report(pipe.records, *pipe.result).find("Rohrrauhigkeit in mm:\t\t0,05\r\n"), std::string::npos);

  const Run_Events bend = answered(inputs_of({4, 1}, {}, "20"), answer_all);
  ASSERT_TRUE(bend.result);
  EXPECT_FALSE(bend.kept().first_option) << "Nein: the rough surface";
  EXPECT_NE(build_report(bend.records, *bend.result).find("Die Rohroberfläche ist: \t\trauh"), std::string::npos);

  const Run_Events branch = answered(inputs_of({5, 5}), answer_all);
  ASSERT_TRUE(branch.result);
  EXPECT_EQ(branch.kept().branch_flow_text, "0,4");
  EXPECT_DOUBLE_EQ(branch.kept().branch_flow, 0.4);
}

TEST(Run_Events, StoppedRunsSayWhyAndWhereTheFocusGoes) {
  struct Case {
    const char* why;
    Run_Inputs in;
    std::vector<std::string> events;
  };
  Run_Inputs cancelled = inputs_of({1, 1}, {}, "20");
  // Here the prompt was cancelled, so its text is empty. The next case is a prompt that was
  // confirmed with a value the run objects to.
  cancelled.roughness = Prompt_Answer{true, {}};
  Run_Inputs refused = inputs_of({1, 1}, {}, "20");
  refused.roughness = Prompt_Answer{false, "-0,1"};
  Run_Inputs branch_cancelled = inputs_of({5, 5});
  branch_cancelled.branch_flow = Prompt_Answer{true, {}};
  // The order of events shows how far each run came. A bad field stops the run before any window
  // opens, while the pipe's roughness is asked for after the window is open. For the branch piece
  // the question comes first, and the window still follows after the cancel.
  const Case cases[] = {
      {"an unreadable field: its bad character is selected, no window",
       inputs_of({1, 1}, {{1, "12a"}}),
       {"Achtung!: Falsche oder keine Eingabe im Eingabefeld \r>> Rohrdurchmesser D in mm: << \rBitte berichtigen! -> "
        "field 1 [2,3)"}},
      {"a failed check: the whole entry is selected",
       inputs_of({1, 1}, {{2, "0"}}),
       {"Achtung!: Der Wert im Eingabefeld \r>> Rohrlänge L in Meter: << \rmuß größer als Null sein! -> field 2 "
        "[0,7)"}},
      {"a medium field",
       inputs_of({1, 1}, {}, "x"),
       {"Achtung!: Falsche oder keine Eingabe im Eingabefeld \r>> Volumenstrom V in m^3/h: << \rBitte berichtigen! -> "
        "medium 1 [0,1)"}},
      {"the roughness cancelled: the window opened shows nothing",
       cancelled,
       {"output window", "question roughness: 0,1"}},
      {"a refused roughness counts as cancelled after its objection",
       refused,
       {"output window", "question roughness: 0,1",
        "Achtung!: Falsche oder keine Eingabe im Eingabefeld!\rBitte berichtigen!"}},
      {"the branch flow cancelled: the checks still run, the window opens and closes",
       branch_cancelled,
       {"question branch flow: 0,5", "output window"}},
      {"laminar where only turbulent flow is computed",
       inputs_of({2, 2}, {}, "0,01"),
       {"output window",
        "Achtung: Mit den angegebenen Daten ergibt sich eine laminare Strömungsform. Eine Berechnung ist bei diesem "
        "Element nur für den turbulenten Bereich möglich!\rBitte vergrößern Sie den Volumenstrom oder verkleinern Sie "
        "den Rohrdurchmesser!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Run_Events run = run_calculation(c.in);
    EXPECT_EQ(texts(run), c.events);
    EXPECT_EQ(run.end, Run_End::stopped);
    // Having shown a window does not mean having a result: several of these runs open one and
    // still end with none.
    EXPECT_FALSE(run.result);
  }
}

// The screen takes a run's records as its session: the friction law comes
// back however the run ends, so the menu's tick outlives every run.
TEST(Run_Events, TheRecordsGiveTheFrictionLawBackHoweverTheRunEnds) {
  struct Case {
    Run_Inputs in;
    Run_End end;
    const char* why;
  };
  Run_Inputs finished = inputs_of({1, 1});
  finished.roughness = Prompt_Answer{false, "0,1"};
  // The cases cover all three ways a run can end, and also a kind that makes no use of the law,
  // since the records must carry it back even then.
  const Case cases[] = {
      {finished, Run_End::finished, "a finished pipe"},
      {inputs_of({1, 1}), Run_End::waiting, "waiting for the roughness"},
      {inputs_of({1, 1}, {{1, "x"}}), Run_End::stopped, "a field that is no number"},
      {inputs_of({2, 1}), Run_End::finished, "a fitting, which takes no law"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The table is const, so the law is set on a copy.
    Run_Inputs in = c.in;
    in.friction = Friction_Law::colebrook_white;
    const Run_Events run = run_calculation(in);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.records.friction, Friction_Law::colebrook_white);
  }
}

TEST(Run_Events, ARunKeepsNothingForTheNext) {
  Run_Inputs pipe = inputs_of({1, 1}, {}, "20");
  pipe.roughness = Prompt_Answer{false, "0,1"};
  // The pipe runs once before the branch piece and once after it, with the same inputs. Any state
  // left behind by the run in between would show as a difference between the two.
  const Run_Events alone = run_calculation(pipe);

  Run_Inputs branch = inputs_of({5, 5}, {}, "10");
  branch.branch_flow = Prompt_Answer{false, "4"};
  // The branch piece has to reach a result of its own; a run that stopped early might leave
  // nothing behind and the test would prove little.
  ASSERT_TRUE(run_calculation(branch).result);
  const Run_Events after = run_calculation(pipe);

  ASSERT_TRUE(after.result);
  EXPECT_EQ(texts(after), texts(alone));
  EXPECT_EQ(build_report(after.records, *after.result), build_report(alone.records, *alone.result));
  // Compared with empty rather than with the first run, so a leftover that was already there in
  // both pipe runs would be found too.
  EXPECT_TRUE(after.records.zeta.zeta_text.empty()) << "no zeta value of the branch piece before it";
  EXPECT_TRUE(after.records.branch_flow_text.empty());
}

TEST(Run_Events, RunsOnManyThreadsGiveWhatOneThreadGives) {
  std::vector<Run_Inputs> inputs;
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      // All answers are given in advance, so a question does not end the run early. The surface
      // alternates with the kind's number, which brings both answers into the mix.
      Run_Inputs in = inputs_of({g, k}, {}, "10");
      in.surface = k % 2 == 0;
      in.roughness = Prompt_Answer{false, "0,1"};
      in.branch_flow = Prompt_Answer{false, "4"};
      inputs.push_back(in);
    }
  std::vector<std::string> expected;
  for (const Run_Inputs& in : inputs) {
    const Run_Events run = run_calculation(in);
    // A run without a result is represented by its last event, which relies on such a run having
    // shown at least one.
    expected.push_back(run.result ? build_report(run.records, *run.result) : texts(run).back());
  }

  constexpr int Threads = 8;
  // The outer vector gets its full size before any thread starts. Each thread then appends only to
  // its own inner vector, so no lock is needed; growing the outer one while they run would break
  // that.
  std::vector<std::vector<std::string>> seen(Threads);
  {
    // The block around the threads matters: a jthread joins when it is destroyed, so at the
    // closing brace all of them are done and their results can be read.
    std::vector<std::jthread> threads;
    // The lambda captures t by value, because the loop goes on changing it while the threads
    // already run.
    for (int t = 0; t < Threads; ++t)
      threads.emplace_back([&, t] {
        for (int round = 0; round < 50; ++round)
          for (std::size_t i = 0; i < inputs.size(); ++i) {
            // Each thread starts one input further on, so different kinds tend to run side by
            // side. Thread 3 has input 3 as its result 0, and the comparison below applies the
            // same shift.
            const Run_Events run = run_calculation(inputs[(i + static_cast<std::size_t>(t)) % inputs.size()]);
            // Only the first round is kept for comparison; the later rounds keep the threads
            // overlapping for longer.
            if (round == 0)
              seen[static_cast<std::size_t>(t)].push_back(run.result ? build_report(run.records, *run.result)
                                                                     : texts(run).back());
          }
      });
  }
  for (int t = 0; t < Threads; ++t)
    for (std::size_t i = 0; i < inputs.size(); ++i)
      EXPECT_EQ(seen[static_cast<std::size_t>(t)][i], expected[(i + static_cast<std::size_t>(t)) % inputs.size()]);
}
