/*
 * Feeds short descriptor texts to checkDescriptor and compares what it reports with a list written
 * by hand. Each row of one table becomes a test of its own. Its text is opened as a stream, a
 * TokenReader splits it into words, and a callback turns each Finding into a "line:column:
 * severity: message" string. The strings are gathered in the order they are reported, so a row
 * fixes the positions, the wording and the order of its findings, and also that nothing else is
 * said.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "descriptor/descriptor_check.h"

namespace {

struct CheckCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores; googletest rejects other names.
    const char* name;
    // Copied into a std::string as a C string, so a text ends at its first zero byte and a row
    // cannot contain one.
    const char* text;
    // Expected findings in reporting order; an empty list means that the checker must stay silent.
    // Lines and columns count from 1, and columns count bytes: a tab is one column, but the é in
    // "caf\xC3\xA9 bad" takes two, which puts "bad" at column 7. In the same way the three bytes
    // of a byte-order mark push the 2 of "COLOR 2" to column 10.
    std::vector<std::string> findings;  // "line:column: message"
};

// Many rows come in pairs that sit on either side of a limit. With the centre at (160, 120) the
// farthest corner, (0, 0), is 200 away: radius 202 encloses the canvas, while 190 still crosses it
// and is not reported. "C -20 5 19" ends at column -1, and radius 20 touches column 0. COLOR
// numbers wrap modulo 256, so -191 acts as 65. A 100x60 window at pixel size 8 has 12 whole
// columns and 7 whole rows plus a remainder: P 12 7 falls in the remainder and passes, P 13 7 does
// not.
const CheckCase CHECK_CASES[] = {
    {"CleanFile", "COLOR 2\nL 0 0 4 2\nY 1 1 2 2 3 3\nC 5 5 -3\nEND\nanything goes here", {}},
    {"EmptyFile", "", {}},
    {"UnknownWord", "HOUSE P 1 1", {"1:1: warning: unknown word \"HOUSE\" is skipped"}},
    {"LongWordIsShortened", "  windowsill", {"1:3: warning: unknown word \"windowsi...\" is skipped"}},
    {"EightLettersAreWhole", "ELLIPSES", {"1:1: warning: unknown word \"ELLIPSES\" is skipped"}},
    {"LowerCaseKeyword", "p 1 2",
     {"1:1: warning: \"p\" is skipped: keywords are upper case (\"P\")",
      "1:3: warning: number \"1\" does not belong to any record and is skipped",
      "1:5: warning: number \"2\" does not belong to any record and is skipped"}},
    {"GluedKeyword", "L10 0", {"1:1: warning: \"L10\" is skipped: a keyword needs white space before its numbers",
                               "1:5: warning: number \"0\" does not belong to any record and is skipped"}},
    {"NumberTooLarge", "P 1 1\n  R 0 0 4294967296 1\nP 2 2",
     {"2:9: error: number 4294967296 does not fit in 32 bits: the replay ends here and the \"R\" record is not "
      "drawn"}},
    {"NumberLongerThanShown", "P 1 99999999999999999999",
     {"1:5: error: number 9999999999999999... does not fit in 32 bits: the replay ends here and the \"P\" record "
      "is not drawn"}},
    {"NotANumber", "L 0 0 five 5",
     {"1:7: error: \"five\" is not a number: the replay ends here and the \"L\" record is not drawn"}},
    {"RecordCutOffByTheEnd", "P 1 1\n\tC 3 4",
     {"2:2: error: \"C\" needs 3 numbers but the file ends after 2: the record is not drawn"}},
    {"PairsOnTheLineAfterY", "Y 1 1\n2 2\nP 3 3",
     {"2:1: warning: number \"2\" is on the line after a Y record: only pairs on the Y record's own line belong to "
      "it, so it is skipped",
      "2:3: warning: number \"2\" is on the line after a Y record: only pairs on the Y record's own line belong to "
      "it, so it is skipped"}},
    {"IncompletePairInY", "Y 0 0 5 5 7\n", {"1:11: warning: the Y record's last pair is incomplete: 7 is ignored"}},
    {"BadPairInY", "Y 0 0 5 x 7 7\nP 1 1",
     {"1:9: warning: \"x\" is not a number: the rest of the Y record's line is skipped"}},
    {"ColorThatQuits", "COLOR 2\nCOLOR 65\nP 1 1", {"2:1: error: COLOR 65 presses Q: the program quits here"}},
    {"ColorThatWrapsToQuit", "COLOR -191", {"1:1: error: COLOR -191 presses Q: the program quits here"}},
    {"ColorOfUpperCaseQ", "COLOR 33", {"1:1: error: COLOR 33 presses Q: the program quits here"}},
    {"ColorThatSelectsAMode", "COLOR 49", {"1:1: warning: COLOR 49 selects no colour (0 to 9 do): it selects the "
                                           "airbrush mode"}},
    {"ColorThatSwitchesThePixelSize", "COLOR 50\nP 100 50",
     {"1:1: warning: COLOR 50 selects no colour (0 to 9 do): it switches the pixel size and clears the canvas",
      "2:1: warning: the \"P\" record lies wholly outside the 80x60 canvas: it changes no pixel"}},
    // A recording starts a new polyline chain so: Y pressed before a Y record.
    {"ColorThatStartsANewChain", "Y 1 1 5 5\nCOLOR 73\nCOLOR 2\nY 9 9 12 3\nCOLOR 73\nY 1 2 3 4", {}},
    {"ColorThatSelectsPolylinesAlone", "COLOR 73\nP 1 1\nCOLOR 73",
     {"1:1: warning: COLOR 73 selects no colour (0 to 9 do): it selects the polyline mode",
      "3:1: warning: COLOR 73 selects no colour (0 to 9 do): it selects the polyline mode"}},
    {"ColorThatDoesNothing", "COLOR 12", {"1:1: warning: COLOR 12 selects no colour (0 to 9 do): it does nothing "
                                          "at all"}},
    {"PointOffTheCanvas", "P 500 500\nP 319 239\nP -1 0",
     {"1:1: warning: the \"P\" record lies wholly outside the 320x240 canvas: it changes no pixel",
      "3:1: warning: the \"P\" record lies wholly outside the 320x240 canvas: it changes no pixel"}},
    {"ShapesOffTheCanvas", "L 400 0 500 300\nL -10 -10 10 10\nR 0 240 5 300\nC -20 5 19\nC -20 5 20",
     {"1:1: warning: the \"L\" record lies wholly outside the 320x240 canvas: it changes no pixel",
      "3:1: warning: the \"R\" record lies wholly outside the 320x240 canvas: it changes no pixel",
      "4:1: warning: the \"C\" record lies wholly outside the 320x240 canvas: it changes no pixel"}},
    {"FillSeededOutsideTheGrid", "F 320 5\nF 319 239",
     {"1:1: warning: the \"F\" record lies wholly outside the 320x240 canvas: it changes no pixel"}},
    {"AirbrushTooFarAway", "A -7 5\nA -6 5\nA 325 244\nA 324 243",
     {"1:1: warning: the \"A\" record lies wholly outside the 320x240 canvas: it changes no pixel",
      "3:1: warning: the \"A\" record lies wholly outside the 320x240 canvas: it changes no pixel"}},
    {"ByteOrderMark", "\xEF\xBB\xBF" "COLOR 2\nP 1 1",
     {"1:1: warning: the file starts with a byte-order mark, so its first word is not COLOR: it is skipped",
      "1:10: warning: number \"2\" does not belong to any record and is skipped"}},
    {"EscapeSequencesAreShownEscaped", "COLOR 1\n\x1b[2J\x1b[31mHI\n",
     {"2:1: warning: unknown word \"\\x1B[2J\\x1B[31...\" is skipped"}},
    {"InvalidUtf8IsShownEscaped", "caf\xC3\xA9 bad\xFF\xFE",
     {"1:1: warning: unknown word \"caf\xC3\xA9\" is skipped",
      "1:7: warning: unknown word \"bad\\xFF\\xFE\" is skipped"}},
    {"NothingAfterEnd", "END HOUSE", {}},
    {"OneNumberIsSingular", "COLOR", {"1:1: error: \"COLOR\" needs 1 number but the file ends after 0: the record is "
                                      "not drawn"}},
    {"NumberRunIntoAKeyword", "P 5 7P 8 8\nY 1 1 2 2L 0 0 1 1",
     {"1:6: warning: number 7 runs straight into \"P\": they are read as two words; put white space between them",
      "2:10: warning: number 2 runs straight into \"L\": they are read as two words; put white space between them",
      "2:10: warning: \"L\" is not a number: the rest of the Y record's line is skipped"}},
    {"CircleAroundTheWholeCanvas", "C 160 120 202\nC 160 120 190\nC 0 0 1000000000\nC -5 -5 -2000000000",
     {"1:1: warning: the \"C\" record's circle encloses the whole 320x240 canvas: only its rim is drawn, so it "
      "changes no pixel",
      "3:1: warning: the \"C\" record's circle encloses the whole 320x240 canvas: only its rim is drawn, so it "
      "changes no pixel",
      "4:1: warning: the \"C\" record's circle encloses the whole 320x240 canvas: only its rim is drawn, so it "
      "changes no pixel"}},
    {"RecordedWindow", "QUORL-RECORD 100x60 8\nP 12 7\nP 13 7",
     {"3:1: warning: the \"P\" record lies wholly outside the 12x7 canvas: it changes no pixel"}},
    {"RecordedWindowBeyondTheLimits", "QUORL-RECORD 99999x480 2\nP 1 1",
     {"1:14: error: the recording's window 99999x480 is larger than the largest, 16384x16384: nothing is drawn "
      "(--size and --pixel-size set a window)"}},
    {"RecordedWindowTooTall", "QUORL-RECORD 640x16385 2\n",
     {"1:18: error: the recording's window 640x16385 is larger than the largest, 16384x16384: nothing is drawn "
      "(--size and --pixel-size set a window)"}},
    {"RecordedWindowEmpty", "QUORL-RECORD 640x0 2\n",
     {"1:18: error: the recording's window 640x0 is empty: nothing is drawn (--size and --pixel-size set a window)"}},
    {"RecordedPixelSize", "QUORL-RECORD 640x480 3\r\n",
     {"1:22: error: the recording's pixel size 3 is neither 2 nor 8: nothing is drawn (--size and --pixel-size set "
      "a window)"}},
    {"RecordedWindowOfManyDigits", "QUORL-RECORD 12345678901234567890x480 2\n",
     {"1:14: error: the recording's window 123456789012...x480 is larger than the largest, 16384x16384: nothing is "
      "drawn (--size and --pixel-size set a window)"}},
};

class CheckTest : public testing::TestWithParam<CheckCase> {};

// A row that expects an error expects nothing after it, because the replay would have stopped
// there: in "COLOR 65" followed by "P 1 1", the point draws no finding of its own.
TEST_P(CheckTest, ReportsWhatThePlayerSkipsOrWhereItStops) {
    // A local, writable copy: fmemopen takes a non-const buffer and reads from it directly, so the
    // string must stay alive and unchanged until the stream is closed.
    std::string text = GetParam().text;
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    // fmemopen may refuse a buffer of size zero, depending on the C library, so the empty text is
    // read from an empty temporary file instead.
    if (text.empty()) file = std::tmpfile();
    // Stops the test here if no stream could be opened, before the reader is given a null pointer.
    ASSERT_NE(file, nullptr);
    std::vector<std::string> found;
    TokenReader in(file);
    // A default CheckedCanvas is the 320x240 canvas that the messages quote. Rows that quote
    // another size get it from their own text: a QUORL-RECORD line gives 12x7, and COLOR 50
    // switches to 80x60. Changing the defaults would therefore break the off-canvas rows.
    checkDescriptor(in, CheckedCanvas{}, [&](const Finding& f) {
        found.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                        (f.severity == Severity::ERROR ? "error: " : "warning: ") + f.message);
    });
    // The test owns the stream and closes it only after the check has returned, since the reader
    // draws on it until then.
    std::fclose(file);
    EXPECT_EQ(found, GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(Texts, CheckTest, testing::ValuesIn(CHECK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
