// quorl --record: the file always redraws what the window shows. Also the
// command line and the cursor of each tool.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "click_storm.h"
#include "descriptor/descriptor_check.h"
#include "model.h"
#include "output_targets.h"
#include "run_quorl.h"
#include "slurp.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

// Drives a real quorl window with synthetic keys, clicks and drags, then compares three things:
// the window's pixels, the text quorl wrote to its record file, and the picture redrawn from that
// file. The fixtures own the paths they record to and delete them after each test, so no test sees
// another's file. Most tests follow one path: start a session, send input, wait for a message or
// for idleness, and read the file. The later tests check exit statuses, messages and cursor images
// in the same way.
class RecordTest : public testing::Test {
protected:
    const std::string record = testing::TempDir() + "quorl_record.desc";
    void TearDown() override { std::remove(record.c_str()); }

    // The window and quorl-render's picture of the record agree, once the
    // program has finished what it was given.
    void expectWindowIsTheRecord(QuorlSession& quorl, int width = 640) {
        // An empty string means no difference. On failure the record's text is printed, so the
        // line that redraws wrongly can be found.
        EXPECT_EQ(windowAgainstFile(quorl, record, width), "") << slurp(record);
    }
    // What the checker finds in the record, one finding a line.
    std::string findingsInRecord() {
        // The stream made below reads straight from this string's buffer, so the string must stay
        // alive and unchanged until fclose.
        std::string text = slurp(record), found;
        std::FILE* file = fmemopen(text.data(), text.size(), "r");
        TokenReader in(file);
        // The canvas is fixed at 640x480 with pixel size 2, so this suits only a record made
        // before any resize or change of pixel size.
        checkDescriptor(in, CheckedCanvas{640, 480, 2, true},
                        [&](const Finding& f) { found += std::to_string(f.line) + ": " + f.message + "\n"; });
        std::fclose(file);
        return found;
    }
};

// The steps are one long session on purpose: shapes are interrupted by colour and mode keys, so
// the record must carry the state that holds when each shape is finished.
TEST_F(RecordTest, EveryToolDrawnByHandIsKept) {
    QuorlSession quorl({"--record", record});
    quorl.key('2'), quorl.key('l'), quorl.click(20, 20);
    quorl.key('3'), quorl.click(300, 200);  // the colour changed while the line was half drawn
    quorl.key('y'), quorl.click(500, 400), quorl.key('4'), quorl.click(600, 420);
    quorl.key('1'), quorl.click(560, 300), quorl.click(500, 400);  // a polyline over several colours
    quorl.key('y'), quorl.click(400, 100), quorl.click(450, 150);  // its mode key again: a new chain
    // The colour changes in the middle of the new chain, which still continues from its last
    // point.
    quorl.key('2'), quorl.click(420, 60);
    quorl.key('c'), quorl.click(200, 300), quorl.click(260, 330);
    quorl.key('r'), quorl.click(400, 50), quorl.key('l'), quorl.key('r');  // the first corner dropped
    quorl.click(420, 60), quorl.click(470, 120);
    // The fill starts where the circle had its first click, so it depends on shapes drawn earlier
    // and goes wrong if the record changes their order.
    quorl.key('3'), quorl.key('f'), quorl.click(200, 300);
    quorl.key('4'), quorl.key('a'), quorl.click(100, 400);
    quorl.drag({{300, 420}, {330, 425}, {360, 430}, {390, 440}});
    quorl.key('p'), quorl.click(5, 5);
    expectWindowIsTheRecord(quorl);
    EXPECT_EQ(findingsInRecord(), "") << slurp(record);  // its new chain included

    quorl.key('x');  // a clear starts the file afresh
    quorl.key('l'), quorl.click(10, 10), quorl.click(100, 50);
    expectWindowIsTheRecord(quorl);
    // Halving gives the cells and y counts from the bottom: (10, 10) becomes 5 and (479 - 10) / 2
    // = 234, (100, 50) becomes 50 and 214. COLOR 4 is there because the colour chosen before the
    // clear still holds after it.
    EXPECT_EQ(slurp(record), "QUORL-RECORD 640x480 2\nCOLOR 4\nL 5 234 50 214\n");

    quorl.key('b');
    // Stops the test if the new pixel size never comes, since the drawing below and the last
    // header check rely on it.
    ASSERT_TRUE(quorl.waitForOutput("Pixel size now: 8\n"));
    quorl.key('c'), quorl.click(320, 240), quorl.click(360, 240);
    quorl.key('f'), quorl.key('2'), quorl.click(320, 240);
    expectWindowIsTheRecord(quorl);

    quorl.resize(500, 300);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 500 300\n"));
    quorl.key('a'), quorl.click(100, 100);
    expectWindowIsTheRecord(quorl, 500);
    // rfind with position 0 tests for a prefix. The header must carry the present size, although
    // this recording was begun at 640x480 with pixel size 2.
    EXPECT_EQ(slurp(record).rfind("QUORL-RECORD 500x300 8\n", 0), 0u);
}

// Shapes read from a descriptor must reach the record as drawn ones do, and a line added by hand
// must then join them.
TEST_F(RecordTest, AReplayIsRecordedToo) {
    const std::string example = std::string(QUORL_EXAMPLES) + "/face.desc";
    QuorlSession quorl({"--record", record, example});
    expectWindowIsTheRecord(quorl);
    quorl.key('l'), quorl.click(10, 10), quorl.click(600, 10);
    expectWindowIsTheRecord(quorl);
}

TEST_F(RecordTest, AKillInADragStormLeavesWholeRecords) {
    QuorlSession quorl({"--record", record});
    quorl.key('a');
    std::vector<std::pair<int, int>> storm;
    // Scatters 200 different points inside the window, x from 20 to 619 and y from 20 to 459. For
    // i = 17, 629 % 600 gives x = 49 and 901 % 440 gives y = 41.
    for (int i = 0; i < 200; ++i) storm.push_back({20 + (i * 37) % 600, 20 + (i * 53) % 440});
    // The drag runs on its own thread so that this one can watch the file and kill the program
    // meanwhile. Nothing before the join may return early: destroying a thread that is still
    // joinable ends the whole test program.
    std::thread dragging([&] { quorl.drag(storm, 2); });
    // Killed once the storm is being drawn and recorded, a little later.
    const auto hung = std::chrono::steady_clock::now() + std::chrono::duration<double>(HANG_SECONDS);
    // The first airbrush line shows that recording has begun. The time limit keeps a program that
    // never writes one from hanging the test; the search for the same text below then fails.
    while (slurp(record).find("\nA ") == std::string::npos && std::chrono::steady_clock::now() < hung)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // SIGKILL cannot be caught, so quorl gets no chance to finish or tidy the file: what is read
    // afterwards is what had already been written.
    kill(quorl.pid(), SIGKILL);
    dragging.join();
    quorl.waitForExit();
    const std::string text = slurp(record);
    // Must stop here on an empty file, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\nA "), std::string::npos) << text;
    EXPECT_FALSE(renderedImage(record).empty());  // quorl-render takes it: status 0
}

// Where a recording may be kept: the same places, and the same care, as
// quorl-render's -o, but only a regular file can be started afresh at
// every clear.
class RecordTargetTest : public testing::TestWithParam<targets::OutputTarget> {
protected:
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path dir = fs::path(testing::TempDir()) / ("quorl_record_targets_" + std::to_string(getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Some cases run quorl as an unprivileged user, who must be able to enter and write here;
        // otherwise the folder itself would cause the refusal.
        fs::permissions(dir, fs::perms::all);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(RecordTargetTest, TheRecordingGoesWhereRedirectionWouldPutIt) {
    const targets::OutputTarget& t = GetParam();
    if (!targets::runnable(t)) GTEST_SKIP() << "needs root";
    const std::vector<std::string> before = targets::entries(dir);
    const fs::path d = targets::caseFolder(dir, t);
    // Listed after the case has laid out its folder and before quorl runs, so any later difference
    // is quorl's doing.
    const std::vector<std::string> made = targets::entries(d);
    const std::string path = (d / t.path).string();
    std::vector<std::string> args = {"--record", path};
    if (t.isTheInput) args.push_back(path);
    std::vector<std::string> after = made;
    if (t.recorder == targets::Fate::REFUSED) {
        const Finished r = runQuorl(args, t.asNobody);
        // Running as root, a status other than 2 is taken to mean that the switch to an
        // unprivileged user was not possible, so the case is skipped and not failed.
        if (geteuid() == 0 && t.asNobody && r.status != 2) GTEST_SKIP() << "no unprivileged user here";
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");  // refused before the window, nothing touched
        EXPECT_EQ(r.err.rfind("quorl: " + path + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(t.recorderReason), std::string::npos) << r.err;
    } else {
        QuorlSession quorl(args);
        quorl.click(20, 20);
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
        // Null when the case expects no recording in the folder. Otherwise the whole content must
        // match, so older text in the file may not survive. The click at (20, 20) is cell 10, (479
        // - 20) / 2 = 229.
        if (t.landsIn) {
            EXPECT_EQ(slurp((d / t.landsIn).string()), "QUORL-RECORD 640x480 2\nP 10 229\n");
            after.push_back(t.landsIn);
        }
    }
    t.kept(d);
    // The recording may land in a file that was already listed, which would then be counted twice.
    // Sorting comes first because unique drops only neighbouring duplicates, and the vectors are
    // compared in order.
    std::sort(after.begin(), after.end());
    after.erase(std::unique(after.begin(), after.end()), after.end());
    EXPECT_EQ(targets::entries(d), after);  // and no temporary left behind
}

INSTANTIATE_TEST_SUITE_P(Targets, RecordTargetTest, testing::ValuesIn(targets::outputTargets()), targets::nameOf);

// The old content must survive a failed start, so the record may not be emptied before the window
// is open.
TEST(Recording, NothingIsWrittenWhenTheWindowCannotOpen) {
    const std::string keep = testing::TempDir() + "quorl_keep.desc";
    targets::put(keep, "P 1 1\n");
    const Finished r = runQuorl({"--record", keep}, false, true);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(slurp(keep), "P 1 1\n");
    std::remove(keep.c_str());
}

// A file system that fills up during a recording, mounted in the test's
// folder where the test may mount one: the file keeps whole records, the
// window loses nothing, not even to a resize, and once there is room again
// the whole recording is written.
TEST(Recording, AFullDiskHoldsTheRecordingBackUntilThereIsRoom) {
    const fs::path full = fs::path(testing::TempDir()) / ("quorl_full_" + std::to_string(getpid()));
    fs::create_directories(full);
    if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=8k") != 0) GTEST_SKIP() << "cannot mount a file system here";
    // The error output is kept outside the small file system, so the messages about the full disk
    // still have room.
    const std::string record = (full / "kept.desc").string(), errors = testing::TempDir() + "quorl_full_err";
    {
        QuorlSession quorl({"--record", record}, errors);
        // With the header this comes to about 12,000 bytes, well over the 8,192 that fit, so
        // writing has to fail part of the way through.
        for (int i = 0; i < 1200; ++i) quorl.click(stormClick(i).first, stormClick(i).second);  // about 10 bytes each
        quorl.key('l');
        // The key was sent after the clicks, so its message also shows that quorl has got through
        // them before the file is read.
        EXPECT_TRUE(quorl.waitForOutput("Line mode\n"));  // the window carries on
        const std::string short_ = slurp(record);
        EXPECT_GT(short_.size(), 7000u);
        EXPECT_LT(short_.size(), 10000u);
        expectWholeStormRecords(short_);
        EXPECT_FALSE(renderedImage(record).empty());  // quorl-render takes it: status 0
        // Room again, then a resize: every click comes back, and the file has them all.
        ASSERT_EQ(mount("tmpfs", full.c_str(), "tmpfs", MS_REMOUNT, "size=64k"), 0);
        quorl.resize(600, 460);
        EXPECT_TRUE(quorl.waitForOutput("Screen resized to 600 460\n"));
        quorl.waitUntilIdle();  // the redisplay has written the file again
        const std::string whole = slurp(record);
        EXPECT_EQ(whole.rfind("QUORL-RECORD 600x460 2\n", 0), 0u);
        // One header line and one line for each of the 1200 clicks, including those that found no
        // room at first.
        EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 1201);
        EXPECT_EQ(windowAgainstFile(quorl, record, 600), "");
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
    }
    // The whole error output is compared, so the many clicks that failed may report the full disk
    // only once. It is read after the session's block has closed.
    EXPECT_EQ(slurp(errors), "quorl: " + record + ": No space left on device: tried again at every action\nquorl: " +
                                 record + ": written again whole\n");
    // Has to come before remove_all, since a mount point cannot be removed. MNT_DETACH lets the
    // unmount succeed even if something still holds the file system.
    umount2(full.c_str(), MNT_DETACH);
    fs::remove_all(full);
    std::remove(errors.c_str());
}

TEST(Window, DestroyedFromOutsideTheProgramEndsAsWhenClosed) {
    QuorlSession quorl;
    quorl.destroyWindow();
    // Status 0, unlike the 1 that the q key gives in the other tests.
    EXPECT_EQ(quorl.waitForExit(), 0);
}

TEST(CommandLine, OptionsThatOpenNoWindow) {
    // The folder does not exist, so the record cannot be created there and quorl must refuse
    // before opening a window.
    const std::string nowhere = "/nonexistent/quorl/record.desc";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart, err;
    } cases[] = {
        {{"--help"}, 0, "Usage: quorl [--record FILE]", ""},
        {{"--version"}, 0, "quorl " QUORL_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "quorl: unknown option --bogus (see --help)\n"},
        {{"--bogus", "file.desc"}, 2, "", "quorl: unknown option --bogus (see --help)\n"},
        {{"--record"}, 2, "", "quorl: --record needs a file name (see --help)\n"},
        {{"--record", nowhere}, 2, "", "quorl: " + nowhere + ": No such file or directory\n"},
        {{"--record=" + nowhere}, 2, "", "quorl: " + nowhere + ": No such file or directory\n"},
        {{"--record", "-"}, 2, "", "quorl: -: standard output carries the window's messages: a recording needs a file\n"},
        {{"-display", ":0", "--bogus"}, 2, "", "quorl: unknown option --bogus (see --help)\n"},
        {{"x.desc", "--record", nowhere}, 2, "", "quorl: " + nowhere + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Finished r = runQuorl(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << r.out;
        // Every string starts with an empty one, so the prefix check above proves nothing in these
        // cases; the output must be compared as a whole.
        if (c.outStart.empty()) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CommandLine, DescriptorsAfterDashesAndGlutOptions) {
    const std::string missing = "--not-an-option.desc";
    QuorlSession dashed({"--", missing});
    // The failure to open shows that the word after -- was taken as a file name, despite its
    // leading dashes, and not refused as an unknown option.
    EXPECT_TRUE(dashed.waitForOutput("Failed to open file: " + missing + "\n"));
}

TEST(CommandLine, GlutOptionsStillReachGlut) {
    QuorlSession quorl({"-display", std::getenv("DISPLAY"), "/nonexistent/g.desc"});
    // The only file reported is the descriptor, straight after the resize message, so -display and
    // its value were not taken for files.
    EXPECT_TRUE(quorl.waitForOutput("Screen resized to 640 480\nFailed to open file: /nonexistent/g.desc\n"));
}

TEST(CommandLine, QuorlsOptionsMayFollowGlutsOptions) {
    const std::string record = testing::TempDir() + "quorl_after_glut.desc";
    {
        QuorlSession quorl({"-display", std::getenv("DISPLAY"), "-sync", "--record", record});
        quorl.click(20, 20);
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
        // Neither the GLUT options nor the record's name may be left over and opened as a
        // descriptor.
        EXPECT_EQ(quorl.output().find("Failed to open file"), std::string::npos);
    }
    EXPECT_EQ(slurp(record), "QUORL-RECORD 640x480 2\nP 10 229\n");
    std::remove(record.c_str());
}

TEST(Cursor, EachToolAndAPendingFirstPointLookDifferent) {
    QuorlSession quorl;
    // The pointer must be over the window for its cursor to be the one shown.
    quorl.hover(320, 240);
    std::set<std::vector<unsigned long>> seen;
    for (char mode : std::string("plcyrfa")) {
        quorl.key(mode);
        const auto image = quorl.cursorImageNotIn(seen);
        ASSERT_FALSE(image.empty());
        // insert reports false for an image already in the set, so each tool is compared with all
        // those before it.
        EXPECT_TRUE(seen.insert(image).second) << "mode " << mode << " looks like another";
    }
    quorl.key('l');
    quorl.click(320, 240);  // a first point pending
    // The set already holds the plain line cursor, so the pending point must change it to an
    // eighth image.
    EXPECT_TRUE(seen.insert(quorl.cursorImageNotIn(seen)).second);
    // No message of its own.
    const std::string expected = USAGE_TEXT + std::string("Screen resized to 640 480\n") +
                                 "Point mode\nLine mode\nCircle mode\nPolyline mode\nRectangle mode\n"
                                 "Floodfill mode\nAirbrush mode\nLine mode\n";
    // Quitting first makes the output complete, so the comparison also catches a message printed
    // late by the click.
    quorl.key('q');
    EXPECT_EQ(quorl.waitForExit(), 1);
    EXPECT_EQ(quorl.output(), expected);
}

}  // namespace
