// SPDX-License-Identifier: GPL-3.0-or-later
// Another program writes log.ziz while the window is open (an editor, a
// script, a sync tool bringing a newer copy): its version is kept under a
// name of its own before a save replaces it, and the save says where.

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

#include "core/file_faults.h"
#include "core/log_folder.h"
#include "export_day.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kOurs = "<CALL:6>AA1AAA<EOR>\r\n";
const std::string kMore = kOurs + "<CALL:6>AA2AAA<EOR>\r\n";
const std::string kTheirs = "<CALL:6>BB2BBB<EOR>\r\n";

// A new file given the name at once, as editors and sync tools save.
void Replace(const fs::path& path, const std::string& bytes) {
    const fs::path fresh = path.parent_path() / "fresh.tmp";
    WriteBytes(fresh, bytes);
#ifdef _WIN32
    ::MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
#else
    fs::rename(fresh, path);
#endif
}

void Append(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

class OtherWriter : public ::testing::Test {
protected:
    testing::TempFolder root;
    LogLocation location = LogLocation::At(root.path() / "adif");
    FolderOutcome opened = OpenLogFolder(location);
    LogFolder& folder = opened.folder;

    // Starts again on a new folder, as a new run of the program.
    void Restart() {
        folder = LogFolder(location);  // the old run's lock goes first
        fs::remove_all(location.folder);
        opened = OpenLogFolder(location);
        ASSERT_EQ(opened.status, FolderStatus::Ours);
    }
    fs::path Aside(int n) const { return location.folder / ("log.ziz.altra-versione-" + std::to_string(n)); }
    std::string Notice(const fs::path& of, const fs::path& aside) const {
        return "Un altro programma aveva scritto " + of.string() + ": quella versione è conservata in " +
               aside.string();
    }
    // The files of the folder, but for the lock file Windows keeps there.
    std::size_t Entries() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(location.folder)) n += e.path().filename() != LockFileName;
        return n;
    }
};

TEST_F(OtherWriter, ItsVersionIsKeptAndOnlyThen) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& log)> change;
        std::string kept;  // what the other version held; empty: nothing to keep
    };
    const std::vector<Case> cases = {
        {"a record appended in place", [](const fs::path& log) { Append(log, kTheirs); }, kOurs + "\r\n" + kTheirs},
        {"replaced by a newer copy", [](const fs::path& log) { Replace(log, kTheirs); }, kTheirs},
        {"emptied in place", [](const fs::path& log) { WriteBytes(log, ""); }, ""},  // nothing to keep
        {"replaced by the very same bytes", [](const fs::path& log) { Replace(log, kOurs + "\r\n"); }, ""},
        {"only touched",
         [](const fs::path& log) { fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(10)); },
         ""},
        {"deleted", [](const fs::path& log) { fs::remove(log); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
        c.change(location.TempLog());

        const SaveOutcome saved = folder.Save(kMore);
        ASSERT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
        EXPECT_EQ(ReadBytes(location.TempLog()), kMore + "\r\n");
        if (c.kept.empty()) {
            EXPECT_EQ(saved.notice, "");
            EXPECT_EQ(Entries(), 1u);
        } else {
            EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(1)));
            EXPECT_EQ(ReadBytes(Aside(1)), c.kept);
            EXPECT_EQ(Entries(), 2u);
        }
        // Said once: the next save finds its own version.
        EXPECT_EQ(folder.Save(kMore + kOurs).notice, "");
    }
}

TEST_F(OtherWriter, ALogMadeWhereThereWasNoneIsAnotherVersion) {
    // At start, and after an export took log.ziz away.
    for (const bool afterExport : {false, true}) {
        SCOPED_TRACE(afterExport ? "after an export" : "at start");
        Restart();
        EXPECT_EQ(folder.Load().status, LoadStatus::NoTempLog);
        if (afterExport) {
            ASSERT_EQ(folder.Export(kOurs, testing::kDay, testing::kMonths).status, ExportStatus::Exported);
        }
        WriteBytes(location.TempLog(), kTheirs);
        const SaveOutcome saved = folder.Save(kMore);
        ASSERT_EQ(saved.status, SaveStatus::Written);
        EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(1)));
        EXPECT_EQ(ReadBytes(Aside(1)), kTheirs);
        EXPECT_EQ(ReadBytes(location.TempLog()), kMore + "\r\n");
    }
}

TEST_F(OtherWriter, WholeSecondTimesAreCheckedByTheBytes) {
    // Where the file system keeps whole seconds, a change of the same size
    // within the second leaves size and time as they were.
    WriteBytes(location.TempLog(), kOurs + "\r\n");
    const auto second = std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(location.TempLog()));
    fs::last_write_time(location.TempLog(), second);
    ASSERT_EQ(folder.Load().status, LoadStatus::Loaded);
    std::string same = kTheirs + "\r\n";
    ASSERT_EQ(same.size(), kOurs.size() + 2);
    WriteBytes(location.TempLog(), same);  // in place: the same file
    fs::last_write_time(location.TempLog(), second);

    const SaveOutcome saved = folder.Save(kMore);
    EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(1)));
    EXPECT_EQ(ReadBytes(Aside(1)), same);
}

TEST_F(OtherWriter, TakenNamesAreNeverOverwritten) {
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    WriteBytes(Aside(1), "the user's own file");
    fs::create_directory(Aside(2));
    Append(location.TempLog(), kTheirs);
    const SaveOutcome saved = folder.Save(kMore);
    EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(3)));
    EXPECT_EQ(ReadBytes(Aside(1)), "the user's own file");
    EXPECT_TRUE(fs::is_directory(Aside(2)));
    EXPECT_EQ(ReadBytes(Aside(3)), kOurs + "\r\n" + kTheirs);
}

TEST_F(OtherWriter, TheQuietSaveTellsTheNextSaveWithABox) {
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    Append(location.TempLog(), kTheirs);
    SaveOutcome saved = folder.Save(kMore, Telling::Later);
    EXPECT_EQ(saved.status, SaveStatus::Written);
    EXPECT_EQ(saved.notice, "");
    EXPECT_EQ(ReadBytes(Aside(1)), kOurs + "\r\n" + kTheirs);
    EXPECT_EQ(folder.Save(kMore, Telling::Later).notice, "");
    // Even a save with nothing to write, such as "Esci" with the box emptied.
    saved = folder.Save("");
    EXPECT_EQ(saved.status, SaveStatus::NothingToSave);
    EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(1)));
    EXPECT_EQ(folder.Save(kMore).notice, "");
}

TEST_F(OtherWriter, NothingIsReplacedThatCouldNotBeKept) {
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    Append(location.TempLog(), kTheirs);
    const std::string theirs = ReadBytes(location.TempLog());

    // No second name can be given: the save fails and replaces nothing.
    fileio::FailStep(fileio::Step::Link, 1, std::make_error_code(std::errc::io_error));
    SaveOutcome saved = folder.Save(kMore);
    fileio::ClearStepFaults();
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_EQ(saved.message.text, "Impossibile salvare il log temporaneo " + location.TempLog().string() +
                                      ": un altro programma lo aveva cambiato, e non è stato possibile "
                                      "conservarne la versione: " +
                                      fileio::Reason(std::make_error_code(std::errc::io_error)));
    EXPECT_EQ(ReadBytes(location.TempLog()), theirs);
    EXPECT_EQ(Entries(), 1u);

    // The save itself fails after the name was given: log.ziz still holds
    // that version, so the second name goes again, and nothing is told.
    fileio::FailStep(fileio::Step::Rename, 1, std::make_error_code(std::errc::io_error));
    saved = folder.Save(kMore);
    fileio::ClearStepFaults();
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_EQ(saved.notice, "");
    EXPECT_EQ(ReadBytes(location.TempLog()), theirs);
    EXPECT_EQ(Entries(), 1u);

    // Free again: kept and saved.
    saved = folder.Save(kMore);
    EXPECT_EQ(saved.status, SaveStatus::Written);
    EXPECT_EQ(ReadBytes(Aside(1)), theirs);
}

#ifndef _WIN32  // the Windows build makes no symbolic links
TEST_F(OtherWriter, ALinkedLogsOtherVersionStaysBesideItsFile) {
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directory(elsewhere);
    WriteBytes(elsewhere / "real.log", kOurs + "\r\n");
    fs::create_symlink(elsewhere / "real.log", location.TempLog());
    ASSERT_EQ(folder.Load().status, LoadStatus::Loaded);
    Append(elsewhere / "real.log", kTheirs);

    const SaveOutcome saved = folder.Save(kMore);
    EXPECT_EQ(saved.notice, Notice(elsewhere / "real.log", elsewhere / "real.log.altra-versione-1"));
    EXPECT_EQ(ReadBytes(elsewhere / "real.log.altra-versione-1"), kOurs + "\r\n" + kTheirs);
    EXPECT_EQ(ReadBytes(elsewhere / "real.log"), kMore + "\r\n");
    EXPECT_TRUE(fs::is_symlink(location.TempLog()));
}
#endif

}  // namespace
}  // namespace vadozoz
