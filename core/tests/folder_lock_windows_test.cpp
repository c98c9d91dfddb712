// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows lock file: hidden while a copy holds it, removed when that
// copy ends, and never removed by a copy that does not hold it.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "core/folder_lock.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;

bool Hidden(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

TEST(FolderLockFile, HiddenWhileHeldAndGoneWhenTheRunEnds) {
    testing::TempFolder root;
    const fs::path lockFile = root.path() / kLockFileName;
    {
        const FolderLock lock = FolderLock::Take(root.path());
        ASSERT_EQ(lock.status(), LockStatus::Held) << lock.error().message();
        EXPECT_TRUE(Hidden(lockFile));
        EXPECT_FALSE(::DeleteFileW(lockFile.c_str()));
    }
    EXPECT_FALSE(fs::exists(lockFile));
    // Taken again at once: a new file, and gone again.
    {
        const FolderLock again = FolderLock::Take(root.path());
        EXPECT_EQ(again.status(), LockStatus::Held) << again.error().message();
    }
    EXPECT_FALSE(fs::exists(lockFile));
}

// A file left shown by an earlier version, or by a copy that was killed.
TEST(FolderLockFile, ALeftFileIsTakenAndHidden) {
    testing::TempFolder root;
    const fs::path lockFile = root.path() / kLockFileName;
    const HANDLE left =
        ::CreateFileW(lockFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(left, INVALID_HANDLE_VALUE);
    ::CloseHandle(left);
    // Wine shows no file whose name starts with a dot unless asked to.
    if (Hidden(lockFile)) GTEST_SKIP() << "this system hides every file whose name starts with a dot";
    {
        const FolderLock lock = FolderLock::Take(root.path());
        ASSERT_EQ(lock.status(), LockStatus::Held) << lock.error().message();
        EXPECT_TRUE(Hidden(lockFile));
    }
    EXPECT_FALSE(fs::exists(lockFile));
}

// A file of that name with something in it was never the program's.
TEST(FolderLockFile, AFileWithContentIsLockedButKept) {
    testing::TempFolder root;
    const fs::path lockFile = root.path() / kLockFileName;
    testing::WriteBytes(lockFile, "appunti");
    {
        const FolderLock lock = FolderLock::Take(root.path());
        EXPECT_EQ(lock.status(), LockStatus::Held) << lock.error().message();
    }
    EXPECT_EQ(testing::ReadBytes(lockFile), "appunti");
}

TEST(FolderLockFile, ASecondCopyLeavesTheFirstOnesFile) {
    testing::TempFolder root;
    const fs::path lockFile = root.path() / kLockFileName;
    const FolderLock first = FolderLock::Take(root.path());
    ASSERT_EQ(first.status(), LockStatus::Held) << first.error().message();
    {
        const FolderLock second = FolderLock::Take(root.path());
        EXPECT_EQ(second.status(), LockStatus::HeldElsewhere) << second.error().message();
    }
    EXPECT_TRUE(fs::exists(lockFile));
    const FolderLock third = FolderLock::Take(root.path());
    EXPECT_EQ(third.status(), LockStatus::HeldElsewhere);
}

// An earlier version holds the file without asking to delete it: still
// another copy's, and left alone.
TEST(FolderLockFile, AnEarlierVersionsHoldIsRespected) {
    testing::TempFolder root;
    const fs::path lockFile = root.path() / kLockFileName;
    const HANDLE earlier = ::CreateFileW(lockFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    ASSERT_NE(earlier, INVALID_HANDLE_VALUE);
    OVERLAPPED at{};
    ASSERT_TRUE(::LockFileEx(earlier, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
    {
        const FolderLock lock = FolderLock::Take(root.path());
        EXPECT_EQ(lock.status(), LockStatus::HeldElsewhere) << lock.error().message();
    }
    EXPECT_TRUE(fs::exists(lockFile));
    ::CloseHandle(earlier);
}

}  // namespace
}  // namespace vadozoz
