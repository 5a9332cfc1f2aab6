// quorl-render draws the records the window passes over (ELLIPSE, DDA):
// their plots are the tools', their trace names the line of the tool that
// plotted each, and --check notes, without failing, that the window skips them.
#include <map>
#include <set>

#include "render_fixture.h"
#include "tools/tools.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "x y" of each plot a trace lists.
std::vector<std::string> tracedPixels(const std::string& out) {
    std::vector<std::string> pixels;
    for (const std::string& line : linesOf(out)) {
        std::istringstream fields(line);
        std::string x, y;
        fields >> x >> y;
        pixels.push_back(x + " " + y);
    }
    return pixels;
}

// The same shapes drawn by the tools on the in-memory window quorl-render starts.
template <class Draw>
std::vector<std::string> drawnPixels(Draw draw) {
    programState = ProgramState{};
    memoryFrameBuffer = MemoryFrameBuffer{};
    testing::internal::CaptureStdout();
    reshape(640, 480);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> pixels;
    memoryFrameBuffer.onPlot = [&](int x, int y, Color) { pixels.push_back(std::to_string(x) + " " + std::to_string(y)); };
    draw();
    memoryFrameBuffer.onPlot = nullptr;
    return pixels;
}

TEST_F(RenderTest, DrawsEllipsesAndDdaLines) {
    const std::string desc = write("beyond.desc", "ELLIPSE 100 80 40 -15\nDDA 300 10 20 100\nELLIPSE -5 200 30 60\n").string();
    const Outcome traced = run({desc, "--trace"});
    ASSERT_EQ(traced.status, 0) << traced.err;
    EXPECT_EQ(traced.err, "");
    EXPECT_EQ(tracedPixels(traced.out), drawnPixels([] {
                  drawEllipse(100, 80, 40, 15);
                  drawDdaLine(300, 10, 20, 100);
                  drawEllipse(-5, 200, 30, 60);
              }));
}

// The value of key in a traced line's words.
std::string wordIn(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

TEST_F(RenderTest, TheirTraceNamesTheLineOfEachRegionAndStep) {
    const std::string source = slurp(std::string(QUORL_SOURCE_DIR) + "/src/tools/ellipse.cpp");
    const std::vector<std::string> code = [&] {
        std::vector<std::string> lines = linesOf(source);
        lines.insert(lines.begin(), "");
        return lines;
    }();
    const Outcome traced = run({write("e.desc", "ELLIPSE 80 60 25 10\n").string(), "--trace", "--explain"});
    ASSERT_EQ(traced.status, 0) << traced.err;
    // Each region's each step from a line of its own, which plots; the first
    // pixel from another.
    std::map<std::string, std::set<std::string>> lineOf;
    for (const std::string& line : linesOf(traced.out)) {
        const std::string src = wordIn(line, "src");
        ASSERT_EQ(src.rfind("src/tools/ellipse.cpp:", 0), 0u) << line;
        const size_t n = std::stoul(src.substr(src.find(':') + 1));
        ASSERT_LT(n, code.size());
        EXPECT_NE(code[n].find("plotPoints("), std::string::npos) << code[n];
        lineOf[wordIn(line, "region") + " " + wordIn(line, "step")].insert(src);
    }
    EXPECT_EQ(lineOf.size(), 5u);  // 1 first, 1 right, 1 diagonal, 2 down, 2 diagonal
    std::set<std::string> all;
    for (const auto& [step, lines] : lineOf) {
        EXPECT_EQ(lines.size(), 1u) << step;
        all.insert(lines.begin(), lines.end());
    }
    EXPECT_EQ(all.size(), 5u);
    const Outcome dda = run({write("d.desc", "DDA 10 10 60 30\n").string(), "--trace", "--explain"});
    for (const std::string& line : linesOf(dda.out)) EXPECT_EQ(wordIn(line, "src").rfind("src/tools/dda_line.cpp:", 0), 0u);
}

TEST_F(RenderTest, CheckNotesThatTheWindowSkipsThemWithoutFailing) {
    const std::string desc = write("beyond.desc", "ELLIPSE 100 80 40 15\nDDA 1 1 9 9\n").string();
    const Outcome checked = run({desc, "--check"});
    EXPECT_EQ(checked.status, 0);
    const std::string skips = "is drawn by quorl-render and the page; the window skips it, as it skips any word it does not know\n";
    EXPECT_EQ(checked.err, desc + ":1:1: note: \"ELLIPSE\" " + skips + desc + ":2:1: note: \"DDA\" " + skips);
    // A warning beside them fails as ever.
    EXPECT_EQ(run({write("more.desc", "DDA 1 1 9 9\nhouse\n").string(), "--check"}).status, 1);
}

}  // namespace
