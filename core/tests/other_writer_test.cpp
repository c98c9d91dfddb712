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
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "core/file_faults.h"
#include "core/log_folder.h"
#include "core/temporary_name.h"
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
    // The files of the folder, but for the lock file Windows keeps there and
    // the program's own last version, which the next save deletes.
    std::size_t Entries() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(location.folder)) {
            n += e.path().filename() != kLockFileName && !fileio::SwapOwner(e.path().filename(), "log.ziz");
        }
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

TEST_F(OtherWriter, ManyQuietSavesTellOnceInABoxThatFits) {
    // Another program writes before each of 45 quiet saves; the box of the
    // next "Salva" names the first few kept versions and how many more.
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    std::string text = kOurs;
    for (int n = 0; n < 45; ++n) {
        Append(location.TempLog(), kTheirs);
        text += kOurs;
        ASSERT_EQ(folder.Save(text, Telling::Later).notice, "");
        ASSERT_EQ(folder.Save(text, Telling::Later).notice, "");  // nothing new: nothing added
    }
    const std::string notice = folder.Save(text + kOurs).notice;
    std::string expected;
    for (int n = 1; n <= 5; ++n) expected += Notice(location.TempLog(), Aside(n)) + "\r\n";
    EXPECT_EQ(notice, expected + "E altri 40 avvisi.");
    EXPECT_EQ(folder.Save(text + kOurs + kOurs).notice, "");
}

TEST_F(OtherWriter, NothingIsReplacedThatCouldNotBeKept) {
    // Where names cannot be swapped, the other version is copied aside
    // before the rename: a failed copy or a failed rename leaves log.ziz
    // with that version, and no copy of it.
    struct Case {
        const char* what;
        fileio::Step step;
        int nth;
        bool kept;  // the failure is the keeping's own
    };
    const Case cases[] = {
        {"the copy cannot be flushed", fileio::Step::Fsync, 2, true},
        {"the copy cannot take its name", fileio::Step::Rename, 1, true},
        {"the new log cannot take its name", fileio::Step::Rename, 2, false},
    };
    const auto io = std::make_error_code(std::errc::io_error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
        Append(location.TempLog(), kTheirs);
        const std::string theirs = ReadBytes(location.TempLog());

        fileio::FailStep(c.step, c.nth, io);
        fileio::RefuseSwaps();
        SaveOutcome saved = folder.Save(kMore);
        fileio::ClearStepFaults();
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_EQ(saved.message.text, "Impossibile salvare il log temporaneo " + location.TempLog().string() + ": " +
                                          (c.kept ? "un altro programma lo aveva cambiato, e non è stato possibile "
                                                    "conservarne la versione: "
                                                  : "") +
                                          fileio::Reason(io));
        EXPECT_EQ(saved.notice, "");
        EXPECT_EQ(ReadBytes(location.TempLog()), theirs);
        EXPECT_EQ(Entries(), 1u);

        // Free again: kept and saved.
        fileio::RefuseSwaps();
        saved = folder.Save(kMore);
        fileio::ClearStepFaults();
        EXPECT_EQ(saved.status, SaveStatus::Written);
        EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(1)));
        EXPECT_EQ(ReadBytes(Aside(1)), theirs);
        EXPECT_EQ(ReadBytes(location.TempLog()), kMore + "\r\n");
    }
}

// The records of another program's, in log.ziz and in every kept version.
std::size_t CountIn(const fs::path& folder, const std::string& record) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name != "log.ziz" && name.find(".altra-versione-") == std::string::npos) continue;
        const std::string bytes = ReadBytes(e.path());
        for (auto at = bytes.find(record); at != std::string::npos; at = bytes.find(record, at + 1)) ++n;
    }
    return n;
}

TEST_F(OtherWriter, AWriteAtAnyStepOfASaveIsKept) {
    // Another program appends a record at one step of the save after
    // another, through the name log.ziz or through a handle it holds open,
    // on a file system that swaps names and on one that cannot. Whatever
    // landed in the old file is kept by that save or, where the old file
    // was the program's own, by the next one; whatever landed in the new
    // log.ziz stays there, and the next save keeps it.
    struct Case {
        const char* what;
        bool throughHandle;
        bool noSwap;
    };
    std::vector<Case> cases = {{"by name", false, false}};
#ifndef _WIN32
    // Windows lets no save replace a file another program holds open for
    // writing; and without ReplaceFileW, the move over the old file cannot
    // be made while the save holds it open to read what reached it.
    cases.push_back({"by name, no swap", false, true});
    cases.push_back({"through a handle", true, false});
    cases.push_back({"through a handle, no swap", true, true});
#endif
    const std::string record = "<CALL:5>OTHER<EOR>\r\n";
    for (const Case& c : cases) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(std::string(c.what) + ", at step " + std::to_string(at));
            Restart();
            ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
            std::FILE* handle = c.throughHandle ? std::fopen(location.TempLog().string().c_str(), "ab") : nullptr;
            int step = 0;
            bool wrote = false;
            bool letGo = false;
            fileio::ClearStepFaults();
            fileio::OnEachStep([&](fileio::Step taken) {
                // Without a swap, a handle's write once the old file is
                // replaced reaches no name: the limit of any save by rename.
                letGo = letGo || (c.noSwap && taken == fileio::Step::OpenFolder);
                if (++step != at || (handle && letGo)) return;
                if (handle) {
                    std::fputs(record.c_str(), handle);
                    std::fflush(handle);
                } else {
                    Append(location.TempLog(), record);
                }
                wrote = true;
            });
            if (c.noSwap) fileio::RefuseSwaps();
            const SaveOutcome saved = folder.Save(kMore);
            fileio::ClearStepFaults();
            if (handle) std::fclose(handle);
            ASSERT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
            if (step < at) break;  // past the save's last step
            if (!wrote) continue;
            const SaveOutcome next = folder.Save(kMore + kOurs);
            ASSERT_EQ(next.status, SaveStatus::Written);
            EXPECT_GE(CountIn(location.folder, record), 1u);
            EXPECT_NE(saved.notice + next.notice, "");
            EXPECT_EQ(ReadBytes(location.TempLog()), kMore + kOurs + "\r\n");
        }
    }
}

TEST_F(OtherWriter, ARewriteWithTheSameSizeAndTimeIsKept) {
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    const auto time = fs::last_write_time(location.TempLog());
    const std::string same = kTheirs + "\r\n";
    ASSERT_EQ(same.size(), kOurs.size() + 2);
    WriteBytes(location.TempLog(), same);  // in place: the same file
    fs::last_write_time(location.TempLog(), time);

    const SaveOutcome saved = folder.Save(kMore);
    EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(1)));
    EXPECT_EQ(ReadBytes(Aside(1)), same);
}

#ifndef _WIN32  // Windows renames write through: there is no flush of the folder to fail
TEST_F(OtherWriter, ASaveWhoseFolderFlushFailedIsStillTheProgramsOwn) {
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    fileio::FailStep(fileio::Step::Fsync, 2, std::make_error_code(std::errc::io_error));  // the folder's
    const SaveOutcome failed = folder.Save(kMore);
    fileio::ClearStepFaults();
    EXPECT_EQ(failed.status, SaveStatus::Failed);
    EXPECT_NE(failed.message.text.find("è stato sostituito"), std::string::npos) << failed.message.text;
    EXPECT_EQ(ReadBytes(location.TempLog()), kMore + "\r\n");

    const SaveOutcome saved = folder.Save(kMore + kOurs);
    EXPECT_EQ(saved.status, SaveStatus::Written);
    EXPECT_EQ(saved.notice, "");
    EXPECT_EQ(Entries(), 1u);
}
#endif

TEST_F(OtherWriter, KeptNamesHaveNoLimit) {
    ASSERT_EQ(folder.Save(kOurs).status, SaveStatus::Written);
    WriteBytes(Aside(10000), "an old one");
    for (const bool noSwap : {false, true}) {
        Append(location.TempLog(), kTheirs);
        if (noSwap) fileio::RefuseSwaps();
        const SaveOutcome saved = folder.Save(kMore + (noSwap ? kOurs : ""));
        fileio::ClearStepFaults();
        ASSERT_EQ(saved.status, SaveStatus::Written) << saved.message.text;
        EXPECT_EQ(saved.notice, Notice(location.TempLog(), Aside(noSwap ? 10002 : 10001)));
    }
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
