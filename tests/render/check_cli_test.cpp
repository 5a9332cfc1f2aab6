// quorl-render --check on several files, floods of findings and hostile bytes.
#include "render_fixture.h"

namespace {

using CheckCliTest = RenderTest;

TEST_F(CheckCliTest, SeveralFilesAndTheWorstStatus) {
    const std::string clean = write("clean.desc", "P 1 1\n").string();
    const std::string warned = write("warned.desc", "COLOR 12\n").string();
    const std::string missing = (dir / "missing.desc").string();
    EXPECT_EQ(run({"--check", clean, clean}).status, 0);
    const Outcome r = run({"--check", clean, warned});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, warned + ":1:1: warning: COLOR 12 selects no colour (0 to 9 do): it does nothing at all\n");
    // The missing file stands between the other two, so 2 has to come from the worst result rather
    // than the first or last file's.
    EXPECT_EQ(run({"--check", warned, missing, clean}).status, 2);
}

TEST_F(CheckCliTest, FindingsAreCappedAndCounted) {
    std::string junk;
    for (int i = 0; i < 500000; ++i) junk += "x\n";  // a megabyte of unknown words
    const std::string file = write("junk.desc", junk).string();
    Outcome r = run({"--check", file});
    EXPECT_EQ(r.status, 1);
    // The default cap prints 1000 findings, and one closing line counts the rest: 500000 - 1000 =
    // 499000.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1001);
    EXPECT_NE(r.err.find(file + ":1000:1: warning: unknown word \"x\" is skipped\n"
                                "quorl-render: " + file + ": 499000 more findings not shown"),
              std::string::npos);
    r = run({"--check", "--max-findings=2", file});
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3);
    // Zero lifts the cap: all 500000 findings are printed, and no closing line is added, or the
    // count would be 500001.
    r = run({"--check", "--max-findings", "0", file});
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 500000);
}

TEST_F(CheckCliTest, BytesFromTheFileNeverReachTheTerminalRaw) {
    // The literal is split after \x9b because a hex escape takes every hex digit that follows, so
    // it would swallow the 31.
    const std::string file = write("hostile.desc", "COLOR 1\n\x1b[2J\x1b[31mHI\n\x07\x9b" "31m \xc2\x9b\n").string();
    const Outcome r = run({"--check", file});
    EXPECT_EQ(r.status, 1);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // comparison, though UTF-8 text may hold them.
    for (char c : r.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos);  // a C1 control in UTF-8
    EXPECT_EQ(r.err.find('\x9b'), std::string::npos);
}

}  // namespace
