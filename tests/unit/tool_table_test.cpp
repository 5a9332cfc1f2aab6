// The tool table says, for each tool, the words its reasons give: every
// plot of every tool names its tool and gives only those words, in the
// table's order, and its words are what the Reason panel and a comparison
// put into sentences.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/plot_reason.h"
#include "canvas_fixture.h"
#include "commands/keyboard.h"
#include "record/recorder.h"
#include "tools/reasons/said.h"
#include "tools/tool_table.h"

namespace {

std::vector<std::string> heard;
void listen(const std::string& words) { heard.push_back(words); }

std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

class ToolTableTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        heard.clear();
        setReasonListener(listen);
    }
    void TearDown() override {
        setReasonListener(nullptr);
        CanvasTest::TearDown();
    }
};

TEST_F(ToolTableTest, EachToolsPlotsGiveItsOwnWordsInTheTablesOrder) {
    // Clicks that make each tool plot: a seed inside an outline for the fill.
    struct Case {
        unsigned char key;
        std::vector<std::pair<int, int>> clicks;
    };
    const Case CASES[] = {
        {'p', {{3, 4}}},
        {'l', {{1, 1}, {9, 4}}},
        {'c', {{20, 20}, {25, 20}}},
        {'y', {{1, 1}, {6, 9}, {12, 3}}},
        {'r', {{2, 2}, {6, 5}}},
        {'a', {{40, 40}}},
    };
    // Under another course book's convention too, which adds its words.
    for (const Convention convention : {Convention{}, Convention{TieRule::STRAIGHT, LineStart::FIRST}})
    for (const Case& c : CASES) {
        programState.convention = convention;
        const ToolRow* tool = toolForKey(c.key);
        ASSERT_NE(tool, nullptr) << c.key;
        SCOPED_TRACE(tool->name);
        heard.clear();
        pressKey(c.key);
        for (const auto& [x, y] : c.clicks) click(x, y);
        ASSERT_FALSE(heard.empty());
        const std::vector<std::string> allowed = split(tool->reasonWords);
        for (const std::string& words : heard) {
            EXPECT_EQ(reasonValue(words, "tool"), tool->name) << words;
            size_t next = 0;  // the words come in the table's order, each at most once
            for (const std::string& word : split(words)) {
                const std::string key = word.substr(0, word.find('='));
                if (key == "tool") continue;
                while (next < allowed.size() && allowed[next] != key) ++next;
                EXPECT_LT(next, allowed.size()) << key << " out of place in: " << words;
                ++next;
            }
            EXPECT_FALSE(reasonEntries(words).empty()) << words;
        }
    }
}

TEST_F(ToolTableTest, AFillsPlotsGiveItsOwnWords) {
    pressKey('r');
    click(0, 0);
    click(8, 8);
    pressKey('2');
    pressKey('f');
    heard.clear();
    click(4, 4);
    ASSERT_EQ(heard.size(), 81u);
    const std::vector<std::string> allowed = split(toolForKey('f')->reasonWords);
    for (const std::string& words : heard) {
        EXPECT_EQ(reasonValue(words, "tool"), "fill");
        for (const std::string& word : split(words)) {
            const std::string key = word.substr(0, word.find('='));
            EXPECT_TRUE(key == "tool" || std::find(allowed.begin(), allowed.end(), key) != allowed.end()) << words;
        }
    }
}

TEST(ToolTable, EachRowIsFoundByItsModeKeyAndName) {
    for (int i = 0; i < TOOL_COUNT; ++i) {
        const ToolRow& row = TOOL_TABLE[i];
        EXPECT_EQ(&toolOf(row.mode), &row) << row.name;
        EXPECT_EQ(toolNamed(row.name), &row) << row.name;
        if (!row.key) continue;  // a tool the window's keys do not select
        EXPECT_EQ(toolForKey(row.key, true), &row) << row.name;
        EXPECT_EQ(toolForKey(static_cast<unsigned char>(row.key - 'a' + 'A'), true), &row) << row.name;
        // The window (programState.allTools unset) takes only its own tools' keys.
        EXPECT_EQ(toolForKey(row.key), row.inWindow ? &row : nullptr) << row.name;
    }
    EXPECT_EQ(toolForKey('x'), nullptr);
    EXPECT_EQ(toolNamed("no such tool"), nullptr);
}

}  // namespace
