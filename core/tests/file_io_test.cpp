// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_io.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "temp_folder.h"
#ifndef _WIN32
#include "on_small_disk.h"
#endif

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;
using vadozoz::testing::ReadBytes;
using vadozoz::testing::WriteBytes;

// The identity of the file a name stands for; another once the name is given to a new file.
std::uint64_t FileId(const fs::path& p) {
#ifdef _WIN32
    // Access 0 only queries the file, full sharing avoids clashing with other open handles, and
    // backup semantics lets a folder be opened too.
    const HANDLE h = ::CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = h != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    // The two halves of the file index make one 64-bit identity; 0 means the file could not be
    // read.
    return known ? (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
#else
    struct stat st {};
    // On POSIX the inode number serves as the identity, 0 again when stat fails.
    return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
#endif
}

// WriteFileAtomically returns a false value on success; the final write keeps the size but
// reorders the lines, so unchanged content must be judged by bytes, not by size.
TEST(WriteFileAtomically, RewritesOnlyWhatChanged) {
    vadozoz::testing::TempFolder folder;
    const fs::path file = folder.path() / "log.ziz";
    ASSERT_FALSE(WriteFileAtomically(file, "one\r\n"));
    const std::uint64_t first = FileId(file);
    ASSERT_NE(first, 0u);
    ASSERT_FALSE(WriteFileAtomically(file, "one\r\n"));
    EXPECT_EQ(FileId(file), first);  // the same bytes: left as it was
    ASSERT_FALSE(WriteFileAtomically(file, "one\r\ntwo\r\n"));
    EXPECT_NE(FileId(file), first);  // replaced by a new file, never written in place
    EXPECT_EQ(ReadBytes(file), "one\r\ntwo\r\n");
    ASSERT_FALSE(WriteFileAtomically(file, "two\r\none\r\n"));  // same size, other bytes
    EXPECT_EQ(ReadBytes(file), "two\r\none\r\n");
}

// The watchdog, named for the FIFO case, bounds a hang, since opening a FIFO for writing blocks
// until a reader appears.
TEST(NewName, NeitherACopyNorARenameEverOverwrites) {
    vadozoz::testing::Watchdog watchdog("a FIFO at the new name", 30);
    vadozoz::testing::TempFolder folder;
    const fs::path from = folder.path() / "log.ziz";
    const fs::path to = folder.path() / "log_05Dec2014.adi";
    // Three MiB of varied bytes, so any truncated or partial copy shows in the comparisons.
    std::string bytes(3 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    WriteBytes(from, bytes);

    const std::vector<std::pair<const char*, std::function<void()>>> obstacles = {
        {"an earlier export", [&] { WriteBytes(to, "an earlier export"); }},
        {"a folder", [&] { fs::create_directory(to); }},
#ifndef _WIN32  // POSIX file kinds
        {"a FIFO", [&] { ::mkfifo(to.c_str(), 0644); }},
        {"a link to nothing", [&] { fs::create_symlink("gone", to); }},
#endif
    };
    // For each obstacle both calls must refuse with file_exists, leave the obstacle of the same
    // kind (read with symlink_status so the dangling link is not followed), keep the source whole
    // and leave exactly two entries, so no temporary survives; remove_all then clears the
    // obstacle, folders included.
    for (const auto& [what, make] : obstacles) {
        SCOPED_TRACE(what);
        make();
        const auto kind = fs::symlink_status(to).type();
        EXPECT_EQ(WriteNewFile(to, bytes, from), std::errc::file_exists);
        EXPECT_EQ(RenameToNewName(from, to), std::errc::file_exists);
        EXPECT_EQ(fs::symlink_status(to).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(ReadBytes(to), "an earlier export");
        }
        EXPECT_TRUE(ReadBytes(from) == bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
        fs::remove_all(to);
    }

    // With the name free, a copy keeps the source while a rename moves it away.
    ASSERT_FALSE(WriteNewFile(to, bytes, from));
    EXPECT_TRUE(ReadBytes(to) == bytes);
    EXPECT_TRUE(ReadBytes(from) == bytes);
    fs::remove(to);
    ASSERT_FALSE(RenameToNewName(from, to));
    EXPECT_TRUE(ReadBytes(to) == bytes);
    EXPECT_FALSE(fs::exists(from));
}

#ifndef _WIN32  // a small disk of its own is a mount namespace's tmpfs
// An 80 KiB source and an 80 KiB copy cannot both fit on 128k, so the copy must fail with
// no_space_on_device; where no such disk can be made the test ends early.
TEST(WriteNewFile, FullDiskLeavesNothingBehind) {
    const auto small = vadozoz::testing::OnSmallDisk("128k");
    if (!small) return;
    const fs::path& disk = *small;
    const std::string bytes(80 * 1024, 'x');
    WriteBytes(disk / "log.ziz", bytes);
    EXPECT_EQ(WriteNewFile(disk / "copy.adi", bytes, disk / "log.ziz"), std::errc::no_space_on_device);
    // Neither the name nor a half-written temporary is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadBytes(disk / "log.ziz"), bytes);
}
#endif

}  // namespace
}  // namespace vadozoz::fileio
