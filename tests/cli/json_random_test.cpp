// SPDX-License-Identifier: MIT
// Random and hostile option texts through the command line with --json:
// whatever is given, standard output is empty or one JSON document that a
// strict decoder accepts (Python's json on strictly decoded UTF-8, no NaN).
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "element/catalogue.h"
#include "support/calc_run.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Pieces a text is built from: numbers, German and other characters, what
// JSON must escape, and bytes a field must never take.
const char* const Pieces[] = {
    "1",
    "0",
    "-5",
    "1,5",
    "100",
    "1e9",
    "1e309",
    ",",
    " ",
    "Wasser",
    "Öl",
    "ß",
    "€",
    "°C",
    "\"",
    "\\",
    "/",
    "\\u0000",
    "\xe2\x80\xa8",
    "\xf0\x9f\x92\xa7",
    "\r",
    "\n",
    "\t",
    "\x1b[2J",
    "\x7f",
    "\xc2\x9b",
    "\x80",
    "\xc3\x28",
    "\xc0\xaf",
    "\xed\xa0\x80",
    "\xff",
    "\xf4\x90\x80\x80",
    "\x01",
    "=",
    "--json",
    "",
    "\xc3\xa4",
    "Ä",
    "a",
    "9",
};

const char* const Options_With_Text[] = {"--field",     "--medium",    "--flow",       "--density",
                                         "--viscosity", "--roughness", "--branch-flow"};

const char* const Python_Check = R"(
import json, pathlib, sys
def no_constant(name):
    raise ValueError('not JSON: ' + name)
count = 0
for path in sorted(pathlib.Path(sys.argv[1]).glob('*.json')):
    try:
        doc = json.loads(path.read_bytes().decode('utf-8', 'strict'), parse_constant=no_constant)
        assert isinstance(doc, dict) and isinstance(doc['report'], str) and isinstance(doc['loss_1'], (int, float))
    except Exception as e:
        print(path.name, e)
        sys.exit(1)
    count += 1
print(count)
)";

}  // namespace

TEST(Random_Json, EveryOutputDecodesAsJson) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3 to decode with";
  std::mt19937 random(20261224);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  auto text = [&] {
    std::string t;
    for (std::size_t n = below(4); n-- > 0;) t += Pieces[below(std::size(Pieces))];
    return t;
  };

  Temp_Folder folder("zavrolin-json");
  int documents = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> args{"--json"};
    const Element_Group g = static_cast<Element_Group>(1 + below(Group_Count));
    args.insert(args.end(), {"--element", std::to_string(g) + "." + std::to_string(1 + below(kind_count(g)))});
    if (round % 2 == 0) args.insert(args.end(), {"--flow", round % 4 == 0 ? "10" : "0,1"});
    for (std::size_t n = below(4); n-- > 0;) {
      const std::string option = Options_With_Text[below(std::size(Options_With_Text))];
      if (below(4) == 0) args.push_back(option + "=" + text());
      else args.insert(args.end(), {option, text()});
    }
    if (round % 3 == 0) args.insert(args.end(), {"--choice", round % 2 == 0 ? "1" : "2"});

    const Calc_Outcome o = calc(args);
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_TRUE(o.status == 0 || o.status == 1 || o.status == 2) << o.status;
    if (o.status != 0) {
      EXPECT_EQ(o.out, "");
      refused += o.status == 2;
      continue;
    }
    folder.write(std::to_string(round) + ".json", o.out);
    ++documents;
  }
  EXPECT_GT(documents, 500);  // enough documents to say something
  EXPECT_GT(refused, 500);    // and enough hostile inputs refused

  const Process_Output python = run_process("/usr/bin/python3", {"-c", Python_Check, folder.path().string()});
  EXPECT_EQ(python.exit_status, 0) << python.out << python.err;
  EXPECT_EQ(python.out, std::to_string(documents) + "\n") << python.err;
}
