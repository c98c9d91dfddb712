// SPDX-License-Identifier: GPL-3.0-or-later
// The log folder as real desktops leave it: FIFOs, sockets and devices at a
// log's name, linked logs, private and read-only logs, folders the user may
// not read or write.

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "core/adif_export.h"
#include "core/log_folder.h"
#include "core/temp_log.h"
#include "export_day.h"
#include "on_small_disk.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::kDay;
using testing::kMonths;
using testing::ReadBytes;
using testing::WriteBytes;

// One record; a save or an export is expected to write it followed by one more "\r\n", so file
// bytes are checked against kLog + "\r\n", and a load of such a file gives kLog back.
const std::string kLog = "<CALL:2>QX<EOR>\r\n";

// lstat describes a link itself, not what it points at; when lstat fails, st stays zero-filled, so
// its file-type bits read as 0.
struct stat Stat(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Each test gets a fresh temporary root holding the "adif" log folder and a sibling "elsewhere"
// folder for link targets; members are built in declaration order, so root exists before the two
// paths are made from it.
class OddFiles : public ::testing::Test {
protected:
    testing::TempFolder root;
    LogLocation location = LogLocation::At(root.path() / "adif");
    fs::path elsewhere = root.path() / "elsewhere";

    void SetUp() override {
        fs::create_directory(location.folder);
        fs::create_directory(elsewhere);
    }
    // The fixed day and months from export_day.h make export names predictable, such as
    // log_05Dec2014.adi in the tests below.
    ExportOutcome Export(std::string_view text) { return ExportAdif(location, text, kDay, kMonths); }
    fs::path In(const std::string& name) const { return location.folder / name; }
};

// bind leaves a socket file at path, and that file stays after the descriptor is closed; strncpy
// copies at most one byte less than sun_path, and the zeroed address keeps the last byte as the
// terminator.
bool MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}

TEST_F(OddFiles, WhatIsNoFileAtLogZizIsNeverOpenedAndASaveReplacesIt) {
    testing::Watchdog watchdog("a FIFO, socket or device at log.ziz", 30);
    struct Case {
        const char* what;
        // Builds the odd entry at the log's path, using the second folder for a link's target, and
        // returns false where the system refuses, such as mknod without root, so that case is
        // skipped.
        std::function<bool(const fs::path& logZiz, const fs::path& elsewhere)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0644) == 0; }},
        {"a socket", [](const fs::path& at, const fs::path&) { return MakeSocket(at); }},
        {"a device (root only)",
         [](const fs::path& at, const fs::path&) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a link to a FIFO",
         [](const fs::path& at, const fs::path& other) {
             // create_symlink reports failure by throwing, so the comma expression yields true
             // once it returns; the link is made only if mkfifo succeeded.
             return ::mkfifo((other / "fifo").c_str(), 0644) == 0 && (fs::create_symlink(other / "fifo", at), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no log.ziz and an empty elsewhere, since the previous case's save
        // left a regular file at log.ziz.
        fs::remove_all(location.TempLog());
        fs::remove_all(elsewhere);
        fs::create_directory(elsewhere);
        if (!c.make(location.TempLog(), elsewhere)) {
            std::cout << "skipped " << c.what << ": " << std::strerror(errno) << "\n";
            continue;
        }
        // Taken with lstat, so in the link case this is the link's own type, and the check after
        // the load and export shows the link itself was left alone.
        const auto kind = Stat(location.TempLog()).st_mode & S_IFMT;

        EXPECT_EQ(LoadTempLog(location).status, LoadStatus::NoTempLog);
        EXPECT_EQ(Export("").status, ExportStatus::NoTempLog);
        EXPECT_EQ(Stat(location.TempLog()).st_mode & S_IFMT, kind);

        // The save replaces the odd entry with a regular file rather than writing through it;
        // symlink_status shows a regular file even where a link was.
        ASSERT_EQ(SaveTempLog(location, kLog).status, SaveStatus::Written);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(location.TempLog())));
        EXPECT_EQ(ReadBytes(location.TempLog()), kLog + "\r\n");
        // Only the link case made this FIFO; it must still be a FIFO after the link was replaced.
        if (fs::exists(fs::symlink_status(elsewhere / "fifo"))) {
            EXPECT_EQ(fs::status(elsewhere / "fifo").type(), fs::file_type::fifo);  // only the link went
        }
    }
}

// A FIFO holding the day's export name counts as a taken name: the export moves on to the _2 name
// and leaves the FIFO in place.
TEST_F(OddFiles, AFifoAtAnExportNameIsPassedOver) {
    testing::Watchdog watchdog("a FIFO at an export name", 30);
    ASSERT_EQ(::mkfifo(In("log_05Dec2014.adi").c_str(), 0644), 0);
    const auto outcome = Export(kLog);
    ASSERT_EQ(outcome.status, ExportStatus::Exported) << outcome.message.text;
    EXPECT_EQ(outcome.file, In("log_05Dec2014_2.adi"));
    EXPECT_EQ(fs::status(In("log_05Dec2014.adi")).type(), fs::file_type::fifo);
}

TEST_F(OddFiles, ALinkedLogIsSavedInItsOwnFolderAndExportedAsAFileOfItsOwn) {
    // The linked file on a file system of its own: a new file made beside
    // the link could not be renamed over it.
    const auto disk = testing::OnSmallDisk("256k");
    // OnSmallDisk reruns this test alone on a small disk and returns nullopt in the outer run once
    // the inner result is passed on, so only the inner run goes past here.
    if (!disk) return;
    const fs::path real = *disk / "real.log";
    WriteBytes(real, "<CALL:2>Q0<EOR>\r\n\r\n");
    ::chmod(real.c_str(), 0600);
    // A relative link text, so the check after the save shows the link kept exactly the text it
    // had.
    const fs::path linkText = fs::relative(real, location.folder);
    fs::create_symlink(linkText, location.TempLog());

    // The load reads through the link and drops one of the two trailing "\r\n".
    ASSERT_EQ(LoadTempLog(location).text, "<CALL:2>Q0<EOR>\r\n");
    const auto saved = SaveTempLog(location, kLog);
    ASSERT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
    EXPECT_EQ(fs::read_symlink(location.TempLog()), linkText);
    EXPECT_EQ(ReadBytes(real), kLog + "\r\n");
    EXPECT_EQ(Stat(real).st_mode & 0777, 0600u);
    // Exactly one entry in each folder: the link in the log folder and real.log beside it, so the
    // save left no temporary file in either.
    for (const fs::path& folder : {location.folder, real.parent_path()}) {
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << folder;
    }

    const auto exported = Export(kLog);
    ASSERT_EQ(exported.status, ExportStatus::Exported) << exported.message.text;
    EXPECT_FALSE(fs::exists(fs::symlink_status(location.TempLog())));
    // The export removes only the link; the file it pointed at keeps the saved bytes.
    EXPECT_EQ(ReadBytes(real), kLog + "\r\n");  // the link went, not its file
    EXPECT_EQ(Stat(exported.file).st_mode & (S_IFMT | 0777), S_IFREG | 0600u);
    // One link, the target's 0600 mode and bytes that stay the same after real changes show the
    // export is a copy of its own, not a second name for real.log.
    EXPECT_EQ(Stat(exported.file).st_nlink, 1u);
    WriteBytes(real, "changed later");
    EXPECT_EQ(ReadBytes(exported.file), kLog + "\r\n");
}

TEST_F(OddFiles, APrivateLogStaysPrivateAndKeepsItsOwner) {
    WriteBytes(location.TempLog(), "older\r\n");
    ::chmod(location.TempLog().c_str(), 0600);
    const bool root = ::geteuid() == 0;
    // chown needs root, so the owner and group are changed and checked only then; the ids have no
    // meaning beyond differing from the runner's.
    if (root) {
        ASSERT_EQ(::chown(location.TempLog().c_str(), 4321, 4322), 0);
    }

    ASSERT_EQ(SaveTempLog(location, kLog).status, SaveStatus::Written);
    const struct stat saved = Stat(location.TempLog());
    EXPECT_EQ(saved.st_mode & 0777, 0600u);
    if (root) {
        EXPECT_EQ(saved.st_uid, 4321u);
        EXPECT_EQ(saved.st_gid, 4322u);
    }
    const auto exported = Export(kLog);
    ASSERT_EQ(exported.status, ExportStatus::Exported);
    EXPECT_EQ(Stat(exported.file).st_mode & 0777, 0600u);
}

// A 0444 log: saves and exports fail with EACCES, both for new records and for the very text on
// disk, so no save is skipped as unchanged.
TEST_F(OddFiles, AReadOnlyLogIsNeverReplaced) {
    WriteBytes(location.TempLog(), kLog + "\r\n");
    ::chmod(location.TempLog().c_str(), 0444);
    const struct stat before = Stat(location.TempLog());
    // Built with strerror(EACCES), so it matches the platform's wording of the error.
    const std::string refused =
        "Impossibile salvare il log temporaneo " + location.TempLog().string() + ": " + std::strerror(EACCES);

    EXPECT_EQ(LoadTempLog(location).text, kLog);
    for (const std::string& text : {kLog + kLog, kLog}) {  // new records, and the same log again
        const auto saved = SaveTempLog(location, text);
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_EQ(saved.message.text, refused);
        const auto exported = Export(text);
        EXPECT_EQ(exported.status, ExportStatus::SaveFailed);
        EXPECT_EQ(exported.message.text, refused);
    }
    const struct stat after = Stat(location.TempLog());
    // An unchanged inode shows the file was not replaced by a new one under the same name, and the
    // single folder entry shows no temporary file was left.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadBytes(location.TempLog()), kLog + "\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(location.folder), fs::directory_iterator()), 1);
}

// Runs `body` in a child process as a user without privileges ("nobody"
// where this runs as root), so that permission bits count. Returns what the
// body returned, or "SKIP: why".
std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "SKIP: pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string result;
        // Supplementary groups and the group id are dropped before the user id, because once the
        // user id is no longer root the process may not change its groups. A run that is not root
        // calls the body as it is.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            result = std::string("SKIP: cannot become nobody: ") + std::strerror(errno);
        } else {
            result = body();
        }
        // _exit skips exit handlers and the test framework's teardown in the child; if the write
        // fails, the parent reads what arrived, possibly nothing.
        if (::write(out[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[512];
    // Reads until end of file, which comes when the child exits and its end of the pipe closes.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

// Turns each status into a short word so a child's sequence of outcomes can be compared as one
// string; "?" is reached only for a value outside the four cases.
std::string Told(ExportStatus status) {
    switch (status) {
        case ExportStatus::SaveFailed:
            return "save failed";
        case ExportStatus::NoTempLog:
            return "nothing to export";
        case ExportStatus::Exported:
            return "exported";
        case ExportStatus::Failed:
            return "failed";
    }
    return "?";
}

// Folder mode 0333, owned by nobody: it can be written and entered but not listed, so opening it
// to lock fails with EACCES, and the open reports NotLocked with that reason.
TEST_F(OddFiles, AFolderTheUserCannotReadEndsTheRunAtStartAndOnceHeldExportsOnce) {
    ::chmod(root.path().c_str(), 0755);
    ::chown(location.folder.c_str(), 65534, 65534);
    ::chmod(location.folder.c_str(), 0333);  // write and enter, but not list: no descriptor to lock
    const std::string result = AsUnprivilegedUser([&] {
        FolderOutcome refused = OpenLogFolder(location);
        std::string told = refused.status == FolderStatus::NotLocked ? "not locked" : "opened";
        told += ", " + (refused.message ? refused.message->text : "no message");
        // A folder made unreadable while the program runs is held already.
        ::chmod(location.folder.c_str(), 0755);
        // Opened while readable, then made 0333 again: the held folder must still save and export.
        FolderOutcome held = OpenLogFolder(location);
        ::chmod(location.folder.c_str(), 0333);
        told += held.status == FolderStatus::Ours ? ", held" : ", not held";
        told += held.folder.Save(kLog).status == SaveStatus::Written ? ", saved" : ", not saved";
        // Three clicks on "Genera Log", the window emptied after an export.
        std::string text = kLog;
        for (int click = 0; click < 3; ++click) {
            const auto outcome = held.folder.Export(text, kDay, kMonths);
            told += ", " + Told(outcome.status);
            // Clearing the text as the window does after an export, together with log.ziz having
            // been removed by it, makes the next two clicks report nothing to export instead of
            // writing a _2 file.
            if (outcome.status == ExportStatus::Exported) text.clear();
        }
        return told;
    });
    if (result.starts_with("SKIP")) GTEST_SKIP() << result;
    EXPECT_EQ(result, "not locked, Impossibile riservare la cartella " + location.shownFolder +
                          " a questa finestra di Vadozoz: la cartella non si può aprire in lettura, e senza aprirla "
                          "non si può bloccare (" +
                          std::strerror(EACCES) + "), held, saved, exported, nothing to export, nothing to export");
    EXPECT_EQ(ReadBytes(In("log_05Dec2014.adi")), kLog + "\r\n");
    EXPECT_FALSE(fs::exists(In("log_05Dec2014_2.adi")));
    EXPECT_FALSE(fs::exists(location.TempLog()));
}

// A 0555 folder: it is held with no message and loads, but the save fails on log.ziz and the
// export fails on the export's name, both with EACCES, and the folder still holds only log.ziz.
TEST_F(OddFiles, AFolderTheUserCannotWriteIsHeldAndSavesSayWhy) {
    ::chmod(root.path().c_str(), 0755);
    WriteBytes(location.TempLog(), kLog + "\r\n");
    ::chmod(location.TempLog().c_str(), 0644);
    ::chmod(location.folder.c_str(), 0555);
    const std::string result = AsUnprivilegedUser([&] {
        FolderOutcome folder = OpenLogFolder(location);
        std::string told = folder.status == FolderStatus::Ours && !folder.message ? "held" : "not held";
        told += ", " + folder.folder.Load().text;
        told += ", " + folder.folder.Save(kLog + kLog).message.text;
        // The log as saved already: the export itself is refused.
        told += ", " + folder.folder.Export(kLog, kDay, kMonths).message.text;
        return told;
    });
    if (result.starts_with("SKIP")) GTEST_SKIP() << result;
    EXPECT_EQ(result, "held, " + kLog + ", Impossibile salvare il log temporaneo " + location.TempLog().string() +
                          ": " + std::strerror(EACCES) + ", Impossibile generare il log ADIF " +
                          In("log_05Dec2014.adi").string() + ": " + std::strerror(EACCES));
    EXPECT_EQ(std::distance(fs::directory_iterator(location.folder), fs::directory_iterator()), 1);
}

TEST_F(OddFiles, ALogTheUserCannotReachIsToldAtStartNeverTakenForNone) {
    // The log is there, but the folder or the file cannot be read: the
    // window must not open empty, and no later save may take the log the
    // run never read for another program's.
    struct Case {
        const char* what;
        fs::perms folder, log;
    };
    const Case cases[] = {
        {"a folder nobody may enter", fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
        {"a log nobody may read", fs::perms::all, fs::perms::none},
    };
    ::chmod(root.path().c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is opened up first so the log can be written again, then the log's mode is
        // set before the folder's, because a folder with no search permission keeps an
        // unprivileged user from reaching its entries.
        fs::permissions(location.folder, fs::perms::all);
        WriteBytes(location.TempLog(), kLog + "\r\n");
        fs::permissions(location.TempLog(), c.log);
        fs::permissions(location.folder, c.folder);
        const std::string result = AsUnprivilegedUser([&] {
            FolderOutcome opened = OpenLogFolder(location);
            return opened.folder.Load().message.text;
        });
        // Restored before the skip and the checks, so the next case can write into the folder and
        // the fixture can remove it.
        fs::permissions(location.folder, fs::perms::all);
        if (result.starts_with("SKIP")) GTEST_SKIP() << result;
        // A read error, not NoTempLog, so the window never opens empty over a log that exists.
        EXPECT_EQ(result, "Impossibile leggere il log temporaneo " + location.TempLog().string() + ": " +
                              std::strerror(EACCES));
        EXPECT_EQ(ReadBytes(location.TempLog()), kLog + "\r\n");
    }
}

TEST_F(OddFiles, ALinkToNothingIsToldAndSavedThroughNeverReplaced) {
    struct Case {
        const char* what;
        fs::path target;   // where the link points, from the log folder
        bool folderThere;  // the target's folder exists
    };
    const Case cases[] = {
        {"a link to a file not made yet", elsewhere / "real.log", true},
        {"a relative link broken by a move", "../moved/real.log", false},
        {"a link to an unplugged stick", root.path() / "media" / "stick" / "log.ziz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(location.TempLog());
        fs::create_symlink(c.target, location.TempLog());
        // For example "../moved/real.log" becomes <root>/moved/real.log; an absolute target
        // replaces the folder part, as / does with an absolute right side.
        const fs::path real = (location.folder / c.target).lexically_normal();
        FolderOutcome opened = OpenLogFolder(location);
        ASSERT_EQ(opened.status, FolderStatus::Ours);
        const LoadOutcome loaded = opened.folder.Load();
        EXPECT_EQ(loaded.status, LoadStatus::NoTempLog);
        EXPECT_TRUE(loaded.message.text.starts_with("Il log temporaneo " + location.TempLog().string() +
                                                    " è un collegamento a " + real.string() + ", che non esiste."))
            << loaded.message.text;

        const SaveOutcome saved = opened.folder.Save(kLog);
        // The save writes through the link when the target's folder exists; otherwise it fails
        // naming the missing folder and creates nothing, and in both cases the link keeps its
        // target.
        EXPECT_EQ(saved.status, c.folderThere ? SaveStatus::Written : SaveStatus::Failed) << saved.message.text;
        EXPECT_TRUE(fs::is_symlink(location.TempLog()));
        EXPECT_EQ(fs::read_symlink(location.TempLog()), c.target);
        if (c.folderThere) {
            EXPECT_EQ(ReadBytes(real), kLog + "\r\n");
        } else {
            EXPECT_NE(saved.message.text.find("la cartella " + real.parent_path().string() + " non esiste"),
                      std::string::npos)
                << saved.message.text;
            EXPECT_FALSE(fs::exists(real.parent_path()));
        }
        // Removes the file the first case wrote, so elsewhere is empty again for the next case.
        fs::remove_all(elsewhere / "real.log");
    }
}

TEST_F(OddFiles, ALockFileOfAnotherUserLetsNoSecondRunIn) {
    // Earlier versions locked a file in the folder; one the user may not
    // read was taken for no lock at all, and both runs wrote one log.
    ::chmod(root.path().c_str(), 0755);
    ::chown(location.folder.c_str(), 65534, 65534);
    // The lock file belongs to the runner with mode 0600 inside a folder owned by nobody, so the
    // unprivileged runs below can neither read nor write it.
    WriteBytes(In(std::string(kLockFileName)), "");
    ::chmod(In(std::string(kLockFileName)).c_str(), 0600);
    const std::string result = AsUnprivilegedUser([&] {
        int ready[2];
        if (::pipe(ready) != 0) return std::string("pipe");
        const pid_t first = ::fork();
        if (first == 0) {
            FolderOutcome held = OpenLogFolder(location);
            const char told =
                held.status == FolderStatus::Ours && held.folder.Save(kLog).status == SaveStatus::Written ? 'y' : 'n';
            if (::write(ready[1], &told, 1) != 1) ::_exit(2);
            // Pausing forever keeps this process, and the lock it took, alive until the SIGKILL
            // below; it never returns into the code that follows.
            for (;;) ::pause();
        }
        char told = '?';
        // Blocks until the first process has opened and saved, so the second open comes only once
        // the folder is held; if the read fails, told stays '?'.
        if (::read(ready[0], &told, 1) != 1) told = '?';
        const FolderOutcome second = OpenLogFolder(location);
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
        return std::string(1, told) + (second.status == FolderStatus::OpenElsewhere ? ", turned away" : ", opened");
    });
    if (result.starts_with("SKIP")) GTEST_SKIP() << result;
    EXPECT_EQ(result, "y, turned away");
    // One save's bytes only: the turned-away run wrote nothing.
    EXPECT_EQ(ReadBytes(location.TempLog()), kLog + "\r\n");
}

}  // namespace
}  // namespace vadozoz
