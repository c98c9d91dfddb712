// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "core/file_faults.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Every entry of a folder with its kind, bytes and times: "nothing created,
// changed or deleted" compares two of these.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(folder)) {
#ifdef _WIN32
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExW(entry.path().c_str(), GetFileExInfoStandard, &data);
        const auto time = [](FILETIME t) { return std::to_string((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime); };
        all[entry.path().filename().string()] =
            std::to_string(data.dwFileAttributes) + " " + time(data.ftLastWriteTime) + " " +
            std::to_string(data.nFileSizeLow) + " " + (entry.is_regular_file() ? ReadBytes(entry.path()) : "");
        continue;
#else
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        all[entry.path().filename().string()] =
            std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_nsec) + " " +
            (S_ISREG(st.st_mode) ? ReadBytes(entry.path()) : "");
#endif
    }
    return all;
}

#ifdef _WIN32
// This test program started again as the other run: it opens the folder
// named here, writes its status to standard output and waits to be killed.
constexpr const char* kHoldFolder = "VADOZOZ_TEST_HOLD_LOG_FOLDER";

// Before GoogleTest's main, so that the other run runs no tests.
const bool kIsOtherRun = [] {
    const char* folder = std::getenv(kHoldFolder);
    if (!folder) return false;
    static FolderOutcome held = OpenLogFolder(LogLocation::At(fs::u8path(folder)));
    const char status = static_cast<char>('0' + static_cast<int>(held.status));
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &status, 1, &written, nullptr);
    for (;;) ::Sleep(INFINITE);
}();

// Another process that opens the log folder as a run of the program does and
// keeps it until it is killed.
class OtherRun {
public:
    explicit OtherRun(const LogLocation& location) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("CreatePipe");
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        const auto folder = location.folder.u8string();
        ::SetEnvironmentVariableA(kHoldFolder, reinterpret_cast<const char*>(folder.c_str()));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        std::wstring command = L"\"" + std::wstring(self) + L"\"";
        const bool started = ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                              nullptr, &startup, &process_);
        ::SetEnvironmentVariableA(kHoldFolder, nullptr);
        ::CloseHandle(writeEnd);
        DWORD got = 0;
        if (!started || !::ReadFile(readEnd, &status_, 1, &got, nullptr) || got != 1) status_ = '?';
        ::CloseHandle(readEnd);
    }
    ~OtherRun() { Kill(); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    bool holds() const { return status_ == '0' + static_cast<int>(FolderStatus::Ours); }
    // As a crash or a logout would: nothing of its own runs.
    void Kill() {
        if (!process_.hProcess) return;
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        ::CloseHandle(process_.hProcess);
        ::CloseHandle(process_.hThread);
        process_ = {};
    }

private:
    PROCESS_INFORMATION process_{};
    char status_ = '?';
};
#else
// Another process that opens the log folder as a run of the program does and
// keeps it until it is killed.
class OtherRun {
public:
    explicit OtherRun(const LogLocation& location) {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const FolderOutcome folder = OpenLogFolder(location);
            const char status = static_cast<char>('0' + static_cast<int>(folder.status));
            if (::write(ready[1], &status, 1) != 1) ::_exit(2);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        if (::read(ready[0], &status_, 1) != 1) status_ = '?';
        ::close(ready[0]);
    }
    ~OtherRun() { Kill(); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    bool holds() const { return status_ == '0' + static_cast<int>(FolderStatus::Ours); }
    // As a crash or a logout would: nothing of its own runs.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    char status_ = '?';
};
#endif

TEST(LogFolder, ASecondRunIsTurnedAwayAndTouchesNothing) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    OtherRun first(location);
    ASSERT_TRUE(first.holds());
    // What the first run has there, a save of its own midway included.
    WriteBytes(location.TempLog(), "<EOR>\r\n\r\n");
    WriteBytes(location.folder / ".log.ziz.4242.0", "half of the first run's next save");
    const auto before = Snapshot(location.folder);

    const FolderOutcome second = OpenLogFolder(location);
    EXPECT_EQ(second.status, FolderStatus::OpenElsewhere);
    ASSERT_TRUE(second.message);
    EXPECT_EQ(second.message->kind, MessageKind::Warning);
    EXPECT_EQ(second.message->text,
              "Il log " + location.folder.string() + " è già aperto in un'altra finestra di Vadozoz");
    EXPECT_EQ(Snapshot(location.folder), before);

    // Killed: the system drops its lock, and the next run clears its leftovers.
    first.Kill();
    const FolderOutcome next = OpenLogFolder(location);
    EXPECT_EQ(next.status, FolderStatus::Ours);
    EXPECT_FALSE(next.message);
    EXPECT_FALSE(fs::exists(location.folder / ".log.ziz.4242.0"));
    EXPECT_EQ(ReadBytes(location.TempLog()), "<EOR>\r\n\r\n");

    // Held by this process now: another process is turned away in its turn.
    OtherRun third(location);
    EXPECT_FALSE(third.holds());
}

TEST(LogFolder, AMissingFolderIsMadeDurablyThenHeld) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    fileio::ClearStepFaults();
    const FolderOutcome folder = OpenLogFolder(location);
    EXPECT_EQ(folder.status, FolderStatus::Ours);
    EXPECT_FALSE(folder.message);
    EXPECT_TRUE(fs::is_directory(location.folder));
#ifndef _WIN32  // Windows has no flush of a folder: its file system journals names
    // The new folder's name is flushed in its parent.
    EXPECT_EQ(fileio::StepsTaken(), (std::vector{fileio::Step::OpenFolder, fileio::Step::Fsync}));
#endif
    EXPECT_EQ(Snapshot(location.folder).size(), 1u);  // the lock file alone
}

TEST(LogFolder, ClearsOnlyTheProgramsOwnLeftovers) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    fs::create_directory(location.folder);
    const std::map<std::string, bool> files{
        {".log.ziz.123.0", false},    {".log.ziz.7.1001", false},  {".log.ziz.backup", true},
        {".log.ziz.123.0.old", true}, {".log.ziz.123", true},      {".log.ziz.", true},
        {".log.ziz.x.0", true},       {"log.ziz.123.0", true},     {".log_05Dec2014.adi.1.0", true},
        {"log.ziz", true},            {".vadozoz.lock", true},
    };
    for (const auto& [name, kept] : files) WriteBytes(location.folder / name, name);
    fs::create_directory(location.folder / ".log.ziz.5.0");           // a folder of that name
#ifndef _WIN32
    fs::create_symlink("log.ziz", location.folder / ".log.ziz.6.0");  // a link of that name
#endif

    ASSERT_EQ(OpenLogFolder(location).status, FolderStatus::Ours);
    for (const auto& [name, kept] : files) {
        EXPECT_EQ(fs::exists(location.folder / name), kept) << name;
        if (kept) {
            EXPECT_EQ(ReadBytes(location.folder / name), name);
        }
    }
    EXPECT_TRUE(fs::is_directory(location.folder / ".log.ziz.5.0"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(location.folder / ".log.ziz.6.0"));
#endif
}

TEST(LogFolder, ABrokenFolderIsNoSecondRun) {
    testing::Watchdog watchdog("a lock file that is no file", 20);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool startMessage;
    };
    const std::vector<Case> cases = {
        {"a file in the folder's place", [](const fs::path& f) { WriteBytes(f, "x"); }, true},
        {"a folder at the lock file's name",
         [](const fs::path& f) { fs::create_directories(f / LockFileName); }, false},
#ifndef _WIN32  // POSIX file kinds
        {"a FIFO at the lock file's name",
         [](const fs::path& f) {
             fs::create_directory(f);
             ::mkfifo((f / LockFileName).c_str(), 0644);
         },
         false},
        {"a link at the lock file's name",
         [](const fs::path& f) {
             fs::create_directory(f);
             fs::create_symlink("log.ziz", f / LockFileName);
         },
         false},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder root;
        const auto location = LogLocation::At(root.path() / "adif");
        c.make(location.folder);
        const FolderOutcome folder = OpenLogFolder(location);
        EXPECT_EQ(folder.status, FolderStatus::NotHeld);
        EXPECT_EQ(folder.lock.status(), LockStatus::Unavailable);
        EXPECT_EQ(folder.message.has_value(), c.startMessage);
        if (folder.message) {
            EXPECT_TRUE(folder.message->text.starts_with("Impossibile creare la cartella "));
        }
    }
}

}  // namespace
}  // namespace vadozoz
