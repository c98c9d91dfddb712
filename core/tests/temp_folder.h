// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace vadozoz::testing {

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// While it lives, a call that hangs ends the test process with a message
// naming `what` after `seconds`, so that a hang fails instead of waiting.
class Watchdog {
public:
    Watchdog(const char* what, unsigned seconds);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

// The shared fixture folder, or empty when this checkout has none.
std::filesystem::path SharedFixture(const std::string& name);

// Why a test of a shared fixture file is skipped, after what it checks.
inline constexpr const char* kNoSharedFixtures =
    "; the file is a published one that is not in the repository but in ../shared/fixtures beside "
    "the developers' checkout, so a user's clone skips this test";

}  // namespace vadozoz::testing
