// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full disk for a GoogleTest test: the test runs again, alone, in a child
// process on a small disk of its own (see small_disk_run.h).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "small_disk_run.h"

namespace vadozoz::testing {

// In the child, the disk's folder. Here, empty once the child has run: its
// output is passed on, its result is this test's, and the test returns.
//     const auto disk = testing::OnSmallDisk("64k");
//     if (!disk) return;
inline std::optional<std::filesystem::path> OnSmallDisk(const char* size) {
    if (auto here = SmallDiskHere(); !here.empty()) return here;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const auto run = RunOnSmallDisk(size, {"--gtest_filter=" + name, "--gtest_color=no"});
    std::fwrite(run.output.data(), 1, run.output.size(), stdout);
    std::fflush(stdout);
    switch (run.outcome) {
        case SmallDiskRun::Outcome::Passed:
            // A filter that matches nothing passes too.
            if (run.output.find("[       OK ] " + name) == std::string::npos)
                ADD_FAILURE() << "on a small disk: " << name << " did not run and pass";
            break;
        case SmallDiskRun::Outcome::Failed:
            ADD_FAILURE() << "on a small disk: " << run.reason;
            break;
        case SmallDiskRun::Outcome::NoSmallDisk:
            [&] { GTEST_SKIP() << run.reason; }();
            break;
    }
    return std::nullopt;
}

}  // namespace vadozoz::testing
