#pragma once

// The places a user may name for an output, and what each must still be
// after a program wrote there or refused to. quorl-render's -o and quorl's
// --record share the code that writes, and are held to this one table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "slurp.h"

namespace targets {

namespace fs = std::filesystem;

enum class Fate { WRITTEN, REFUSED };

struct OutputTarget {
    const char* name;
    const char* path;     // as named on the command line, in the case's own folder
    const char* landsIn;  // where the written bytes are read back; nullptr: nowhere to look (a device)
    Fate renderer, recorder;
    const char* rendererReason;  // part of the refusal's words
    const char* recorderReason;
    std::function<void(const fs::path&)> make;  // prepares the place in the folder
    std::function<void(const fs::path&)> kept;  // expectations on what the place still is
    bool asNobody = false;       // run by an unprivileged user
    bool isTheInput = false;     // the place is the descriptor the program reads
    bool pipe = false;           // a reader takes the bytes while the program writes
    bool needsRoot = false;      // makes a device node
};

inline void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline fs::perms permissionsOf(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

inline fs::perms createdPermissions() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
}

constexpr const char* DESCRIPTOR = "COLOR 2\nR 3 3 30 20\n";

inline const std::vector<OutputTarget>& outputTargets() {
    using F = Fate;
    static const std::vector<OutputTarget> all = {
        {"NewFile", "new", "new", F::WRITTEN, F::WRITTEN, "", "", [](const fs::path&) {},
         [](const fs::path& d) { EXPECT_EQ(permissionsOf(d / "new"), createdPermissions()); }},
        {"ExistingFile", "old", "old", F::WRITTEN, F::WRITTEN, "", "", [](const fs::path& d) { put(d / "old", "old"); },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / "old"))); }},
        {"PrivateFile", "private", "private", F::WRITTEN, F::WRITTEN, "", "",
         [](const fs::path& d) {
             put(d / "private", "old");
             fs::permissions(d / "private", fs::perms::owner_read | fs::perms::owner_write);
         },
         [](const fs::path& d) {
             EXPECT_EQ(permissionsOf(d / "private"), fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"HardLink", "second", "first", F::WRITTEN, F::WRITTEN, "", "",
         [](const fs::path& d) {
             put(d / "first", "old");
             fs::create_hard_link(d / "first", d / "second");
         },
         [](const fs::path& d) { EXPECT_EQ(fs::hard_link_count(d / "first"), 2u); }},
        {"SymbolicLink", "link", "real/target", F::WRITTEN, F::WRITTEN, "", "",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             put(d / "real/target", "old");
             fs::create_symlink("real/target", d / "link");
         },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "link")); }},
        {"DanglingLink", "dangling", "real/later", F::WRITTEN, F::WRITTEN, "", "",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             fs::create_symlink("real/later", d / "dangling");
         },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "dangling")); }},
        {"Fifo", "pipe", "pipe", F::WRITTEN, F::REFUSED, "", "not a regular file",
         [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "pipe").c_str(), 0600), 0); },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "pipe")); }, false, false, true},
        {"DeviceNode", "null", nullptr, F::WRITTEN, F::REFUSED, "", "not a regular file",
         [](const fs::path& d) { ASSERT_EQ(mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_character_file(d / "null")); }, false, false, false, true},
        {"ReadOnlyFile", "readonly", nullptr, F::REFUSED, F::REFUSED, "Permission denied", "Permission denied",
         [](const fs::path& d) {
             put(d / "readonly", "old");
             fs::permissions(d / "readonly", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         [](const fs::path& d) { EXPECT_EQ(slurp((d / "readonly").string()), "old"); }, true},
        {"NewFileInAFolderNotWritable", "locked/new", nullptr, F::REFUSED, F::REFUSED, "Permission denied",
         "Permission denied",
         [](const fs::path& d) {
             fs::create_directory(d / "locked");
             fs::permissions(d / "locked", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
         },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_empty(d / "locked")); }, true},
        {"Folder", "folder", nullptr, F::REFUSED, F::REFUSED, "Is a directory", "Is a directory",
         [](const fs::path& d) { fs::create_directory(d / "folder"); },
         [](const fs::path& d) { EXPECT_TRUE(fs::is_empty(d / "folder")); }},
        {"TheDescriptorItself", "drawing", nullptr, F::REFUSED, F::REFUSED, "itself: not overwritten",
         "is the descriptor being replayed", [](const fs::path& d) { put(d / "drawing", DESCRIPTOR); },
         [](const fs::path& d) { EXPECT_EQ(slurp((d / "drawing").string()), DESCRIPTOR); }, false, true},
        {"TheDescriptorByAnotherName", "alias", nullptr, F::REFUSED, F::REFUSED, "itself: not overwritten",
         "is the descriptor being replayed",
         [](const fs::path& d) {
             put(d / "drawing", DESCRIPTOR);
             fs::create_symlink("drawing", d / "alias");
         },
         [](const fs::path& d) { EXPECT_EQ(slurp((d / "drawing").string()), DESCRIPTOR); }, false, true},
    };
    return all;
}

// Every name under folder, relative to it, sorted.
inline std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string nameOf(const testing::TestParamInfo<OutputTarget>& info) { return info.param.name; }

// Whether this process may run the case: as root for device nodes, and as
// root (to become another user) for the unprivileged ones.
inline bool runnable(const OutputTarget& t) { return !(t.needsRoot || t.asNobody) || geteuid() == 0; }

// Makes the case's folder, open to the unprivileged user too.
inline fs::path caseFolder(const fs::path& parent, const OutputTarget& t) {
    const fs::path d = parent / t.name;
    fs::create_directories(d);
    fs::permissions(d, fs::perms::all);
    t.make(d);
    return d;
}

// A copy of a program that the unprivileged user can run: the build folder
// may lie under a private one.
inline std::string reachableCopy(const std::string& program, const fs::path& folder) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path copy = folder / fs::path(program).filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

}  // namespace targets
