// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "core/file_faults.h"
#include "export_day.h"
#include "on_small_disk.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kRecord = "<CALL:2>QX<EOR>\r\n";

// Every entry of a folder with its kind, bytes and times: "nothing created,
// changed or deleted" compares two of these.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(folder)) {
#ifdef _WIN32
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExW(entry.path().c_str(), GetFileExInfoStandard, &data);
        const auto time = [](FILETIME t) {
            return std::to_string((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
        };
        all[entry.path().filename().string()] = std::to_string(data.dwFileAttributes) + " " +
                                                time(data.ftLastWriteTime) + " " + std::to_string(data.nFileSizeLow) +
                                                " " + (entry.is_regular_file() ? ReadBytes(entry.path()) : "");
        continue;
#else
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        all[entry.path().filename().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) +
                                                "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                                                std::to_string(st.st_ctim.tv_nsec) + " " +
                                                (S_ISREG(st.st_mode) ? ReadBytes(entry.path()) : "");
#endif
    }
    return all;
}

#ifdef _WIN32
// This test program started again as the other run: it opens the folder
// named here, saves the text named next where there is one, writes its
// status to standard output and waits to be killed.
constexpr const char* kHoldFolder = "VADOZOZ_TEST_HOLD_LOG_FOLDER";
constexpr const char* kSaveText = "VADOZOZ_TEST_SAVE_TEXT";

// Before GoogleTest's main, so that the other run runs no tests.
const bool kIsOtherRun = [] {
    const char* folder = std::getenv(kHoldFolder);
    if (!folder) return false;
    static FolderOutcome held = OpenLogFolder(LogLocation::At(fs::u8path(folder)));
    const char* text = std::getenv(kSaveText);
    if (held.status == FolderStatus::Ours && text && *text && held.folder.Save(text).status != SaveStatus::Written) {
        ::ExitProcess(3);
    }
    const char status = static_cast<char>('0' + static_cast<int>(held.status));
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &status, 1, &written, nullptr);
    for (;;) ::Sleep(INFINITE);
}();

// Another process that opens the log folder as a run of the program does,
// saves `text` there when it is given and the folder is its own, and keeps
// the folder until it is killed.
class OtherRun {
public:
    explicit OtherRun(const LogLocation& location, const std::string& text = {}) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("CreatePipe");
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        const auto folder = location.folder.u8string();
        ::SetEnvironmentVariableA(kHoldFolder, reinterpret_cast<const char*>(folder.c_str()));
        ::SetEnvironmentVariableA(kSaveText, text.c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        std::wstring command = L"\"" + std::wstring(self) + L"\"";
        const bool started =
            ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process_);
        ::SetEnvironmentVariableA(kHoldFolder, nullptr);
        ::SetEnvironmentVariableA(kSaveText, nullptr);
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
// Another process that opens the log folder as a run of the program does,
// saves `text` there when it is given and the folder is its own, and keeps
// the folder until it is killed.
class OtherRun {
public:
    explicit OtherRun(const LogLocation& location, const std::string& text = {}) {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            FolderOutcome folder = OpenLogFolder(location);
            if (folder.status == FolderStatus::Ours && !text.empty() &&
                folder.folder.Save(text).status != SaveStatus::Written) {
                ::_exit(3);
            }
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
#ifdef _WIN32  // Windows has no flush of a folder: its file system journals names
    EXPECT_EQ(Snapshot(location.folder).size(), 1u);  // the lock file alone
#else
    // The new folder's name is flushed in its parent, then it is locked.
    EXPECT_EQ(fileio::StepsTaken(), (std::vector{fileio::Step::OpenFolder, fileio::Step::Fsync, fileio::Step::Lock}));
    EXPECT_TRUE(Snapshot(location.folder).empty());  // the folder itself is locked: no file is made
#endif
}

TEST(LogFolder, ClearsOnlyTheProgramsOwnLeftovers) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    fs::create_directory(location.folder);
    const std::map<std::string, bool> files{
        {".log.ziz.123.0", false},
        {".log.ziz.7.1001", false},
        {".log.ziz.backup", true},
        {".log.ziz.123.0.old", true},
        {".log.ziz.123", true},
        {".log.ziz.", true},
        {".log.ziz.x.0", true},
        {"log.ziz.123.0", true},
        {".log_05Dec2014.adi.1.0", true},
        {"log.ziz", true},
        {".vadozoz.lock", true},
        {"..vadozoz-export.9.0", false},
        {".vadozoz-export", false},
        {"log.ziz.altra-versione-1", true},
        {".log.ziz.9999999999999999999.0", false},  // no process id, on any system
    };
    for (const auto& [name, kept] : files) WriteBytes(location.folder / name, name);
    fs::create_directory(location.folder / ".log.ziz.5.0");  // a folder of that name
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

TEST(LogFolder, AFileInTheFoldersPlaceFailsEachSaveUntilTheFolderCanBeHeld) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    WriteBytes(location.folder, "not a folder");
    FolderOutcome opened = OpenLogFolder(location);
    EXPECT_EQ(opened.status, FolderStatus::NotHeld);  // the window opens
    ASSERT_TRUE(opened.message);
    EXPECT_TRUE(opened.message->text.starts_with("Impossibile creare la cartella " + location.shownFolder + ": "))
        << opened.message->text;
    const std::string cannotSave = "Impossibile salvare il log temporaneo " + location.TempLog().string() + ": ";
    SaveOutcome saved = opened.folder.Save(kRecord);
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_EQ(saved.message.text, cannotSave + fileio::Reason(std::make_error_code(std::errc::not_a_directory)));
    EXPECT_EQ(ReadBytes(location.folder), "not a folder");

    // Mended while the window is open, and taken meanwhile by another run:
    // the save never writes without the lock.
    fs::remove(location.folder);
    {
        OtherRun other(location, "<CALL:2>BB<EOR>\r\n");
        ASSERT_TRUE(other.holds());
        saved = opened.folder.Save(kRecord);
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_EQ(saved.message.text, cannotSave + "è già aperto in un'altra finestra di Vadozoz");
        EXPECT_EQ(ReadBytes(location.TempLog()), "<CALL:2>BB<EOR>\r\n\r\n");
    }
    // Free: the save takes the folder first, and holds it from then on.
    saved = opened.folder.Save(kRecord);
    EXPECT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
    EXPECT_TRUE(opened.folder.held());
    EXPECT_EQ(ReadBytes(location.TempLog()), kRecord + "\r\n");
    OtherRun next(location);
    EXPECT_FALSE(next.holds());
}

#ifdef _WIN32
TEST(LogFolder, NeitherTheHeldFolderNorItsLockFileCanBeMovedOrDeleted) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    const fs::path moved = root.path() / "adif.old";
    {
        FolderOutcome held = OpenLogFolder(location);
        ASSERT_EQ(held.status, FolderStatus::Ours);
        EXPECT_FALSE(::DeleteFileW((location.folder / kLockFileName).c_str()));
        EXPECT_FALSE(::MoveFileW(location.folder.c_str(), moved.c_str()));
        EXPECT_TRUE(fs::is_regular_file(location.folder / kLockFileName));
        EXPECT_FALSE(fs::exists(moved));
        // Its files are still made and removed as every save does.
        ASSERT_EQ(held.folder.Save(kRecord).status, SaveStatus::Written);
        EXPECT_EQ(held.folder.Export("", testing::kDay, testing::kMonths).status, ExportStatus::Exported);
    }
    EXPECT_TRUE(::MoveFileW(location.folder.c_str(), moved.c_str()));
}

TEST(LogFolder, ALockFileThatCannotBeOpenedEndsTheRun) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    fs::create_directories(location.folder / kLockFileName);  // a folder at its name
    const FolderOutcome folder = OpenLogFolder(location);
    EXPECT_EQ(folder.status, FolderStatus::NotLocked);
    ASSERT_TRUE(folder.message);
    EXPECT_TRUE(folder.message->text.starts_with("Impossibile riservare la cartella " + location.shownFolder +
                                                 " a questa finestra di Vadozoz: "))
        << folder.message->text;
}
#else
TEST(LogFolder, NothingAtTheOldLockFilesNameLetsASecondRunIn) {
    testing::Watchdog watchdog("something odd at the old lock file's name", 30);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path&) {}},
        {"a lock file of an earlier version", [](const fs::path& at) { WriteBytes(at, ""); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); }},
        {"a link", [](const fs::path& at) { fs::create_symlink("log.ziz", at); }},
        {"a link to nothing", [](const fs::path& at) { fs::create_symlink("gone", at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder root;
        const auto location = LogLocation::At(root.path() / "adif");
        fs::create_directory(location.folder);
        c.plant(location.folder / kLockFileName);
        const auto kind = fs::symlink_status(location.folder / kLockFileName).type();

        OtherRun first(location, "<CALL:6>AA1AAA<EOR>\r\n");
        ASSERT_TRUE(first.holds());
        EXPECT_EQ(fs::symlink_status(location.folder / kLockFileName).type(), kind);  // plays no part
        // Believing it stale, the user deletes whatever is at that name.
        fs::remove(location.folder / kLockFileName);

        const FolderOutcome second = OpenLogFolder(location);
        EXPECT_EQ(second.status, FolderStatus::OpenElsewhere);
        EXPECT_EQ(ReadBytes(location.TempLog()), "<CALL:6>AA1AAA<EOR>\r\n\r\n");
    }
}

TEST(LogFolder, LeftoversBesideALinkedLogsFileGoOnceTheirMakerHasEnded) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(location.folder);
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "real.log", kRecord + "\r\n");
    fs::create_symlink(elsewhere / "real.log", location.TempLog());
    // A process that has ended, and one that runs: this one.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = ".real.log." + std::to_string(ended) + ".0";
    const std::string running = ".real.log." + std::to_string(::getpid()) + ".0";
    for (const std::string& name : {gone, running, std::string(".real.log.backup"), std::string(".log.ziz.1.0")}) {
        WriteBytes(elsewhere / name, name);
    }

    ASSERT_EQ(OpenLogFolder(location).status, FolderStatus::Ours);
    EXPECT_FALSE(fs::exists(elsewhere / gone));
    EXPECT_TRUE(fs::exists(elsewhere / running));  // that folder is not held: it may be midway
    EXPECT_TRUE(fs::exists(elsewhere / ".real.log.backup"));
    EXPECT_TRUE(fs::exists(elsewhere / ".log.ziz.1.0"));  // no leftover of this link's saves
    EXPECT_EQ(ReadBytes(elsewhere / "real.log"), kRecord + "\r\n");
}

TEST(LogFolder, AMovedFolderKeepsItsRunsLogAndANewOneItsOwn) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    const fs::path moved = root.path() / "adif.old";
    FolderOutcome first = OpenLogFolder(location);
    ASSERT_EQ(first.status, FolderStatus::Ours);
    const std::string a1 = "<CALL:6>AA1AAA<EOR>\r\n";
    const std::string a2 = a1 + "<CALL:6>AA2AAA<EOR>\r\n";
    ASSERT_EQ(first.folder.Save(a1).status, SaveStatus::Written);

    fs::rename(location.folder, moved);
    // A second run finds no folder at the old name, makes one and saves there.
    OtherRun second(location, "<CALL:6>BB2BBB<EOR>\r\n");
    ASSERT_TRUE(second.holds());

    const SaveOutcome saved = first.folder.Save(a2);
    ASSERT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
    EXPECT_EQ(saved.notice, "La cartella " + location.shownFolder + " è stata spostata in " + moved.string() +
                                ": Vadozoz continua a salvare il log lì, in " + (moved / "log.ziz").string());
    EXPECT_EQ(saved.message.text, "Il log temporaneo è stato aggiornato in " + (moved / "log.ziz").string());
    EXPECT_EQ(ReadBytes(moved / "log.ziz"), a2 + "\r\n");
    EXPECT_EQ(ReadBytes(location.TempLog()), "<CALL:6>BB2BBB<EOR>\r\n\r\n");  // the second run's, untouched
    EXPECT_EQ(first.folder.location().folder, moved);

    // Said once; the export too goes where the log is.
    EXPECT_EQ(first.folder.Save(a2).notice, "");
    const ExportOutcome exported = first.folder.Export(a2, testing::kDay, testing::kMonths);
    ASSERT_EQ(exported.status, ExportStatus::Exported) << exported.message.text;
    EXPECT_EQ(exported.file, moved / "log_05Dec2014.adi");
    EXPECT_EQ(ReadBytes(exported.file), a2 + "\r\n");
    EXPECT_FALSE(fs::exists(location.folder / "log_05Dec2014.adi"));
}

TEST(LogFolder, AFolderThatCannotBeLockedSaysWhyAndMayGoOnWithoutTheLock) {
    const std::string noLocks =
        "il file system della cartella non permette di bloccarla (succede con alcune "
        "cartelle di rete e con alcuni file system in FUSE)";
    const std::pair<std::errc, std::string> cases[] = {
        {std::errc::no_lock_available, noLocks},    // NFS without its lock service
        {std::errc::bad_file_descriptor, noLocks},  // a lock emulated for files open to write
        {std::errc::operation_not_supported, noLocks},
        {std::errc::io_error, "il sistema non concede il blocco della cartella"},
    };
    for (const auto& [errc, why] : cases) {
        const std::error_code error = std::make_error_code(errc);
        SCOPED_TRACE(error.message());
        testing::TempFolder root;
        const auto location = LogLocation::At(root.path() / "adif");
        fileio::FailStep(fileio::Step::Lock, 1, error);
        FolderOutcome opened = OpenLogFolder(location);
        fileio::ClearStepFaults();
        ASSERT_EQ(opened.status, FolderStatus::NotLocked);
        ASSERT_TRUE(opened.message);
        EXPECT_EQ(opened.message->text, "Impossibile riservare la cartella " + location.shownFolder +
                                            " a questa finestra di Vadozoz: " + why + " (" + error.message() + ")");

        // Going on: saves reach the folder by its path, and another
        // writer's version is still kept.
        opened.folder.GoOnWithoutLock();
        ASSERT_EQ(opened.folder.Save(kRecord).status, SaveStatus::Written);
        std::ofstream(location.TempLog(), std::ios::binary | std::ios::app) << "<CALL:2>QZ<EOR>\r\n";
        const SaveOutcome saved = opened.folder.Save(kRecord + kRecord);
        ASSERT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
        EXPECT_NE(saved.notice, "");
        EXPECT_EQ(ReadBytes(location.folder / "log.ziz.altra-versione-1"), kRecord + "\r\n<CALL:2>QZ<EOR>\r\n");
    }
}

TEST(LogFolder, AFolderCoveredByAMountIsToldOnce) {
    // Runs on a disk of its own, in a process of its own: only there may a
    // test mount anything.
    const auto disk = testing::OnSmallDisk("1m");
    if (!disk) return;
    const auto location = LogLocation::At(*disk / "adif");
    FolderOutcome held = OpenLogFolder(location);
    ASSERT_EQ(held.status, FolderStatus::Ours);
    ASSERT_EQ(held.folder.Save(kRecord).status, SaveStatus::Written);
    ASSERT_EQ(::mount("tmpfs", location.folder.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    for (int quiet = 0; quiet < 3; ++quiet) {
        EXPECT_EQ(held.folder.Save(kRecord + kRecord, Telling::Later).notice, "");
    }
    const SaveOutcome saved = held.folder.Save(kRecord + kRecord + kRecord);
    ::umount(location.folder.c_str());
    EXPECT_EQ(saved.notice, "La cartella " + location.shownFolder +
                                " è stata coperta da un'altra cartella montata al suo posto: Vadozoz continua a "
                                "salvare il log in essa, dove si trova ora");
    EXPECT_EQ(ReadBytes(location.TempLog()), kRecord + kRecord + kRecord + "\r\n");
}

TEST(LogFolder, ADeletedFolderFailsEachSaveSayingSoAndIsNotMadeAgain) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    FolderOutcome held = OpenLogFolder(location);
    ASSERT_EQ(held.status, FolderStatus::Ours);
    ASSERT_EQ(held.folder.Save(kRecord).status, SaveStatus::Written);
    fs::remove_all(location.folder);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SaveOutcome saved = held.folder.Save(kRecord + kRecord);
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_EQ(saved.message.text, "Impossibile salvare il log temporaneo " + location.TempLog().string() +
                                          ": la cartella " + location.shownFolder +
                                          " è stata eliminata mentre Vadozoz era aperto, e il log non ha più dove "
                                          "essere salvato. Copiare il log dalla finestra prima di chiudere");
        EXPECT_EQ(held.folder.Export(kRecord, testing::kDay, testing::kMonths).status, ExportStatus::SaveFailed);
        EXPECT_FALSE(fs::exists(location.folder));
    }
}
#endif

}  // namespace
}  // namespace vadozoz
