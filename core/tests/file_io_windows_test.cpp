// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows file layer: files that another program holds, and the system's
// words for what went wrong.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/adif_export.h"
#include "core/file_io.h"
#include "core/temp_log.h"
#include "core/text_encoding.h"
#include "temp_folder.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Another program holds log.ziz open without sharing it (an editor, a backup,
// a virus scanner): what needs the file fails with its message, and nothing
// is lost or left behind.
class HeldTempLog : public ::testing::Test {
protected:
    testing::TempFolder root;
    LogLocation location = LogLocation::At(root.path() / "adif");
    HANDLE holder = INVALID_HANDLE_VALUE;

    void SetUp() override {
        ASSERT_FALSE(EnsureLogFolder(location));
        WriteBytes(location.TempLog(), "older\r\n");
        holder = ::CreateFileW(location.TempLog().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    }
    void TearDown() override { Release(); }

    void Release() {
        if (holder != INVALID_HANDLE_VALUE) ::CloseHandle(holder);
        holder = INVALID_HANDLE_VALUE;
    }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(location.folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Windows refuses a file in use with one of these two.
    static ::testing::AssertionResult SaysTheFileIsInUse(const std::string& message, const std::string& start) {
        for (const int code : {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}) {
            if (message == start + fileio::Reason({code, std::system_category()})) {
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure()
               << "\"" << message << "\" is not \"" << start << "\" and the reason for a file in use";
    }
};

TEST_F(HeldTempLog, SaveFailsKeepsTheOldFileAndLeavesNoTemporary) {
    const auto outcome = SaveTempLog(location, "<EOR>\r\n");
    EXPECT_EQ(outcome.status, SaveStatus::Failed);
    EXPECT_EQ(outcome.message.kind, MessageKind::Warning);
    EXPECT_TRUE(SaysTheFileIsInUse(outcome.message.text,
                                   "Impossibile salvare il log temporaneo " + location.shownTempLog + ": "));
    Release();
    EXPECT_EQ(ReadBytes(location.TempLog()), "older\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"log.ziz"});

    // Once the other program lets go, the same save goes through.
    EXPECT_EQ(SaveTempLog(location, "<EOR>\r\n").status, SaveStatus::Written);
    EXPECT_EQ(ReadBytes(location.TempLog()), "<EOR>\r\n\r\n");
}

TEST_F(HeldTempLog, LoadFailsWithItsMessage) {
    const auto outcome = LoadTempLog(location);
    EXPECT_EQ(outcome.status, LoadStatus::Failed);
    EXPECT_TRUE(SaysTheFileIsInUse(outcome.message.text,
                                   "Impossibile leggere il log temporaneo " + location.shownTempLog + ": "));
}

TEST_F(HeldTempLog, ExportFailsAndKeepsTheLog) {
    const MonthAbbreviations months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto outcome = ExportAdif(location, "", {2014, 12, 5, 23, 59}, months);
    EXPECT_EQ(outcome.status, ExportStatus::Failed);
    EXPECT_TRUE(SaysTheFileIsInUse(outcome.message.text, "Impossibile generare il log ADIF " +
                                                             ShownPath(location.folder / "log_05Dec2014.adi") + ": "));
    Release();
    EXPECT_EQ(ReadBytes(location.TempLog()), "older\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"log.ziz"});
}

// The read-only attribute (set in the file's properties) keeps log.ziz as it
// is, even for a save of the same bytes; without it the save goes through.
TEST(ReadOnlyTempLog, IsNeverReplaced) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    ASSERT_FALSE(EnsureLogFolder(location));
    WriteBytes(location.TempLog(), "older\r\n");
    ASSERT_TRUE(::SetFileAttributesW(location.TempLog().c_str(), FILE_ATTRIBUTE_READONLY));
    for (const char* text : {"<EOR>\r\n", "older"}) {
        const auto outcome = SaveTempLog(location, text);
        EXPECT_EQ(outcome.status, SaveStatus::Failed) << text;
        EXPECT_EQ(outcome.message.text, "Impossibile salvare il log temporaneo " + location.shownTempLog + ": " +
                                            fileio::Reason({ERROR_ACCESS_DENIED, std::system_category()}));
        EXPECT_EQ(ReadBytes(location.TempLog()), "older\r\n");
        EXPECT_NE(::GetFileAttributesW(location.TempLog().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    }
    ::SetFileAttributesW(location.TempLog().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(SaveTempLog(location, "<EOR>\r\n").status, SaveStatus::Written);
    EXPECT_EQ(ReadBytes(location.TempLog()), "<EOR>\r\n\r\n");
}

// Windows' text for an error, in the user's language, as UTF-8 and ready to
// follow ": ". The ctest run under a French locale checks accented text.
TEST(Reason, IsTheSystemsTextInUtf8) {
    const std::string reason = fileio::Reason({ERROR_ACCESS_DENIED, std::system_category()});
    EXPECT_TRUE(IsValidUtf8(reason)) << reason;
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(reason.ends_with(".") || reason.ends_with("\n")) << reason;
    const char* locale = std::getenv("VADOZOZ_WINE_LOCALE");
    if (locale && std::string_view(locale).starts_with("fr_")) {
        ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_FRENCH);
        EXPECT_EQ(reason, "Accès refusé");
    }
}

}  // namespace
}  // namespace vadozoz
