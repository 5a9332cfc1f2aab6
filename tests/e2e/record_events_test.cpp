// A recording survives what happens around it: windows passing over quorl,
// a second quorl, and other programs changing the file while it records.
// Through all of them the file keeps redrawing what the window shows.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
        quorl.key('3'), quorl.key('r'), quorl.click(300, 100), quorl.click(330, 130);
        quorl.key('c'), quorl.click(150, 150), quorl.click(170, 150);
        quorl.key('f'), quorl.click(150, 150);
    }

    // Waits until the recording holds text, or is text.
    bool recordHolds(const std::string& text, bool whole = false) { return recordHoldsIn(record, text, whole); }
    static bool recordHoldsIn(const std::string& file, const std::string& text, bool whole = false) {
        const auto hung = std::chrono::steady_clock::now() + std::chrono::duration<double>(HANG_SECONDS);
        for (;;) {
            const std::string now = slurp(file);
            if (whole ? now == text : now.find(text) != std::string::npos) return true;
            if (std::chrono::steady_clock::now() > hung) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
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
    EXPECT_EQ(differences(quorl.settledImage(), expected, 640), "");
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

// What another program or user may do to the file while quorl records into
// it, and what quorl then says: once, however many actions follow. Where the
// name became what must not be written, the recording goes on beside it.
struct FileEvent {
    const char* name;
    std::function<void(const fs::path& folder, const std::string& record, const std::string& descriptor)> act;
    const char* said;       // after "quorl: FILE: ", with {folder} for the recording's folder
    const char* goesOnIn;   // the file that then redraws the window, "" when none does
    const char* untouched;  // a file whose bytes must stay as they were, "" for none
};

void plantLinkOfAnotherUser(const fs::path& folder, const std::string& record) {
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);  // as a shared temporary folder is
    targets::put((folder / "secret").string(), "root's own\n");
    fs::permissions(folder / "secret", fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(record);
    fs::create_symlink(folder / "secret", record);
    ASSERT_EQ(lchown(record.c_str(), 65534, 65534), 0);
}

const FileEvent FILE_EVENTS[] = {
    {"ReplacedAsAnEditorSaves",
     [](const fs::path& folder, const std::string& record, const std::string&) {
         targets::put(folder / "kept.desc.new", "P 1 1\n");
         fs::rename(folder / "kept.desc.new", record);
     },
     "changed by another program: written again whole", "kept.desc", ""},
    {"Truncated", [](const fs::path&, const std::string& record, const std::string&) { fs::resize_file(record, 0); },
     "changed by another program: written again whole", "kept.desc", ""},
    {"AddedTo",
     [](const fs::path&, const std::string& record, const std::string&) {
         std::ofstream(record, std::ios::app) << "C 1";
     },
     "changed by another program: written again whole", "kept.desc", ""},
    {"MovedAway",
     [](const fs::path& folder, const std::string& record, const std::string&) {
         fs::rename(record, folder / "moved.desc");
     },
     "changed by another program: written again whole", "kept.desc", ""},
    {"Removed", [](const fs::path&, const std::string& record, const std::string&) { fs::remove(record); },
     "changed by another program: written again whole", "kept.desc", ""},
    {"FolderRemoved", [](const fs::path& folder, const std::string&, const std::string&) { fs::remove_all(folder); },
     "removed: the recording stops here", "", ""},
    {"ReplacedByAPipe",  // nobody reads it: writing there would hold the window for ever
     [](const fs::path&, const std::string& record, const std::string&) {
         fs::remove(record);
         ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
     },
     "is now not a regular file: not followed: the recording goes on in {folder}/kept-2.desc", "kept-2.desc", ""},
    {"SymbolicLinkToTheDescriptor",
     [](const fs::path&, const std::string& record, const std::string& descriptor) {
         fs::remove(record);
         fs::create_symlink(descriptor, record);
     },
     "is now a symbolic link: not followed: the recording goes on in {folder}/kept-2.desc", "kept-2.desc",
     "drawing.desc"},
    {"HardLinkToTheDescriptor",
     [](const fs::path&, const std::string& record, const std::string& descriptor) {
         fs::remove(record);
         fs::create_hard_link(descriptor, record);
     },
     "is now the descriptor being replayed: not followed: the recording goes on in {folder}/kept-2.desc",
     "kept-2.desc", "drawing.desc"},
    {"AnotherUsersLinkInAStickyFolder",
     [](const fs::path& folder, const std::string& record, const std::string&) {
         plantLinkOfAnotherUser(folder, record);
     },
     "is now a symbolic link: not followed: the recording goes on in {folder}/kept-2.desc", "kept-2.desc",
     "inner/secret"},
    {"AnotherUsersDanglingLinkInAStickyFolder",
     [](const fs::path& folder, const std::string& record, const std::string&) {
         fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
         fs::remove(record);
         fs::create_symlink(folder / "planted", record);
         ASSERT_EQ(lchown(record.c_str(), 65534, 65534), 0);
     },
     "is now a symbolic link: not followed: the recording goes on in {folder}/kept-2.desc", "kept-2.desc", ""},
    {"AnotherUsersFile",
     [](const fs::path&, const std::string& record, const std::string&) {
         fs::remove(record);
         targets::put(record, "P 1 1\n");
         ASSERT_EQ(chown(record.c_str(), 65534, 65534), 0);
     },
     "is now another user's file: not followed: the recording goes on in {folder}/kept-2.desc", "kept-2.desc",
     "inner/kept.desc"},
    {"NameOfTheNewFileTakenToo",
     [](const fs::path& folder, const std::string& record, const std::string& descriptor) {
         fs::remove(record);
         fs::create_symlink(descriptor, record);
         fs::create_symlink(descriptor, folder / "kept-2.desc");
     },
     "is now a symbolic link: not followed: the recording goes on in {folder}/kept-3.desc", "kept-3.desc",
     "drawing.desc"},
};

class FileEventTest : public AroundTheRecording, public testing::WithParamInterface<FileEvent> {};

TEST_P(FileEventTest, QuorlSaysSoOnceAndTheFileRedrawsTheWindow) {
    const FileEvent& event = GetParam();
    const fs::path inside = folder / "inner";
    fs::create_directories(inside);
    record = (inside / "kept.desc").string();
    const bool otherUsers = std::string(event.name).find("AnotherUser") != std::string::npos;
    if (otherUsers && geteuid() != 0) GTEST_SKIP() << "needs root, to make another user's file";
    std::string untouched;
    {
        QuorlSession quorl({"--record", record, descriptor}, errors);
        quorl.key('2'), quorl.key('l'), quorl.click(20, 460), quorl.click(400, 300);
        ASSERT_TRUE(recordHolds("L 10 9 200 89\n"));
        event.act(inside, record, descriptor);
        if (*event.untouched) untouched = slurp((folder / event.untouched).string());
        quorl.key('r'), quorl.click(300, 100), quorl.click(330, 130);
        quorl.key('3'), quorl.key('a'), quorl.click(100, 100);
        quorl.key('l');
        ASSERT_TRUE(quorl.waitForOutput("Line mode\nRectangle mode\nAirbrush mode\nLine mode\n"));  // the window carries on
        if (*event.goesOnIn) {
            const std::string kept = (inside / event.goesOnIn).string();
            EXPECT_EQ(slurp(kept).rfind("QUORL-RECORD 640x480 2\n", 0), 0u) << slurp(kept);
            EXPECT_EQ(windowAgainstFile(quorl, kept), "") << slurp(kept);
        }
        // A resize after it all draws everything again, and keeps it.
        quorl.resize(642, 482);
        ASSERT_TRUE(quorl.waitForOutput("Screen resized to 642 482\n"));
        if (*event.goesOnIn) {
            const std::string kept = (inside / event.goesOnIn).string();
            EXPECT_TRUE(recordHoldsIn(kept, "QUORL-RECORD 642x482 2\n")) << slurp(kept);
            EXPECT_EQ(windowAgainstFile(quorl, kept, 642), "") << slurp(kept);
        }
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
    }
    if (*event.untouched) {
        EXPECT_EQ(slurp((folder / event.untouched).string()), untouched);
    }
    std::string said = event.said;
    if (const size_t at = said.find("{folder}"); at != std::string::npos) said.replace(at, 8, inside.string());
    EXPECT_EQ(slurp(errors), "quorl: " + record + ": " + said + "\n");
}

INSTANTIATE_TEST_SUITE_P(Events, FileEventTest, testing::ValuesIn(FILE_EVENTS),
                         [](const auto& info) { return std::string(info.param.name); });

// A shared folder (sticky and writable by all, as /tmp is) where another
// user planted the name quorl is told to write: quorl keeps the kernel's
// rule for such links itself, even where the kernel does not. Nothing is
// touched, nothing made, and the refusal names the link's owner.
struct Planted {
    const char* name;
    std::function<void(const fs::path& shared, const fs::path& priv)> plant;  // makes shared/rec.desc
    const char* why;
};

const Planted PLANTED[] = {
    {"SymbolicLinkToARootOnlyFile",
     [](const fs::path& shared, const fs::path& priv) {
         fs::create_symlink(priv / "secret", shared / "rec.desc");
         ASSERT_EQ(lchown((shared / "rec.desc").c_str(), 65534, 65534), 0);
     },
     "is a symbolic link owned by nobody, in a folder anyone may write to: not followed"},
    {"DanglingSymbolicLink",
     [](const fs::path& shared, const fs::path& priv) {
         fs::create_symlink(priv / "made-for-them", shared / "rec.desc");
         ASSERT_EQ(lchown((shared / "rec.desc").c_str(), 65534, 65534), 0);
     },
     "is a symbolic link owned by nobody, in a folder anyone may write to: not followed"},
    {"HardLinkToAnotherUsersFile",
     [](const fs::path& shared, const fs::path&) {
         targets::put(shared / "theirs", "their own\n");
         fs::create_hard_link(shared / "theirs", shared / "rec.desc");
         ASSERT_EQ(chown((shared / "theirs").c_str(), 65534, 65534), 0);
     },
     "is a hard link to a file owned by nobody, in a folder anyone may write to: not written"},
};

class PlantedTest : public testing::TestWithParam<Planted> {
protected:
    fs::path top = fs::path(testing::TempDir()) / ("quorl_planted_" + std::to_string(getpid()));
    fs::path shared = top / "shared", priv = top / "private";
    bool mounted = false;
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant another user's link";
        fs::remove_all(top);
        fs::create_directories(shared);
        fs::create_directories(priv);
        mounted = mount("tmpfs", shared.c_str(), "tmpfs", 0, "size=64k,mode=1777") == 0;
        if (!mounted) fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        targets::put(priv / "secret", "root's own\n");
        fs::permissions(priv / "secret", fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override {
        if (mounted) umount2(shared.c_str(), MNT_DETACH);
        fs::remove_all(top);
    }
    // Everything in both folders, with its bytes.
    std::string everything() {
        std::string all;
        for (const fs::path& folder : {shared, priv})
            for (const auto& entry : fs::directory_iterator(folder))
                all += entry.path().string() + (fs::is_symlink(entry.symlink_status()) ? " -> link\n" :
                                                "\n" + slurp(entry.path().string()));
        return all;
    }
};

TEST_P(PlantedTest, AtStartNeitherProgramFollowsIt) {
    const Planted& p = GetParam();
    p.plant(shared, priv);
    const std::string rec = (shared / "rec.desc").string();
    const std::string before = everything();
    const Finished quorl = runQuorl({"--record", rec}, false, true);
    EXPECT_EQ(quorl.status, 2);
    EXPECT_EQ(quorl.err, "quorl: " + rec + ": " + p.why + "\n");
    const std::string command = std::string("printf 'P 1 1\\n' | '") + QUORL_RENDER + "' - -o '" + rec + "' 2>&1";
    std::FILE* render = popen(command.c_str(), "r");
    std::string said;
    for (int c; (c = std::fgetc(render)) != EOF;) said += static_cast<char>(c);
    const int status = pclose(render);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_EQ(said, "quorl-render: " + rec + ": " + p.why + "\n");
    EXPECT_EQ(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(SharedFolder, PlantedTest, testing::ValuesIn(PLANTED),
                         [](const auto& info) { return std::string(info.param.name); });

// The descriptor's name made a link to the recording itself: a redisplay
// does not replay the recording into itself, and the lock still keeps the
// renderer and a second quorl off it, though the redisplay looked at it.
TEST_F(AroundTheRecording, TheDescriptorBecomingTheRecordingChangesNothingOfIt) {
    QuorlSession quorl({"--record", record, descriptor}, errors);
    quorl.key('2'), quorl.key('l'), quorl.click(20, 460), quorl.click(400, 300);
    const std::string drawn = "QUORL-RECORD 640x480 2\n" + DESCRIPTOR + "COLOR 2\nL 10 9 200 89\n";
    ASSERT_TRUE(recordHolds(drawn, true)) << slurp(record);
    fs::remove(descriptor);
    fs::create_symlink(record, descriptor);
    for (int i = 0; i < 3; ++i) quorl.coverAndUncover();
    quorl.key('p');
    ASSERT_TRUE(quorl.waitForOutput("Point mode\n"));
    quorl.waitUntilIdle();  // the key is answered before the redisplays the uncovering asked for
    // The hand's line once, and the descriptor's records no more: they are
    // what the name now holds.
    const std::string kept = slurp(record);
    EXPECT_EQ(kept, "QUORL-RECORD 640x480 2\nCOLOR 2\nL 10 9 200 89\n");
    EXPECT_EQ(windowAgainstFile(quorl, record), "") << kept;
    const std::string command = std::string("'") + QUORL_RENDER + "' '" + (folder / "other.desc").string() + "' -o '" +
                                record + "' 2>/dev/null";
    targets::put(folder / "other.desc", "P 1 1\n");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    const Finished second = runQuorl({"--record", record}, false, true);
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("another quorl is recording into it"), std::string::npos) << second.err;
    EXPECT_EQ(slurp(record), kept);
    quorl.key('q');
    EXPECT_EQ(quorl.waitForExit(), 1);
    EXPECT_EQ(slurp(errors), "quorl: " + descriptor + ": is now the recording itself: not replayed, so that the "
                             "recording does not take in its own records again\n");
}

// A rewrite cut short by a kill leaves its new file beside the recording;
// the next start on that file removes it, and nothing else: only a name
// exactly of the form quorl gives its temporaries (six of mkstemp's
// letters, with a capital, a small letter and a digit among them), a file
// of the user's own that nothing holds locked, starting with a whole
// header.
struct Beside {
    const char* name;
    const char* text;
    bool goes;
    bool locked = false;      // held by another process meanwhile
    bool theirs = false;      // another user's (as root only)
};

const Beside BESIDE[] = {
    {"kept.desc.quorl-Ab3xYz", "QUORL-RECORD 640x480 2\nP 1 1\n", true},  // a killed quorl's
    {"kept.desc.quorl-9Zq0aB", "QUORL-RECORD 320x240 8\n", true},          // one killed after its header
    {"kept.desc.quorl-backup", "QUORL-RECORD 640x480 2\nP 1 1\n", false},  // the user's copy: no such name is made
    {"kept.desc.quorl-BACKUP", "QUORL-RECORD 640x480 2\n", false},
    {"kept.desc.quorl-Ab3xYzQ", "QUORL-RECORD 640x480 2\n", false},         // seven letters
    {"kept.desc.quorl-Cd4eFg", "QUORL-RECORD 640x4", false},                 // the header cut short
    {"kept.desc.quorl-Hi5jKl", "QUORL-RECORDS 640x480 2\n", false},         // another program's header
    {"kept.desc.quorl-Mn6oPq", "QUORL-RECORD 640x480 2\n", false, true},
    {"kept.desc.quorl-Rs7tUv", "QUORL-RECORD 640x480 2\n", false, false, true},
    {"kept.desc.backup", "QUORL-RECORD 640x480 2\n", false},
    {"kept.desc.notes1", "my notes\n", false},
    {"other.desc.quorl-Wx8yZa", "QUORL-RECORD 640x480 2\n", false},         // another file's
};

TEST_F(AroundTheRecording, OnlyItsOwnStaleTemporariesGoAtTheNextStart) {
    std::vector<int> held;
    for (const Beside& b : BESIDE) {
        if (b.theirs && geteuid() != 0) continue;
        targets::put(folder / b.name, b.text);
        if (b.theirs) {
            ASSERT_EQ(chown((folder / b.name).c_str(), 65534, 65534), 0);
        }
        if (b.locked) {
            held.push_back(open((folder / b.name).c_str(), O_RDONLY));
            ASSERT_EQ(flock(held.back(), LOCK_SH), 0);
        }
    }
    QuorlSession quorl({"--record", record}, errors);
    quorl.click(20, 20);
    ASSERT_TRUE(recordHolds("P 10 229\n"));
    for (const Beside& b : BESIDE) {
        if (!b.theirs || geteuid() == 0) {
            EXPECT_EQ(fs::exists(folder / b.name), !b.goes) << b.name;
        }
    }
    quorl.key('q');
    EXPECT_EQ(quorl.waitForExit(), 1);
    for (int fd : held) close(fd);
}

// Truncated by another program, then to be written again whole on a disk
// that has filled up: the file stays as the other program left it (never
// filler), the window keeps everything, and once there is room the whole
// recording is written.
TEST_F(AroundTheRecording, ATruncatedFileOnAFullDiskIsWrittenWholeOnceThereIsRoom) {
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
        quorl.click(stormClick(600).first, stormClick(600).second);
        quorl.key('l');
        EXPECT_TRUE(quorl.waitForOutput("Line mode\n"));
        EXPECT_EQ(slurp(record), "");
        fs::remove(disk / "filler");
        quorl.key('p');
        quorl.click(stormClick(601).first, stormClick(601).second);
        EXPECT_TRUE(recordHolds(stormRecord(601) + "\n"));
        expectWholeStormRecords(slurp(record));
        EXPECT_EQ(windowAgainstFile(quorl, record), "") << slurp(record);
        quorl.key('q');
        EXPECT_EQ(quorl.waitForExit(), 1);
    }
    EXPECT_EQ(slurp(errors), "quorl: " + record + ": No space left on device: tried again at every action\nquorl: " +
                                 record + ": changed by another program: written again whole\n");
    umount2(disk.c_str(), MNT_DETACH);
}

// Redisplays change nothing of the drawing: each hand record keeps the
// colour it was drawn in, whatever the descriptor leaves and whatever the
// user chose since, and the file stays as it was unless the size changed.
struct Colours {
    const char* name;
    const char* descriptor;  // "" for none
    std::vector<char> keysFirst;
    const char* file;        // after the header
};

const Colours COLOURS[] = {
    {"NoDescriptor", "", {'p'}, "P 10 229\nCOLOR 2\nP 50 229\n"},
    {"DescriptorEndingInAnotherColour", "COLOR 4\nR 3 3 30 20\nCOLOR 2\n", {'4', 'p'},
     "COLOR 4\nR 3 3 30 20\nP 10 229\nCOLOR 2\nP 50 229\n"},
};

class ColoursTest : public AroundTheRecording, public testing::WithParamInterface<Colours> {};

TEST_P(ColoursTest, StayThroughResizesAndPassingWindows) {
    const Colours& c = GetParam();
    targets::put(descriptor, c.descriptor);
    std::vector<std::string> arguments = {"--record", record};
    if (*c.descriptor) arguments.push_back(descriptor);
    QuorlSession quorl(arguments);
    for (char key : c.keysFirst) quorl.key(key);
    quorl.click(20, 20);
    quorl.key('2');
    quorl.click(100, 20);
    quorl.key('3'), quorl.key('l');  // chosen, not yet used
    const std::string drawn = std::string("QUORL-RECORD 640x480 2\n") + c.file;
    ASSERT_TRUE(recordHolds(drawn, true)) << slurp(record);
    quorl.coverAndUncover();
    quorl.resize(642, 482);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 642 482\n"));
    ASSERT_TRUE(recordHolds(std::string("QUORL-RECORD 642x482 2\n") + c.file, true)) << slurp(record);
    EXPECT_EQ(windowAgainstFile(quorl, record, 642), "");
    quorl.coverAndUncover();
    quorl.resize(640, 480);
    ASSERT_TRUE(recordHolds(drawn, true)) << slurp(record);
    EXPECT_EQ(windowAgainstFile(quorl, record), "");
    // The first point is still black in the window, and green and lines are
    // still what the next click draws with.
    quorl.click(300, 300), quorl.click(340, 300);
    ASSERT_TRUE(recordHolds(drawn + "COLOR 3\nL 150 89 170 89\n", true)) << slurp(record);
    EXPECT_EQ(windowAgainstFile(quorl, record), "");
}

INSTANTIATE_TEST_SUITE_P(Redisplays, ColoursTest, testing::ValuesIn(COLOURS),
                         [](const auto& info) { return std::string(info.param.name); });

// Killed while a redisplay draws again a slow fill (the window flushes
// every grid pixel), the file still holds every record: the new one takes
// the name only once it is whole.
TEST_F(AroundTheRecording, AKillDuringASlowRedisplayLosesNoRecord) {
    QuorlSession quorl({"--record", record, descriptor});
    quorl.resize(320, 240);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 320 240\n"));
    // Input that came before the resize's redisplay would be drawn twice
    // before the file is written: the slow fill too.
    ASSERT_TRUE(recordHolds("QUORL-RECORD 320x240 2\n" + DESCRIPTOR, true)) << slurp(record);
    quorl.key('2'), quorl.key('p'), quorl.click(200, 20), quorl.click(210, 20);
    quorl.key('l'), quorl.click(40, 200), quorl.click(100, 220);
    quorl.key('3'), quorl.key('f'), quorl.click(150, 150);
    const std::string drawn = "QUORL-RECORD 320x240 2\nCOLOR 4\nR 3 3 30 20\nCOLOR 2\nP 100 109\nP 105 109\n"
                              "L 20 19 50 9\nCOLOR 3\nF 75 44\n";
    ASSERT_TRUE(recordHolds(drawn, true)) << slurp(record);
    quorl.resize(330, 250);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 330 250\nRectangle mode\nPoint mode\nLine mode\nFloodfill mode\n"));
    kill(quorl.pid(), SIGKILL);
    quorl.waitForExit();
    EXPECT_EQ(slurp(record), drawn);  // the fill was still being drawn again
}

// quorl-render does not write over a file a quorl is recording into.
TEST_F(AroundTheRecording, OneWriterAFileInBothPrograms) {
    QuorlSession quorl({"--record", record});
    quorl.click(20, 20);
    ASSERT_TRUE(recordHolds("P 10 229\n"));
    const std::string kept = slurp(record);
    const std::string command = std::string("'") + QUORL_RENDER + "' '" + descriptor + "' -o '" + record + "' 2>'" +
                                errors + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_EQ(slurp(errors), "quorl-render: " + record + ": another quorl is recording into it (process " +
                                 std::to_string(quorl.pid()) + ")\n");
    EXPECT_EQ(slurp(record), kept);
    quorl.click(40, 20);
    EXPECT_TRUE(recordHolds(kept + "P 20 229\n", true));
}

}  // namespace
