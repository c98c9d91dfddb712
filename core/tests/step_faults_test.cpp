// SPDX-License-Identifier: GPL-3.0-or-later
// A save and an export with each of their file system steps made to fail in
// turn, on real files: what is left must always be one of the states the
// user is told about, and a retry must never make a second export.

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <optional>

#include "core/adif_export.h"
#include "core/file_faults.h"
#include "core/kept_versions.h"
#include "core/log_folder.h"
#include "core/temp_log.h"
#include "export_day.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using fileio::Step;
using testing::kDay;
using testing::kMonths;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kOld = "<CALL:2>QX<EOR>\r\n";
const std::string kNew = "<CALL:2>QX<EOR>\r\n<CALL:2>QY<EOR>\r\n";

enum class Kind { Plain, Linked, SecondName };

struct Scenario {
    const char* what;
    bool exporting;    // else a save alone
    Kind kind;         // what log.ziz is
    bool stored;       // log.ziz holds kOld before; else it is not there
    std::string text;  // the log in the window
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.what; }

class Folder {
public:
    explicit Folder(const Scenario& s) : scenario_(s) {
        fs::create_directories(location.folder);
        fs::create_directories(elsewhere());
        if (!s.stored) return;
        if (s.kind == Kind::Linked) {
            WriteBytes(elsewhere() / "real.log", kOld + "\r\n");
            fs::create_symlink(elsewhere() / "real.log", location.TempLog());
        } else {
            WriteBytes(location.TempLog(), kOld + "\r\n");
            if (s.kind == Kind::SecondName) fs::create_hard_link(location.TempLog(), elsewhere() / "other.log");
        }
        stored = LoadTempLog(location).stored;  // as the window loads it
    }

    testing::TempFolder root;
    LogLocation location = LogLocation::At(root.path() / "adif");
    StoredLog stored;
    fs::path elsewhere() const { return root.path() / "elsewhere"; }

    std::vector<fs::path> Exports() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(location.folder)) {
            if (e.path().extension() == ".adi") found.push_back(e.path());
        }
        return found;
    }

    // No temporary of a save or a copy is left, here or beside a link's
    // file, once the run has settled what its last save retired (as its
    // next save or its end does).
    void ExpectNoTemporaries() {
        SettleRetired(location, stored);
        for (const fs::path& folder : {location.folder, elsewhere()}) {
            for (const auto& e : fs::directory_iterator(folder)) {
                EXPECT_NE(e.path().filename().string().front(), '.') << "left behind: " << e.path();
            }
        }
    }

    // Beside a linked file as well, which an export has since unlinked.
    void SettleAsTheNextStart() const {
        EXPECT_TRUE(SettleKeptVersions(fileio::FollowLinks(location.TempLog())).empty());
        if (scenario_.kind == Kind::Linked) {
            EXPECT_TRUE(SettleKeptVersions(elsewhere() / "real.log").empty());
        }
    }

    // log.ziz is still what it was: a link stays a link to the same file.
    void ExpectLogStillThere() const {
        if (scenario_.kind == Kind::Linked) {
            EXPECT_TRUE(fs::is_symlink(location.TempLog()));
            EXPECT_EQ(fs::read_symlink(location.TempLog()), elsewhere() / "real.log");
        } else {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(location.TempLog())));
        }
    }

private:
    Scenario scenario_;
};

// The n-th step of its kind, counted in the trace of the steps taken.
std::size_t PositionOf(const std::vector<Step>& steps, Step step, int nth) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == step && --nth == 0) return i;
    }
    return steps.size();
}

// Checks one save whose step `step`, at `failedAt` in the trace, failed.
void CheckSave(const Scenario& s, Folder& f, const SaveOutcome& saved, Step step, std::size_t failedAt) {
    const std::string after = s.text + "\r\n";
    const std::string before = s.stored ? kOld + "\r\n" : "";
    const auto& steps = fileio::StepsTaken();
    const bool renamed = std::min(PositionOf(steps, Step::Rename, 1), PositionOf(steps, Step::Exchange, 1)) < failedAt;
    const std::string now = fs::exists(f.location.TempLog()) ? ReadBytes(f.location.TempLog()) : "";
    if (saved.status == SaveStatus::Written) {
        EXPECT_EQ(now, after);
    } else {
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_TRUE(saved.message.text.starts_with("Impossibile salvare il log temporaneo ")) << saved.message.text;
        // A failure before the rename leaves the old log; after it, only a
        // failed flush of the folder can fail the save.
        EXPECT_EQ(now, renamed ? after : before);
        if (renamed) {
            EXPECT_EQ(step, Step::Fsync);
        }
    }
    // A folder that cannot be opened to flush it fails nothing.
    if (step == Step::OpenFolder) {
        EXPECT_EQ(saved.status, SaveStatus::Written);
    }
    if (s.stored || saved.status == SaveStatus::Written) f.ExpectLogStillThere();
}

void CheckExport(const Scenario& s, Folder& f, const ExportOutcome& outcome) {
    const std::string saved = s.text + "\r\n";
    const auto exports = f.Exports();
    if (outcome.status == ExportStatus::Exported) {
        // The export holds the log, alone: log.ziz is gone, by no name at all.
        EXPECT_FALSE(fs::exists(fs::symlink_status(f.location.TempLog())));
        ASSERT_EQ(exports.size(), 1u);
        EXPECT_EQ(ReadBytes(exports[0]), saved);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(exports[0])));
        EXPECT_EQ(fs::hard_link_count(exports[0]), 1u);
        EXPECT_TRUE(outcome.message.text.starts_with("Il log ADIF è stato generato in ")) << outcome.message.text;
        if (s.kind == Kind::Linked) {
            EXPECT_EQ(ReadBytes(f.elsewhere() / "real.log"), saved);
        }
    } else {
        // Nothing new, log.ziz as the save left it.
        EXPECT_TRUE(exports.empty());
        f.ExpectLogStillThere();
        const std::string now = ReadBytes(f.location.TempLog());
        EXPECT_TRUE(now == saved || now == kOld + "\r\n") << now;
        EXPECT_EQ(outcome.message.kind, MessageKind::Warning);
        EXPECT_TRUE(outcome.message.text.starts_with("Impossibile ")) << outcome.message.text;
    }
    if (s.kind == Kind::SecondName) {
        EXPECT_EQ(ReadBytes(f.elsewhere() / "other.log"), kOld + "\r\n");
    }
}

class EachStepFails : public ::testing::TestWithParam<Scenario> {};

TEST_P(EachStepFails, LeavesAToldStateAndARetryMakesOneExport) {
    const Scenario& s = GetParam();
    const auto run = [&](Folder& f, const std::string& text) {
        return s.exporting ? ExportAdif(f.location, text, kDay, kMonths, &f.stored).status == ExportStatus::Exported
                           : SaveTempLog(f.location, text, &f.stored).status == SaveStatus::Written;
    };
    std::map<Step, int> counts;
    {
        Folder f(s);
        fileio::ClearStepFaults();
        ASSERT_TRUE(run(f, s.text));
        for (Step step : fileio::StepsTaken()) ++counts[step];
    }
    std::string trace;
    for (Step step : fileio::StepsTaken()) trace += " " + fileio::StepName(step);
    SCOPED_TRACE("steps:" + trace);

    for (const auto& [step, count] : counts) {
        for (int nth = 1; nth <= count; ++nth) {
            const std::string which =
                fileio::StepName(step) + " #" + std::to_string(nth) + " of " + std::to_string(count);
            SCOPED_TRACE(which);
            Folder f(s);
            fileio::FailStep(step, nth, std::make_error_code(std::errc::io_error));
            std::string text = s.text;
            std::string told;
            if (s.exporting) {
                const auto outcome = ExportAdif(f.location, text, kDay, kMonths, &f.stored);
                CheckExport(s, f, outcome);
                if (fs::exists(f.location.folder / kExportRecordName)) {
                    // The record of a copied log outlives the export only where
                    // its own removal, or the flush before it, failed: log.ziz
                    // is gone, so the next start drops it and keeps the export.
                    EXPECT_EQ(outcome.status, ExportStatus::Exported);
                    FinishInterruptedExport(f.location);
                    EXPECT_FALSE(fs::exists(f.location.folder / kExportRecordName));
                    EXPECT_EQ(f.Exports().size(), 1u);
                }
                told = outcome.status == ExportStatus::Exported ? "exported" : "not exported";
                if (outcome.message.kind == MessageKind::Warning) told += ", with a warning";
                if (outcome.status == ExportStatus::Exported) text.clear();  // as the window does
            } else {
                const auto saved = SaveTempLog(f.location, text, &f.stored);
                CheckSave(s, f, saved, step, PositionOf(fileio::StepsTaken(), step, nth));
                told = saved.status == SaveStatus::Written ? "saved" : "not saved";
            }
            // The swapped-out old file that could not be deleted goes at the
            // next start, by the tag in its name.
            if (step == Step::Unlink) f.SettleAsTheNextStart();
            f.ExpectNoTemporaries();
            std::cout << s.what << ": " << which << " fails: " << told << "\n";

            // The user tries again, with what the window then holds.
            fileio::ClearStepFaults();
            run(f, text);
            if (s.exporting) {
                ASSERT_EQ(f.Exports().size(), 1u) << "a retry made a second export, or none";
                EXPECT_EQ(ReadBytes(f.Exports()[0]), s.text + "\r\n");
                EXPECT_FALSE(fs::exists(fs::symlink_status(f.location.TempLog())));
            } else {
                EXPECT_EQ(ReadBytes(f.location.TempLog()), s.text + "\r\n");
            }
            f.ExpectNoTemporaries();
        }
    }
    fileio::ClearStepFaults();
}

const Scenario kScenarios[] = {
    {"save over log.ziz", false, Kind::Plain, true, kNew},
    {"first save", false, Kind::Plain, false, kNew},
    {"save of the log already there", false, Kind::Plain, true, kOld},
    {"export", true, Kind::Plain, true, kNew},
    {"export of the log already saved", true, Kind::Plain, true, kOld},
    {"export of a log.ziz with a second name", true, Kind::SecondName, true, kOld},
#ifndef _WIN32  // the C++ library of the Windows build makes no symbolic links
    {"save through a link", false, Kind::Linked, true, kNew},
    {"export through a link", true, Kind::Linked, true, kNew},
#endif
};

INSTANTIATE_TEST_SUITE_P(SavesAndExports, EachStepFails, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

#ifndef _WIN32  // a crash is a child process ended at a step
// The program ended at once, as by a kill or a power cut, before each step of
// a save or an export in turn, and then started again: the records are in
// log.ziz or in one export, never in both, and nothing of the program's is
// left, in the folder or beside the file a linked log.ziz points to.
// Opens the folder in a child process, sets it up by `setUp` (false: it
// could not), then saves or exports with the process ended before file step
// `step`. True when it ended there, false when it ran to its end; nothing
// when the child failed otherwise (a failure is added).
std::optional<bool> EndedAtStep(const Scenario& s, const LogLocation& location, int step,
                                const std::function<bool(LogFolder&)>& setUp) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return std::nullopt;
    }
    if (child == 0) {
        FolderOutcome run = OpenLogFolder(location);
        if (run.status != FolderStatus::Ours || !setUp(run.folder)) std::_Exit(2);
        fileio::DieAtStep(step);
        if (s.exporting) {
            run.folder.Export(s.text, kDay, kMonths);
        } else {
            run.folder.Save(s.text);
        }
        std::_Exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2) {
        ADD_FAILURE() << "the child failed before the save: status " << status;
        return std::nullopt;
    }
    return WEXITSTATUS(status) == fileio::kDiedAtStep;
}

class CrashAtEachStep : public ::testing::TestWithParam<Scenario> {};

TEST_P(CrashAtEachStep, TheNextStartLeavesTheRecordsInOneFile) {
    const Scenario& s = GetParam();
    const std::string saved = s.text + "\r\n";
    const std::string before = s.stored ? kOld + "\r\n" : "";
    for (int step = 1;; ++step) {
        SCOPED_TRACE("ended before step " + std::to_string(step));
        Folder f(s);
        const std::optional<bool> crashed = EndedAtStep(s, f.location, step, [](LogFolder&) { return true; });
        ASSERT_TRUE(crashed.has_value());

        ASSERT_EQ(OpenLogFolder(f.location).status, FolderStatus::Ours);  // the next start
        const auto exports = f.Exports();
        const bool logThere = fs::exists(fs::symlink_status(f.location.TempLog()));
        if (exports.empty()) {
            ASSERT_TRUE(logThere || !s.stored);
            const std::string now = logThere ? ReadBytes(f.location.TempLog()) : "";
            EXPECT_TRUE(now == before || now == saved) << now;
            if (logThere) f.ExpectLogStillThere();
        } else {
            ASSERT_EQ(exports.size(), 1u);
            EXPECT_EQ(ReadBytes(exports[0]), saved);
            EXPECT_FALSE(logThere) << "the records are in log.ziz and in " << exports[0];
        }
        f.ExpectNoTemporaries();
        if (!*crashed) break;  // it ran to its end: a crash came before every step
    }
}

INSTANTIATE_TEST_SUITE_P(SavesAndExports, CrashAtEachStep, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Another program appended to log.ziz after the window loaded it, then the
// window saved (or exported) and was ended before one step after another:
// after the next start, that program's record is in log.ziz, a kept version
// or the export, no kept version holds just what log.ziz holds, and the
// start's box names each kept version.
TEST(CrashWithAnotherWriter, TheNextStartKeepsItsVersionOnceAndSaysSo) {
    struct Case {
        Scenario scenario;
        bool noSwap;  // a file system that cannot swap names (FAT)
    };
    const Case cases[] = {
        {{"save", false, Kind::Plain, true, kNew}, false},
        {{"save without swaps", false, Kind::Plain, true, kNew}, true},
        {{"save through a link", false, Kind::Linked, true, kNew}, false},
        {{"save through a link without swaps", false, Kind::Linked, true, kNew}, true},
        {{"export without swaps", true, Kind::Plain, true, kNew}, true},
    };
    const std::string theirs = "<CALL:2>QZ<EOR>\r\n";
    for (const Case& c : cases) {
        const Scenario& s = c.scenario;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(std::string(s.what) + ", ended before step " + std::to_string(step));
            Folder f(s);
            const fs::path real = s.kind == Kind::Linked ? f.elsewhere() / "real.log" : f.location.TempLog();
            const std::optional<bool> crashed = EndedAtStep(s, f.location, step, [&](LogFolder& folder) {
                if (folder.Load().status != LoadStatus::Loaded) return false;
                std::ofstream(real, std::ios::binary | std::ios::app) << theirs;
                if (c.noSwap) fileio::RefuseSwaps();
                return true;
            });
            ASSERT_TRUE(crashed.has_value());

            const FolderOutcome next = OpenLogFolder(f.location);
            ASSERT_EQ(next.status, FolderStatus::Ours);
            const std::string log = fs::exists(real) ? ReadBytes(real) : "";
            std::size_t found = log.find(theirs) != std::string::npos;
            for (const fs::path& e : f.Exports()) found += ReadBytes(e).find(theirs) != std::string::npos;
            for (const auto& e : fs::directory_iterator(real.parent_path())) {
                if (e.path().filename().string().find(".altra-versione-") == std::string::npos) continue;
                const std::string kept = ReadBytes(e.path());
                EXPECT_NE(kept, log) << e.path() << " holds what log.ziz holds";
                found += kept.find(theirs) != std::string::npos;
                ASSERT_TRUE(next.message.has_value());
                EXPECT_NE(next.message->text.find(e.path().string()), std::string::npos) << next.message->text;
            }
            EXPECT_GE(found, 1u) << "the other program's record is lost";
            f.ExpectNoTemporaries();
            if (!*crashed) break;
        }
    }
}
#endif

#ifndef _WIN32  // a linked log.ziz: no symbolic links in the Windows build
TEST(ExportFaults, ACopyThatCannotBeTakenBackIsNamed) {
    // The link cannot be deleted, and then neither can the copy: the records
    // are in two files, and the message says which.
    const Scenario s{"", true, Kind::Linked, true, kNew};
    Folder f(s);
    ASSERT_EQ(SaveTempLog(f.location, s.text).status, SaveStatus::Written);
    fileio::FailStep(Step::Unlink, 1, std::make_error_code(std::errc::io_error), 2);
    const auto outcome = ExportAdif(f.location, s.text, kDay, kMonths);
    fileio::ClearStepFaults();
    EXPECT_EQ(outcome.status, ExportStatus::Failed);
    ASSERT_EQ(f.Exports().size(), 1u);
    EXPECT_NE(outcome.message.text.find("Il file " + f.Exports()[0].string() + " contiene gli stessi record"),
              std::string::npos)
        << outcome.message.text;
    EXPECT_TRUE(fs::is_symlink(f.location.TempLog()));
}
#endif

}  // namespace
}  // namespace vadozoz
