// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_io.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "temp_folder.h"

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;
using vadozoz::testing::ReadBytes;
using vadozoz::testing::WriteBytes;

ino_t Inode(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_ino;
}

TEST(WriteFileAtomically, RewritesOnlyWhatChanged) {
    vadozoz::testing::TempFolder folder;
    const fs::path file = folder.path() / "log.ziz";
    ASSERT_FALSE(WriteFileAtomically(file, "one\r\n"));
    const ino_t first = Inode(file);
    ASSERT_FALSE(WriteFileAtomically(file, "one\r\n"));
    EXPECT_EQ(Inode(file), first);  // the same bytes: left as it was
    ASSERT_FALSE(WriteFileAtomically(file, "one\r\ntwo\r\n"));
    EXPECT_NE(Inode(file), first);  // replaced by a new file, never written in place
    EXPECT_EQ(ReadBytes(file), "one\r\ntwo\r\n");
    ASSERT_FALSE(WriteFileAtomically(file, "two\r\none\r\n"));  // same size, other bytes
    EXPECT_EQ(ReadBytes(file), "two\r\none\r\n");
}

TEST(NewName, NeitherACopyNorARenameEverOverwrites) {
    vadozoz::testing::Watchdog watchdog("a FIFO at the new name", 30);
    vadozoz::testing::TempFolder folder;
    const fs::path from = folder.path() / "log.ziz";
    const fs::path to = folder.path() / "log_05Dec2014.adi";
    std::string bytes(3 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    WriteBytes(from, bytes);

    const std::pair<const char*, std::function<void()>> obstacles[] = {
        {"an earlier export", [&] { WriteBytes(to, "an earlier export"); }},
        {"a folder", [&] { fs::create_directory(to); }},
        {"a FIFO", [&] { ::mkfifo(to.c_str(), 0644); }},
        {"a link to nothing", [&] { fs::create_symlink("gone", to); }},
    };
    for (const auto& [what, make] : obstacles) {
        SCOPED_TRACE(what);
        make();
        const auto kind = fs::symlink_status(to).type();
        EXPECT_EQ(CopyToNewFile(from, to), std::errc::file_exists);
        EXPECT_EQ(RenameToNewName(from, to), std::errc::file_exists);
        EXPECT_EQ(fs::symlink_status(to).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(ReadBytes(to), "an earlier export");
        }
        EXPECT_TRUE(ReadBytes(from) == bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
        fs::remove_all(to);
    }

    ASSERT_FALSE(CopyToNewFile(from, to));
    EXPECT_TRUE(ReadBytes(to) == bytes);
    EXPECT_TRUE(ReadBytes(from) == bytes);
    fs::remove(to);
    ASSERT_FALSE(RenameToNewName(from, to));
    EXPECT_TRUE(ReadBytes(to) == bytes);
    EXPECT_FALSE(fs::exists(from));
}

TEST(CopyToNewFile, FullDiskLeavesNothingBehind) {
    vadozoz::testing::TempFolder root;
    const fs::path disk = root.path() / "disk";
    if (const auto why = vadozoz::testing::MountSmallDisk(disk, "128k"); !why.empty()) GTEST_SKIP() << why;
    const std::string bytes(80 * 1024, 'x');
    WriteBytes(disk / "log.ziz", bytes);
    EXPECT_EQ(CopyToNewFile(disk / "log.ziz", disk / "copy.adi"), std::errc::no_space_on_device);
    // Neither the name nor a half-written temporary is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadBytes(disk / "log.ziz"), bytes);
    umount(disk.c_str());
}

}  // namespace
}  // namespace vadozoz::fileio
