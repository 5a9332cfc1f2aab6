// quorl-render --trace --explain names the source line of every plot
// (src=FILE:LINE): for each tool, a line inside the tool's own function that
// makes the plot, so that a learner stepping through the C++ in a debugger
// stops on the line the page highlights.
#include <map>
#include <regex>

#include "render_fixture.h"

namespace {

struct Place {
    std::string file;
    long long line = 0;
};

// The lines of a source file, from 1.
std::vector<std::string> sourceLines(const std::string& file) {
    std::istringstream in(slurp(std::string(QUORL_SOURCE_DIR) + "/" + file));
    std::vector<std::string> lines{""};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first and last line of a function defined at the file's top level:
// its signature, then braces counted (comments aside) to the one that closes it.
std::pair<long long, long long> functionLines(const std::vector<std::string>& lines, const std::string& name) {
    const std::regex signature("^[A-Za-z].*\\b" + name + "\\(.*");
    for (size_t first = 1; first < lines.size(); ++first) {
        if (!std::regex_match(lines[first], signature) || lines[first].back() == ';') continue;
        int depth = 0;
        bool opened = false;
        for (size_t i = first; i < lines.size(); ++i) {
            const std::string code = lines[i].substr(0, lines[i].find("//"));
            for (char c : code) {
                if (c == '{') ++depth, opened = true;
                if (c == '}') --depth;
            }
            if (opened && depth == 0) return {static_cast<long long>(first), static_cast<long long>(i)};
        }
    }
    return {0, 0};
}

// Each plot's words, as key=value.
std::vector<std::map<std::string, std::string>> explainedPlots(const std::string& out) {
    std::vector<std::map<std::string, std::string>> plots;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::map<std::string, std::string> fields;
        for (std::string word; words >> word;)
            if (const size_t equals = word.find('='); equals != std::string::npos)
                fields[word.substr(0, equals)] = word.substr(equals + 1);
        plots.push_back(fields);
    }
    return plots;
}

Place placeOf(const std::string& src) {
    const size_t colon = src.rfind(':');
    if (colon == std::string::npos) return {};
    return {src.substr(0, colon), std::atoll(src.c_str() + colon + 1)};
}

TEST_F(RenderTest, EveryPlotNamesTheLineOfItsToolThatMadeIt) {
    struct Case {
        const char* what;
        const char* descriptor;
        const char* file;
        const char* function;
    };
    const Case CASES[] = {
        {"octant 1", "L 10 10 60 30", "src/tools/line.cpp", "walkLine"},
        {"octant 2", "L 10 10 30 60", "src/tools/line.cpp", "walkLine"},
        {"octant 3", "L 40 10 20 60", "src/tools/line.cpp", "walkLine"},
        {"octant 4", "L 60 10 10 30", "src/tools/line.cpp", "walkLine"},
        {"octant 5", "L 60 30 10 10", "src/tools/line.cpp", "walkLine"},
        {"octant 6", "L 30 60 10 10", "src/tools/line.cpp", "walkLine"},
        {"octant 7", "L 20 60 40 10", "src/tools/line.cpp", "walkLine"},
        {"octant 8", "L 10 30 60 10", "src/tools/line.cpp", "walkLine"},
        {"a line clipped by the window", "L -500 -200 3000 900", "src/tools/line.cpp", "walkLine"},
        {"a rectangle's rows", "R 5 5 20 12", "src/tools/line.cpp", "walkLine"},
        {"a polyline's segments", "Y 5 5 40 20 30 50", "src/tools/line.cpp", "walkLine"},
        {"a circle", "C 80 60 25", "src/tools/circle.cpp", "drawCircle"},
        {"a circle clipped by the window", "C 0 0 300", "src/tools/circle.cpp", "drawCircle"},
        {"a fill", "F 5 5", "src/tools/flood_fill.cpp", "floodFill"},
        {"an airbrush dab", "A 50 50", "src/tools/airbrush.cpp", "airbrush"},
        {"a point", "P 7 9", "src/tools/dispatcher.cpp", "handleClick"},
    };
    // Where a helper makes the plot, the line named is the call in the tool's
    // function: a line's plot() in its walk, a circle's plotOctants() in its passes.
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const Outcome traced = run({write("shape.desc", c.descriptor).string(), "--trace", "--explain"});
        ASSERT_EQ(traced.status, 0) << traced.err;
        const auto plots = explainedPlots(traced.out);
        ASSERT_FALSE(plots.empty());
        const std::vector<std::string> lines = sourceLines(c.file);
        const auto [first, last] = functionLines(lines, c.function);
        ASSERT_GT(first, 0) << c.function << " not found in " << c.file;
        std::map<std::string, long long> stepLine;  // a line's straight and diagonal steps
        for (const auto& plot : plots) {
            const Place place = placeOf(plot.at("src"));
            ASSERT_EQ(place.file, c.file) << plot.at("src");
            ASSERT_TRUE(place.line > first && place.line < last) << plot.at("src") << " is outside " << c.function;
            const std::string& code = lines[static_cast<size_t>(place.line)];
            EXPECT_TRUE(code.find("plot(") != std::string::npos || code.find("plotOctants(") != std::string::npos ||
                        code.find("setPixel(") != std::string::npos)
                << plot.at("src") << " does not plot: " << code;
            if (plot.count("step")) {
                const auto [at, fresh] = stepLine.emplace(plot.at("step"), place.line);
                EXPECT_EQ(at->second, place.line) << "one step, two lines";
            }
        }
        // A line's two steps are plotted in their own branches, the straight
        // one first, as the test d < 0 reads.
        if (stepLine.size() == 2) {
            EXPECT_LT(stepLine["straight"], stepLine["diagonal"]);
        }
    }
}

}  // namespace
