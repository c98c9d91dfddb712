// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full disk for a test, the POSIX way: a small tmpfs in a mount namespace.
// A test that needs one runs again in a child process, started through the
// small_disk program inside a namespace that already holds the disk; the test
// process itself never changes its namespace.

#include <filesystem>
#include <string>
#include <vector>

namespace vadozoz::testing {

// Where small_disk tells the child its disk's folder.
inline constexpr const char* kSmallDiskVariable = "VADOZOZ_SMALL_DISK";
// small_disk's exit status when this machine allows no private tmpfs.
inline constexpr int kNoSmallDiskExit = 77;

// In that child, the small disk's folder; anywhere else, empty.
std::filesystem::path SmallDiskHere();

struct SmallDiskRun {
    enum class Outcome { Passed, Failed, NoSmallDisk } outcome;
    std::string output;  // all the child printed, for the test to pass on
    std::string reason;  // why there was no small disk, or why the child failed
};

// Runs this program again with `args` (the one test to run) on a small disk
// of `size` ("64k"), and waits for it.
SmallDiskRun RunOnSmallDisk(const char* size, const std::vector<std::string>& args);

}  // namespace vadozoz::testing
