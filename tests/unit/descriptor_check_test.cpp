#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "descriptor/descriptor_check.h"

namespace {

struct CheckCase {
    const char* name;
    const char* text;
    std::vector<std::string> findings;  // "line:column: message"
};

const CheckCase CHECK_CASES[] = {
    {"CleanFile", "COLOR 2\nL 0 0 4 2\nY 1 1 2 2 3 3\nC 5 5 -3\nEND\nanything goes here", {}},
    {"EmptyFile", "", {}},
    {"UnknownWord", "HOUSE P 1 1", {"1:1: unknown word \"HOUSE\" is skipped"}},
    {"LongWordIsShortened", "  windowsill", {"1:3: unknown word \"windowsi...\" is skipped"}},
    {"LowerCaseKeyword", "p 1 2",
     {"1:1: \"p\" is skipped: keywords are upper case (\"P\")",
      "1:3: number \"1\" does not belong to any record and is skipped",
      "1:5: number \"2\" does not belong to any record and is skipped"}},
    {"GluedKeyword", "L10 0", {"1:1: \"L10\" is skipped: a keyword needs white space before its numbers",
                               "1:5: number \"0\" does not belong to any record and is skipped"}},
    {"NumberTooLarge", "P 1 1\n  R 0 0 4294967296 1\nP 2 2",
     {"2:9: number 4294967296 does not fit in 32 bits: the replay ends here and the \"R\" record is not drawn"}},
    {"NotANumber", "L 0 0 five 5",
     {"1:7: \"five\" is not a number: the replay ends here and the \"L\" record is not drawn"}},
    {"RecordCutOffByTheEnd", "P 1 1\n\tC 3 4", {"2:2: \"C\" needs 3 numbers but the file ends after 2: the record is not drawn"}},
    {"PairsOnTheLineAfterY", "Y 1 1\n2 2\nP 3 3",
     {"2:1: number \"2\" is on the line after a Y record: only pairs on the Y record's own line belong to it, so it "
      "is skipped",
      "2:3: number \"2\" is on the line after a Y record: only pairs on the Y record's own line belong to it, so it "
      "is skipped"}},
    {"IncompletePairInY", "Y 0 0 5 5 7\n", {"1:11: the Y record's last pair is incomplete: 7 is ignored"}},
    {"BadPairInY", "Y 0 0 5 x 7 7\nP 1 1", {"1:9: \"x\" is not a number: the rest of the Y record's line is skipped"}},
    {"ColorThatQuits", "COLOR 2\nCOLOR 65\nP 1 1", {"2:1: COLOR 65 presses Q: the program quits here"}},
    {"ColorThatWrapsToQuit", "COLOR -191", {"1:1: COLOR -191 presses Q: the program quits here"}},
    {"ColorOfUpperCaseQ", "COLOR 33", {"1:1: COLOR 33 presses Q: the program quits here"}},
    {"NothingAfterEnd", "END HOUSE", {}},
};

class CheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ReportsWhatThePlayerSkipsOrWhereItStops) {
    std::string text = GetParam().text;
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    if (text.empty()) file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::vector<std::string> found;
    for (const Finding& f : checkDescriptor(file))
        found.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message);
    std::fclose(file);
    EXPECT_EQ(found, GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(Texts, CheckTest, testing::ValuesIn(CHECK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
