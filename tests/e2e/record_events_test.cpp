// A recording survives what happens around it: windows passing over quorl,
// a second quorl, and other programs changing the file while it records.
// Through all of them the file keeps redrawing what the window shows.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "click_storm.h"
#include "model.h"
#include "output_targets.h"
#include "run_quorl.h"
#include "slurp.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

const std::string DESCRIPTOR = "COLOR 4\nR 3 3 30 20\n";

// A folder of the test's own, holding a descriptor and the recording.
class AroundTheRecording : public testing::Test {
protected:
    fs::path folder = fs::path(testing::TempDir()) / ("quorl_around_" + std::to_string(getpid()));
    std::string record = (folder / "kept.desc").string();
    std::string descriptor = (folder / "drawing.desc").string();
    std::string errors = testing::TempDir() + "quorl_around_errors";
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        targets::put(descriptor, DESCRIPTOR);
    }
    void TearDown() override {
        fs::remove_all(folder);
        std::remove(errors.c_str());
    }

    // A line, a rectangle and a fill drawn by hand.
    static void drawByHand(QuorlSession& quorl) {
        quorl.key('2'), quorl.key('l'), quorl.click(20, 460), quorl.click(400, 300);
        quorl.key('3'), quorl.key('r'), quorl.click(300, 100), quorl.click(380, 180);
        quorl.key('c'), quorl.click(150, 150), quorl.click(190, 150);
        quorl.key('f'), quorl.click(150, 150);
    }

    // Waits until the recording holds text, or is text.
    bool recordHolds(const std::string& text, bool whole = false) {
        for (int i = 0; i < 400; ++i) {
            const std::string now = slurp(record);
            if (whole ? now == text : now.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
};

TEST_F(AroundTheRecording, AWindowPassingOverBringsBackTheDrawingAndTheFileKeepsIt) {
    QuorlSession quorl({"--record", record, descriptor});
    drawByHand(quorl);
    ASSERT_TRUE(recordHolds("F 75 164\n"));
    ASSERT_EQ(windowAgainstFile(quorl, record), "");
    const std::string before = slurp(record);
    quorl.coverAndUncover();
    // The descriptor's mode, then the hand's, and the file as it was.
    ASSERT_TRUE(quorl.waitForOutput("Floodfill mode\nRectangle mode\nLine mode\n"));
    EXPECT_TRUE(recordHolds(before, true)) << slurp(record);
    EXPECT_EQ(windowAgainstFile(quorl, record), "") << slurp(record);
    // Drawing goes on where it was.
    quorl.key('p'), quorl.click(600, 20);
    ASSERT_TRUE(recordHolds("P 300 229\n"));
    EXPECT_EQ(windowAgainstFile(quorl, record), "") << slurp(record);
}

TEST_F(AroundTheRecording, WithoutARecordingAPassingWindowBringsBackTheDescriptorAlone) {
    QuorlSession quorl({descriptor});
    drawByHand(quorl);
    quorl.coverAndUncover();
    const std::vector<Rgb8> expected = renderedImage(descriptor);
    EXPECT_EQ(differences(quorl.imageWhenEqualTo(expected), expected, 640), "");
}

TEST_F(AroundTheRecording, XStillClearsTheDrawingForGood) {
    QuorlSession quorl({"--record", record, descriptor});
    drawByHand(quorl);
    quorl.key('x');
    quorl.key('l'), quorl.click(10, 10), quorl.click(100, 50);
    ASSERT_TRUE(recordHolds("L 5 234 50 214\n"));
    quorl.coverAndUncover();
    // The descriptor comes back, then what was drawn after X; nothing before it.
    ASSERT_TRUE(quorl.waitForOutput("Line mode\nRectangle mode\nLine mode\n"));
    EXPECT_TRUE(recordHolds("QUORL-RECORD 640x480 2\nCOLOR 4\nR 3 3 30 20\nCOLOR 3\nL 5 234 50 214\n", true))
        << slurp(record);
    EXPECT_EQ(windowAgainstFile(quorl, record), "");
}

TEST_F(AroundTheRecording, ASecondQuorlRefusesTheFileAnotherIsRecording) {
    QuorlSession first({"--record", record});
    drawByHand(first);
    ASSERT_TRUE(recordHolds("F 75 164\n"));
    const std::string kept = slurp(record);
    const Finished second = runQuorl({"--record", record});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.out, "");  // refused before its window: not even the banner
    EXPECT_EQ(second.err,
              "quorl: " + record + ": another quorl is recording into it (process " + std::to_string(first.pid()) + ")\n");
    EXPECT_EQ(slurp(record), kept);
    first.key('p'), first.click(600, 20);
    ASSERT_TRUE(recordHolds("P 300 229\n"));
    EXPECT_EQ(windowAgainstFile(first, record), "");
    // Once the first has gone, the file is free again.
    first.key('q');
    EXPECT_EQ(first.waitForExit(), 1);
    QuorlSession third({"--record", record});
    third.click(20, 20);
    EXPECT_TRUE(recordHolds("P 10 229\n"));
}

// What another program may do to the file while quorl records into it, and
// what quorl then says: once, however many actions follow.
struct FileEvent {
    const char* name;
    std::function<void(const fs::path& folder, const std::string& record)> act;
    const char* said;  // after "quorl: FILE: "
    bool goesOn;       // the file is written again and redraws the window
};

const FileEvent FILE_EVENTS[] = {
    {"ReplacedAsAnEditorSaves",
     [](const fs::path& folder, const std::string& record) {
         targets::put(folder / "kept.desc.new", "P 1 1\n");
         fs::rename(folder / "kept.desc.new", record);
     },
     "changed by another program: written again whole", true},
    {"Truncated", [](const fs::path&, const std::string& record) { fs::resize_file(record, 0); },
     "changed by another program: written again whole", true},
    {"AddedTo", [](const fs::path&, const std::string& record) { std::ofstream(record, std::ios::app) << "C 1"; },
     "changed by another program: written again whole", true},
    {"MovedAway", [](const fs::path& folder, const std::string& record) { fs::rename(record, folder / "moved.desc"); },
     "changed by another program: written again whole", true},
    {"Removed", [](const fs::path&, const std::string& record) { fs::remove(record); },
     "changed by another program: written again whole", true},
    {"FolderRemoved", [](const fs::path& folder, const std::string&) { fs::remove_all(folder); },
     "removed: the recording stops here", false},
    {"ReplacedByAPipe",  // nobody reads it: writing there would hold the window for ever
     [](const fs::path&, const std::string& record) {
         fs::remove(record);
         ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
     },
     "not a regular file: a recording is rewritten whenever the canvas is cleared: the recording stops here", false},
};

class FileEventTest : public AroundTheRecording, public testing::WithParamInterface<FileEvent> {};

TEST_P(FileEventTest, QuorlSaysSoOnceAndTheFileRedrawsTheWindow) {
    const FileEvent& event = GetParam();
    const fs::path inside = folder / "inner";
    fs::create_directories(inside);
    record = (inside / "kept.desc").string();
    {
        QuorlSession quorl({"--record", record}, errors);
        quorl.key('2'), quorl.key('l'), quorl.click(20, 460), quorl.click(400, 300);
        ASSERT_TRUE(recordHolds("L 10 9 200 89\n"));
        event.act(inside, record);
        quorl.key('r'), quorl.click(300, 100), quorl.click(380, 180);
        quorl.key('3'), quorl.key('a'), quorl.click(100, 100);
        quorl.key('l');
        ASSERT_TRUE(quorl.waitForOutput("Line mode\nRectangle mode\nAirbrush mode\nLine mode\n"));  // the window carries on
        if (event.goesOn) {
            EXPECT_EQ(slurp(record).rfind("QUORL-RECORD 640x480 2\n", 0), 0u) << slurp(record);
            EXPECT_EQ(windowAgainstFile(quorl, record), "") << slurp(record);
        } else {
            EXPECT_FALSE(fs::is_regular_file(record));
        }
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
    }
    EXPECT_EQ(slurp(errors), "quorl: " + record + ": " + event.said + "\n");
}

INSTANTIATE_TEST_SUITE_P(Events, FileEventTest, testing::ValuesIn(FILE_EVENTS),
                         [](const auto& info) { return std::string(info.param.name); });

// Truncated by another program, then written again whole on a disk that
// fills up: the file keeps whole records only, never filler.
TEST_F(AroundTheRecording, ATruncatedFileOnAFullDiskKeepsWholeRecordsOnly) {
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a file system here";
    record = (disk / "kept.desc").string();
    {
        QuorlSession quorl({"--record", record}, errors);
        for (int i = 0; i < 600; ++i) quorl.click(stormClick(i).first, stormClick(i).second);  // about 6 KB of records
        ASSERT_TRUE(recordHolds(stormRecord(599) + "\n"));
        fs::resize_file(record, 0);
        {  // the disk filled by another program, but for one page
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string page(4096, 'x');
            while (filler.write(page.data(), page.size()) && filler.flush()) {
            }
        }
        fs::resize_file(disk / "filler", fs::file_size(disk / "filler") - 4096);
        quorl.click(5, 5);
        quorl.key('l');
        EXPECT_TRUE(quorl.waitForOutput("Line mode\n"));
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
    }
    EXPECT_EQ(slurp(errors), "quorl: " + record + ": No space left on device: the recording stops here\n");
    expectWholeStormRecords(slurp(record));
    EXPECT_FALSE(renderedImage(record).empty());
    umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
