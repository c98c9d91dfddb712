// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/adif_export.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/temp_log.h"
#include "export_day.h"
#include "temp_folder.h"
#ifndef _WIN32
#include "on_small_disk.h"
#endif

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::kDay;
using testing::kMonths;
using testing::ReadBytes;
using testing::WriteBytes;

// Each test gets its own temporary root with the log location in its "adif" subfolder; root is
// declared before location so root.path() is ready when location is built.
class ExportTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    LogLocation location = LogLocation::At(root.path() / "adif");

    // EnsureLogFolder reports success with a false value, so ASSERT_FALSE stops the test when the
    // folder cannot be made.
    void SetUp() override { ASSERT_FALSE(EnsureLogFolder(location)); }

    // Export pins the day and the English month abbreviations so every test can predict the file
    // name, such as log_05Dec2014.adi for the first export of the day.
    ExportOutcome Export(std::string_view text) { return ExportAdif(location, text, kDay, kMonths); }
    fs::path In(const std::string& name) const { return location.folder / name; }
};

// Counter 1 gives the bare date name and any higher counter adds "_n" before ".adi"; the date part
// is the two-digit day, the month abbreviation from the table and the four-digit year, so {2021,
// 3, 17} with counter 4 gives log_17Mar2021_4.adi.
TEST(ExportName, DayPatterns) {
    EXPECT_EQ(ExportName(kDay, kMonths, 1), "log_05Dec2014.adi");
    EXPECT_EQ(ExportName(kDay, kMonths, 2), "log_05Dec2014_2.adi");
    EXPECT_EQ(ExportName({2021, 3, 17, 0, 0}, kMonths, 4), "log_17Mar2021_4.adi");
}

// Files of another day or another month do not count against this day's names, so six exports take
// the counters 1 to 6 in turn.
TEST_F(ExportTest, ADaysExportsTakeTheNextNameAndNeverOverwrite) {
    WriteBytes(In("log_04Dec2014.adi"), "yesterday");
    WriteBytes(In("log_05Nov2014_2.adi"), "last month");
    const char* names[] = {"log_05Dec2014.adi",   "log_05Dec2014_2.adi", "log_05Dec2014_3.adi",
                           "log_05Dec2014_4.adi", "log_05Dec2014_5.adi", "log_05Dec2014_6.adi"};
    for (int i = 0; i < 6; ++i) {
        const std::string text = "<CALL:2>Q" + std::to_string(i) + "<EOR>\r\n";
        const auto outcome = Export(text);
        ASSERT_EQ(outcome.status, ExportStatus::Exported) << outcome.message.text;
        EXPECT_EQ(outcome.file, In(names[i]));
        // The exported file holds the text plus one more "\r\n", the same bytes a temp log save
        // writes, and the temp log is gone after each export.
        EXPECT_EQ(ReadBytes(In(names[i])), text + "\r\n");
        EXPECT_FALSE(fs::exists(location.TempLog()));
    }
    // Read again after all six exports: no later export touched an earlier file.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ReadBytes(In(names[i])), "<CALL:2>Q" + std::to_string(i) + "<EOR>\r\n\r\n");
    }
    EXPECT_EQ(ReadBytes(In("log_04Dec2014.adi")), "yesterday");
}

TEST_F(ExportTest, MessagesOfAnExport) {
    const auto outcome = Export("<EOR>\r\n");
    EXPECT_EQ(outcome.message.kind, MessageKind::Information);
    EXPECT_EQ(outcome.message.text,
              "Il log ADIF è stato generato in " + location.folder.string() + "\r\nil log temporaneo verrà azzerato");
}

struct Existing {
    std::vector<const char*> present;
    const char* expected;
};

// Each pre-existing file is written with its own name as contents, so the last check can see that
// none was overwritten.
class ExportWithGaps : public ExportTest, public ::testing::WithParamInterface<Existing> {};

TEST_P(ExportWithGaps, FollowsTheRules) {
    for (const char* name : GetParam().present) WriteBytes(In(name), name);
    const auto outcome = Export("<EOR>\r\n");
    ASSERT_EQ(outcome.status, ExportStatus::Exported) << outcome.message.text;
    EXPECT_EQ(outcome.file.filename(), GetParam().expected);
    for (const char* name : GetParam().present) EXPECT_EQ(ReadBytes(In(name)), name);
}

// The cases show the choice is not simply the lowest free counter: with only _3 present the export
// takes _4, but with only _4 present it takes the bare name.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportWithGaps,
    ::testing::Values(Existing{{"log_05Dec2014_3.adi"}, "log_05Dec2014_4.adi"},
                      Existing{{"log_05Dec2014_2.adi"}, "log_05Dec2014_3.adi"},
                      Existing{{"log_05Dec2014_4.adi"}, "log_05Dec2014.adi"},
                      Existing{{"log_05Dec2014_3.adi", "log_05Dec2014_4.adi"}, "log_05Dec2014_5.adi"},
                      Existing{{"log_05Dec2014_3.adi", "log_05Dec2014_4.adi", "log_05Dec2014_5.adi"},
                               "log_05Dec2014_6.adi"}));

// A folder holding the bare name counts as taken: the export moves on to _2 and the folder stays
// as it was.
TEST_F(ExportTest, AFolderOfTheChosenNameIsPassedOver) {
    fs::create_directory(In("log_05Dec2014.adi"));
    const auto outcome = Export("<EOR>\r\n");
    ASSERT_EQ(outcome.status, ExportStatus::Exported);
    EXPECT_EQ(outcome.file, In("log_05Dec2014_2.adi"));
    EXPECT_TRUE(fs::is_directory(In("log_05Dec2014.adi")));
}

// With empty text and no temp log nothing is written at all, not even a temp log, so the folder
// stays empty.
TEST_F(ExportTest, NothingToExport) {
    const auto outcome = Export("");
    EXPECT_EQ(outcome.status, ExportStatus::NoTempLog);
    EXPECT_EQ(outcome.message.kind, MessageKind::Information);
    EXPECT_EQ(outcome.message.text, "Nessun log temporaneo da elaborate");
    EXPECT_TRUE(fs::is_empty(location.folder));
}

// Empty text with an older temp log skips the save and exports that file byte for byte, with no
// extra "\r\n", then removes it.
TEST_F(ExportTest, EmptyLogWithAnOlderTempLogExportsTheFile) {
    WriteBytes(location.TempLog(), "from an earlier run\r\n\r\n");
    const auto outcome = Export("");
    ASSERT_EQ(outcome.status, ExportStatus::Exported);
    EXPECT_EQ(ReadBytes(outcome.file), "from an earlier run\r\n\r\n");
    EXPECT_FALSE(fs::exists(location.TempLog()));
}

// A folder at the temp log path makes the save fail, and the export stops before any ADIF file is
// made.
TEST_F(ExportTest, FailedSaveStopsTheExport) {
    fs::create_directory(location.TempLog());
    const auto outcome = Export("<EOR>\r\n");
    EXPECT_EQ(outcome.status, ExportStatus::SaveFailed);
    EXPECT_TRUE(outcome.message.text.starts_with("Impossibile salvare il log temporaneo "));
    EXPECT_FALSE(fs::exists(In("log_05Dec2014.adi")));
}

// When the log folder path is a regular file the failure counts as a failed save and is shown as a
// warning; the file keeps its contents.
TEST(ExportFaults, LogFolderIsAFile) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    WriteBytes(location.folder, "x");
    const auto outcome = ExportAdif(location, "<EOR>\r\n", kDay, kMonths);
    EXPECT_EQ(outcome.status, ExportStatus::SaveFailed);
    EXPECT_EQ(outcome.message.kind, MessageKind::Warning);
    EXPECT_EQ(ReadBytes(location.folder), "x");
}

#ifndef _WIN32  // a small disk of its own is a mount namespace's tmpfs
// OnSmallDisk gives nothing where such a disk cannot be made, and the test then ends without
// checks.
TEST(ExportFaults, FullDiskExportsWhatIsSavedAndRefusesWhatIsNot) {
    const auto disk = testing::OnSmallDisk("128k");
    if (!disk) return;
    const auto location = LogLocation::At(*disk);

    // A log that fits once but not twice: the export needs no second copy.
    const std::string first(80 * 1024, 'x');
    const auto exported = ExportAdif(location, first, kDay, kMonths);
    ASSERT_EQ(exported.status, ExportStatus::Exported) << exported.message.text;
    EXPECT_EQ(ReadBytes(exported.file), first + "\r\n");
    EXPECT_FALSE(fs::exists(location.TempLog()));

    // The next log no longer fits beside it: the save fails, nothing changes.
    const std::string second(80 * 1024, 'y');
    const auto refused = ExportAdif(location, second, kDay, kMonths);
    EXPECT_EQ(refused.status, ExportStatus::SaveFailed);
    // The message is the save-failure text, the temp log path, ": " and the system's text for a
    // full disk.
    EXPECT_EQ(refused.message.text,
              "Impossibile salvare il log temporaneo " + location.TempLog().string() + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(ReadBytes(exported.file), first + "\r\n");
    EXPECT_FALSE(fs::exists(location.TempLog()));
    // Only the first export is left: the refused save leaves neither a temp log nor a partial
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(location.folder), fs::directory_iterator()), 1);

    // Room made (the first export moved elsewhere): the retry works.
    fs::remove(exported.file);
    const auto retry = ExportAdif(location, second, kDay, kMonths);
    ASSERT_EQ(retry.status, ExportStatus::Exported) << retry.message.text;
    EXPECT_EQ(ReadBytes(retry.file), second + "\r\n");
}
#endif

}  // namespace
}  // namespace vadozoz
