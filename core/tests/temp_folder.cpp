// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_folder.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vadozoz::testing {

// A constructed TempFolder always names a folder it created itself; both branches throw
// std::runtime_error when none can be made.
TempFolder::TempFolder() {
#ifdef _WIN32
    // Windows has no mkdtemp: a random name, taken only by a folder of our own.
    std::random_device random;
    // create_directory returns false when the name is taken, so the loop draws another random name
    // and throws after the 102nd failed try.
    for (int attempt = 0; path_.empty(); ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() / ("vadozoz-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate))
            path_ = candidate;
        else if (attempt > 100)
            throw std::runtime_error("no free temporary folder name");
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "vadozoz-XXXXXX").string();
    // mkdtemp writes the generated name into the buffer in place, so pattern holds the real path
    // only after it succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
#endif
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps \r\n unchanged on Windows; the temporary stream flushes and closes when
    // the statement ends.
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

const char* watched = "";

#ifdef _WIN32
HANDLE timer = nullptr;

void CALLBACK TimedOut(PVOID, BOOLEAN) {
    std::fprintf(stderr, "\nTIMED OUT, hanging in: %s\n", watched);
    std::fflush(stderr);
    std::_Exit(1);
}
#else
// Only write and _exit are called because a signal handler may use only async-signal-safe
// functions, which fprintf is not.
void TimedOut(int) {
    const char* parts[] = {"\nTIMED OUT, hanging in: ", watched, "\n"};
    for (const char* part : parts) {
        if (::write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
    }
    ::_exit(1);
}
#endif

}  // namespace

// Only the pointer is kept, so `what` must outlive the watchdog; watched, timer and alarm are one
// per process, so one Watchdog should live at a time.
Watchdog::Watchdog(const char* what, unsigned seconds) {
    watched = what;
#ifdef _WIN32
    ::CreateTimerQueueTimer(&timer, nullptr, TimedOut, nullptr, seconds * 1000, 0, WT_EXECUTEONLYONCE);
#else
    ::signal(SIGALRM, TimedOut);
    ::alarm(seconds);
#endif
}

Watchdog::~Watchdog() {
#ifdef _WIN32
    // Waits for a running callback; there is none unless the time is up.
    ::DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
#else
    ::alarm(0);
#endif
}

std::filesystem::path SharedFixture(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(VADOZOZ_SHARED_FIXTURES) / name;
    return std::filesystem::exists(path) ? path : std::filesystem::path{};
}

}  // namespace vadozoz::testing
