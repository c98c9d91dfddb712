// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_folder.h"
#include "core/temp_log.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <random>

#include "core/file_io.h"
#include "core/text_encoding.h"
#include "temp_folder.h"
#ifndef _WIN32
#include "on_small_disk.h"
#endif

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Each test gets its own TempFolder; root is declared before location, so it is built first and
// location can use its path. SetUp creates the adif folder, and a false result from
// EnsureLogFolder means nothing went wrong.
class TempLogTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    LogLocation location = LogLocation::At(root.path() / "adif");

    void SetUp() override { ASSERT_FALSE(EnsureLogFolder(location)); }

    // The names are sorted so a comparison does not depend on directory order; tests use this to
    // show a save leaves no stray file beside log.ziz.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(location.folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A second call on a folder that already exists reports nothing and leaves the file in it
// untouched.
TEST_F(TempLogTest, EnsureLogFolderCreatesOnlyWhatIsMissing) {
    EXPECT_TRUE(fs::is_directory(location.folder));
    WriteBytes(location.TempLog(), "kept");
    EXPECT_FALSE(EnsureLogFolder(location));
    EXPECT_EQ(ReadBytes(location.TempLog()), "kept");
}

// Empty text neither creates the file nor overwrites an older one.
TEST_F(TempLogTest, EmptyTextWritesNothing) {
    EXPECT_EQ(SaveTempLog(location, "").status, SaveStatus::NothingToSave);
    EXPECT_FALSE(fs::exists(location.TempLog()));
    WriteBytes(location.TempLog(), "older\r\n");
    EXPECT_EQ(SaveTempLog(location, "").status, SaveStatus::NothingToSave);
    EXPECT_EQ(ReadBytes(location.TempLog()), "older\r\n");
}

// The save appends one \r\n, so two records ending in \r\n give a file ending in \r\n\r\n; the
// message names the full path of log.ziz.
TEST_F(TempLogTest, SaveWritesTheTextAndOneLineEnd) {
    const auto outcome = SaveTempLog(location, "<EOR>\r\n<EOR>\r\n");
    EXPECT_EQ(outcome.status, SaveStatus::Written);
    EXPECT_EQ(outcome.message.kind, MessageKind::Information);
    EXPECT_EQ(outcome.message.text,
              "Il log temporaneo è stato aggiornato in " + (location.folder / "log.ziz").string());
    EXPECT_EQ(ReadBytes(location.TempLog()), "<EOR>\r\n<EOR>\r\n\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"log.ziz"});
}

// One save-and-load case: what labels it in test output, text is what is saved, and loaded is what
// the load must give back.
struct RoundTrip {
    const char* what;
    std::string text;
    std::string loaded;
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.what; }

class SaveThenLoad : public TempLogTest, public ::testing::WithParamInterface<RoundTrip> {};

// On POSIX the file is the text plus the one \r\n the save adds; the load normalises line ends and
// drops that added empty line again.
TEST_P(SaveThenLoad, GivesTheText) {
    ASSERT_EQ(SaveTempLog(location, GetParam().text).status, SaveStatus::Written);
    const std::string saved = ReadBytes(location.TempLog());
#ifndef _WIN32  // Windows writes its ANSI code page: see the code page tests
    EXPECT_EQ(saved, GetParam().text + "\r\n");
#endif
    const auto loaded = LoadTempLog(location);
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.text, GetParam().loaded);
    EXPECT_EQ(ReadBytes(location.TempLog()), saved);  // a load leaves the file as it is
}

// A lone CR or LF becomes \r\n, LF followed by CR counts as two line ends, and a last line gets
// its missing line end; "A\r\nB" is saved as "A\r\nB\r\n" and loads as that.
const RoundTrip kRoundTrips[] = {
    {"records", "<CALL:2>QX<EOR>\r\n<CALL:2>QY<EOR>\r\n", "<CALL:2>QX<EOR>\r\n<CALL:2>QY<EOR>\r\n"},
    {"blank lines are kept", "A\r\n\r\n\r\n\r\nB\r\n\r\n", "A\r\n\r\n\r\n\r\nB\r\n\r\n"},
    {"leading blank line", "\r\nA\r\n", "\r\nA\r\n"},
    {"only a line end", "\r\n", "\r\n"},
    {"only blank lines", "\r\n\r\n\r\n", "\r\n\r\n\r\n"},
    {"last line without line end", "A\r\nB", "A\r\nB\r\n"},
    {"lone CR ends a line", "A\rB\r\n", "A\r\nB\r\n"},
    {"lone LF ends a line", "A\nB\n", "A\r\nB\r\n"},
    {"LF CR is two line ends", "A\n\rB\r\n", "A\r\n\r\nB\r\n"},
    {"non-ASCII text", "caffè 73 €\r\n", "caffè 73 €\r\n"},
#ifndef _WIN32  // Windows-1252, the code page of the Windows run, has no ✓: refused there
    {"beyond Windows-1252", "73 ✓\r\n", "73 ✓\r\n"},
#endif
    {"NUL bytes", std::string("a\0b\r\n", 5), std::string("a\0b\r\n", 5)},
};

// Names come from the index because the labels hold spaces and non-ASCII characters that gtest
// does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Texts, SaveThenLoad, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

#ifdef _WIN32
// A constant rather than #ifdef lets one expression choose between the Linux and the Windows
// expectation.
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// An empty onWindows means Windows reads the file as text, as Linux does.
struct LoadCase {
    std::string file;
    std::string text;         // as Linux reads it
    std::string onWindows{};  // as Windows reads it in Windows-1252, where that differs
};

class LoadFile : public TempLogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFile, GivesTheNormalForm) {
#ifdef _WIN32
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the cases are Windows-1252 bytes; the system's code page is " << ::GetACP();
#endif
    WriteBytes(location.TempLog(), GetParam().file);
    const auto loaded = LoadTempLog(location);
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    // For "\xed\xa0\x80", the UTF-8 form of a surrogate, Linux refuses the sequence and reads each
    // byte as Windows-1252: í, a no-break space and €, then adds the missing line end.
    EXPECT_EQ(loaded.text, kOnWindows && !GetParam().onWindows.empty() ? GetParam().onWindows : GetParam().text);
    // Loading never rewrites the file, even when it changes the text's line ends or encoding.
    EXPECT_EQ(ReadBytes(location.TempLog()), GetParam().file);
}

// Linux reads UTF-8, else Windows-1252 for each byte that is not UTF-8;
// Windows reads its ANSI code page (Windows-1252 in the test run) whatever
// the bytes are.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFile,
    ::testing::Values(LoadCase{"", ""}, LoadCase{"A", "A\r\n"}, LoadCase{"A\r\n", "A\r\n"},
                      LoadCase{"A\r\n\r\n", "A\r\n"}, LoadCase{"A\r\n\r\n\r\n", "A\r\n\r\n"}, LoadCase{"\r", "\r\n"},
                      LoadCase{"\n\n", "\r\n"}, LoadCase{"A\r\r\n", "A\r\n"},
                      // Not UTF-8: read as Windows-1252, nothing lost.
                      LoadCase{"caff\xe8\r\n", "caffè\r\n"}, LoadCase{"\x80\x81\x9f\xff", "€\xc2\x81Ÿÿ\r\n"},
                      LoadCase{"\xc3", "Ã\r\n"}, LoadCase{"\xed\xa0\x80", "í\xc2\xa0€\r\n"},
                      // Valid UTF-8, which Windows-1252 text can be as well.
                      LoadCase{"\xc3\xa9", "é\r\n", "Ã©\r\n"},
                      // One stray byte is read on its own; the UTF-8 around it stays.
                      LoadCase{"Citt\xc3\xa0\r\ncaff\xe8\r\n", "Città\r\ncaffè\r\n", "CittÃ\xc2\xa0\r\ncaffè\r\n"},
                      LoadCase{"\xe8\xc3\xa0\xe2\x82\xac\xe2\x82", "èà€â‚\r\n", "èÃ\xc2\xa0â‚¬â‚\r\n"},
                      LoadCase{"\xf0\x9f\x93\xbb \xf0\x9f\x93 \xc3\xa8", "📻 ðŸ“ è\r\n", "ðŸ“» ðŸ“ Ã¨\r\n"},
                      LoadCase{"\xc0\xaf\xf4\x90\x80\x80", "À¯ô\xc2\x90€€\r\n"}));

// Windows reads the mark as the Windows-1252 text "ï»¿"; the bytes come back all the same.
TEST_F(TempLogTest, AByteOrderMarkIsKeptThroughLoadAndSave) {
    // The file ends in an empty line that the load drops and the save appends again, so the saved
    // bytes match the original, byte-order mark included.
    const std::string file = "\xef\xbb\xbf<CALL:2>QX<EOR>\r\nnota: Citt\xc3\xa0\r\n\r\n";
    WriteBytes(location.TempLog(), file);
    const auto loaded = LoadTempLog(location);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_TRUE(loaded.text.starts_with(kOnWindows ? "ï»¿<CALL:2>" : "\xef\xbb\xbf<CALL:2>"));
    // With the file gone, the bytes checked below can only come from this save.
    fs::remove(location.TempLog());
    ASSERT_EQ(SaveTempLog(location, loaded.text).status, SaveStatus::Written);
    EXPECT_EQ(ReadBytes(location.TempLog()), file);
}

// UTF-16 as Windows' Notepad writes it when "Unicode" is chosen: its byte-order
// mark, then two bytes to a character, four past U+FFFF.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // Each UTF-16 unit becomes two bytes in the chosen order, so '<' (0x003C) gives 3C 00
    // little-endian and 00 3C big-endian; a character past U+FFFF is already a surrogate pair in
    // the u16string, hence four bytes.
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The same without the mark, as some programs write it.
std::string Unmarked(const std::string& utf16) { return utf16.substr(2); }

// Every byte order, with or without a mark, must load as UTF-8 with the final empty line dropped;
// U+1F600 comes back as the four bytes F0 9F 98 80.
TEST_F(TempLogTest, Utf16IsReadAsSuchAndSavedInTheProgramsEncoding) {
    struct Case {
        bool bigEndian;
        bool marked;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.bigEndian ? "big-endian" : "little-endian") + (c.marked ? "" : ", no mark"));
        const auto bytes = [&](const std::u16string& text) {
            return c.marked ? Utf16(text, c.bigEndian) : Unmarked(Utf16(text, c.bigEndian));
        };
        WriteBytes(location.TempLog(), bytes(u"<CALL:4>IK2A<EOR>\r\nnota: Città \U0001F600\r\n\r\n"));
        const LoadOutcome loaded = LoadTempLog(location);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message.text;
        EXPECT_EQ(loaded.text, "<CALL:4>IK2A<EOR>\r\nnota: Citt\xC3\xA0 \xF0\x9F\x98\x80\r\n");

        const std::string kept = "<CALL:4>IK2A<EOR>\r\nnota: Citt\xC3\xA0\r\n";  // any code page holds these
        WriteBytes(location.TempLog(), bytes(u"<CALL:4>IK2A<EOR>\r\nnota: Città\r\n\r\n"));
        ASSERT_EQ(LoadTempLog(location).text, kept);
        // A save does not write UTF-16 back: the file becomes the text plus its one \r\n in the
        // system encoding, and loading that gives the same text.
        ASSERT_EQ(SaveTempLog(location, kept).status, SaveStatus::Written);
        EXPECT_EQ(ReadBytes(location.TempLog()), *EncodeForSystem(kept + "\r\n"));
        EXPECT_EQ(LoadTempLog(location).text, kept);
    }
}

// A file's first bytes or a run of more than seven NULs make the load refuse it and say why; one
// or seven NULs between records still load.
TEST_F(TempLogTest, WhatIsPlainlyNoTextIsRefusedAndKept) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string why;  // empty: a log, loaded
    };
    const std::string record = "<CALL:4>IK2A<EOR>\r\n";
    const std::string nul(1, '\0');
    const std::vector<Case> cases = {
        {"a PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "è un'immagine PNG"},
        {"a JPEG", "\xff\xd8\xff\xe0\x00\x10JFIF", "è un'immagine JPEG"},
        {"a word processor's document", std::string("PK\x03\x04\x14\0\x06\0", 8),
         "è un archivio ZIP o un documento d'ufficio"},
        {"a PDF", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", "è un documento PDF"},
        {"zeros, as a crash can leave", std::string(4096, '\0'), "contiene più di 7 byte nulli di fila"},
        {"eight NULs in a log", record + std::string(8, '\0') + record, "contiene più di 7 byte nulli di fila"},
        {"UTF-32", std::string("\xff\xfe\0\0<\0\0\0", 8), "è testo UTF-32, che Vadozoz non legge"},
        {"UTF-16 cut in half a character", Utf16(u"<EOR>", false) + "<", "inizia come testo UTF-16 ma non lo è"},
        {"UTF-16 with half a surrogate pair", Utf16(u"<EOR>\xD83D\r\n", false), "inizia come testo UTF-16 ma non lo è"},
        {"UTF-16 without a mark, cut in half a character", Unmarked(Utf16(u"<EOR>\r\n", false)) + "<",
         "inizia come testo UTF-16 ma non lo è"},
        {"one NUL in a log", record + nul + record, ""},
        {"seven NULs in a log", record + std::string(7, '\0') + record, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(location.TempLog(), c.bytes);
        const LoadOutcome loaded = LoadTempLog(location);
        if (c.why.empty()) {
            EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message.text;
        } else {
            EXPECT_EQ(loaded.status, LoadStatus::Failed);
            EXPECT_EQ(loaded.message.text, "Impossibile leggere il log temporaneo " + location.TempLog().string() +
                                               ": non è un log di testo: " + c.why);
        }
        // Whether the load refused the file or read it, the bytes on disk stay as they were.
        EXPECT_TRUE(ReadBytes(location.TempLog()) == c.bytes);
    }
}

// A save refuses text that a later load would refuse, here a PDF header and eight NULs, and keeps
// the older file with no leftover beside it.
TEST_F(TempLogTest, ATextTheNextStartWouldRefuseIsNeverSaved) {
    WriteBytes(location.TempLog(), "kept\r\n");
    for (const std::string& text : {std::string("%PDF-1.7 is no log\r\n"), "<EOR>" + std::string(8, '\0') + "\r\n"}) {
        const SaveOutcome saved = SaveTempLog(location, text);
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_TRUE(saved.message.text.starts_with("Impossibile salvare il log temporaneo " +
                                                   location.TempLog().string() +
                                                   ": il testo non si potrebbe rileggere come log: "))
            << saved.message.text;
    }
    EXPECT_EQ(ReadBytes(location.TempLog()), "kept\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"log.ziz"});
}

// A missing file gives NoTempLog, not Failed.
TEST_F(TempLogTest, NoFileLoadsNothing) { EXPECT_EQ(LoadTempLog(location).status, LoadStatus::NoTempLog); }

// This test runs only where the shared fixture exists; otherwise it is skipped and the skip
// message gives the reason.
TEST_F(TempLogTest, PublishedAdifTestFileRoundTripsByteForByte) {
    const auto path = testing::SharedFixture("adif-3.1.6-test-qsos.adi");
    if (path.empty()) {
        GTEST_SKIP() << "checks that the test file published with ADIF 3.1.6 "
                        "(adif-3.1.6-test-qsos.adi) is saved and read back byte for byte"
                     << testing::kNoSharedFixtures;
    }
    const std::string text = ReadBytes(path);
    ASSERT_EQ(SaveTempLog(location, text).status, SaveStatus::Written);
    // The loaded text equals the file only if the load drops exactly the one \r\n the save
    // appended.
    EXPECT_EQ(LoadTempLog(location).text, text);
}

// A lone 0xFF is not UTF-8, so every platform refuses it; Windows also refuses ✓, which
// Windows-1252 lacks. The older file stays, with no leftover.
TEST_F(TempLogTest, TextTheCodePageCannotHoldIsRefusedNotMangled) {
    std::vector<std::string> refused = {"bad \xff byte\r\n"};  // not UTF-8
#ifdef _WIN32
    refused.push_back("73 ✓\r\n");  // not in Windows-1252, the code page of the test run
#endif
    for (const auto& text : refused) {
        WriteBytes(location.TempLog(), "older\r\n");
        const auto outcome = SaveTempLog(location, text);
        EXPECT_EQ(outcome.status, SaveStatus::Failed) << text;
        EXPECT_EQ(outcome.message.text,
                  "Impossibile salvare il log temporaneo " + location.shownTempLog +
                      ": il testo contiene caratteri che la codifica del sistema non può rappresentare");
        EXPECT_EQ(ReadBytes(location.TempLog()), "older\r\n") << text;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"log.ziz"});
    }
}

// The reason after ": " is the system's own text for its error: an errno on
// POSIX, a Windows error code on Windows.
struct FaultReasons {
    std::error_code folderIsAFile;   // creating the folder where a file is
    std::error_code saveIntoAFile;   // saving into that file as if a folder
    std::error_code noParentFolder;  // creating the folder in a missing one
};
#ifdef _WIN32
// On Windows, saving into a file as if it were a folder gives ERROR_PATH_NOT_FOUND, so that
// expectation uses the system category; the other reasons are portable errc values.
const FaultReasons kReasons{std::make_error_code(std::errc::not_a_directory),
                            {ERROR_PATH_NOT_FOUND, std::system_category()},
                            std::make_error_code(std::errc::no_such_file_or_directory)};
#else
const FaultReasons kReasons{std::make_error_code(std::errc::not_a_directory),
                            std::make_error_code(std::errc::not_a_directory),
                            std::make_error_code(std::errc::no_such_file_or_directory)};
#endif

// A plain file stands where the folder should be: opening gives a warning with the system's
// reason, the save fails likewise, the load reports no log rather than a failure, and the file is
// untouched.
TEST(TempLogFaults, FileWhereTheFolderShouldBe) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    WriteBytes(location.folder, "not a folder");

    const auto message = OpenLogFolder(location).message;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, MessageKind::Warning);
    EXPECT_EQ(message->text, "Impossibile creare la cartella " + location.folder.string() + ": " +
                                 fileio::Reason(kReasons.folderIsAFile));
    const auto saved = SaveTempLog(location, "<EOR>\r\n");
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_EQ(saved.message.text, "Impossibile salvare il log temporaneo " + (location.folder / "log.ziz").string() +
                                      ": " + fileio::Reason(kReasons.saveIntoAFile));
    EXPECT_EQ(LoadTempLog(location).status, LoadStatus::NoTempLog);
    EXPECT_EQ(ReadBytes(location.folder), "not a folder");
}

// The parent folder is missing, so the folder cannot be made and the reason is the system's "no
// such file or directory".
TEST(TempLogFaults, FolderThatCannotBeCreated) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "missing" / "adif");
    const auto message = OpenLogFolder(location).message;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "Impossibile creare la cartella " + location.folder.string() + ": " +
                                 fileio::Reason(kReasons.noParentFolder));
}

// A folder stands at the log's path: the load sees no log and the save fails. The reason differs
// by system, so only the ": " before it is checked, and the folder's content survives.
TEST_F(TempLogTest, FolderWhereTheTempLogShouldBe) {
    fs::create_directory(location.TempLog());
    WriteBytes(location.TempLog() / "inside", "x");
    EXPECT_EQ(LoadTempLog(location).status, LoadStatus::NoTempLog);
    const auto saved = SaveTempLog(location, "<EOR>\r\n");
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_NE(saved.message.text.find(": "), std::string::npos);
    EXPECT_EQ(ReadBytes(location.TempLog() / "inside"), "x");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"log.ziz"});
}

#ifndef _WIN32  // kills with fork and SIGKILL, and a mount namespace's tmpfs
// On a 64 KiB disk a 200 KiB save runs out of space. The earlier file, "old\r\n" plus its added
// line end, must survive whole with no partial file beside it, and the next save must work.
TEST(FullDisk, FailedSaveKeepsTheOldFileAndRetryWorks) {
    const auto disk = testing::OnSmallDisk("64k");
    // Where no small disk can be set up, the test ends early and counts as passed.
    if (!disk) return;
    const auto location = LogLocation::At(*disk);
    ASSERT_EQ(SaveTempLog(location, "old\r\n").status, SaveStatus::Written);
    const auto outcome = SaveTempLog(location, std::string(200 * 1024, 'x'));
    EXPECT_EQ(outcome.status, SaveStatus::Failed);
    EXPECT_EQ(outcome.message.text,
              "Impossibile salvare il log temporaneo " + location.TempLog().string() + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(ReadBytes(location.TempLog()), "old\r\n\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(location.folder), fs::directory_iterator()), 1);
    EXPECT_EQ(SaveTempLog(location, "new\r\n").status, SaveStatus::Written);
    EXPECT_EQ(ReadBytes(location.TempLog()), "new\r\n\r\n");
}

// Sixty times, a child saves new versions in a loop and is killed after a random 0.5 to 15 ms;
// whatever log.ziz then holds must load as exactly one whole version.
TEST(TempLogCrash, KilledSavesLeaveOneWholeVersion) {
    testing::TempFolder root;
    const auto location = LogLocation::At(root.path() / "adif");
    ASSERT_FALSE(EnsureLogFolder(location));
    // Version n is n identical lines naming n, so any mix or cut shows.
    const auto version = [](int n) {
        std::string text;
        const std::string line = "<CALL:4>V" + std::to_string(n % 1000) + "<EOR>\r\n";
        for (int i = 0; i < 200 + n % 7 * 300; ++i) text += line;
        return text;
    };
    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop; only the SIGKILL below ends it.
            for (int n = round * 1000;; ++n) SaveTempLog(location, version(n));
        }
        usleep(std::uniform_int_distribution<useconds_t>(500, 15000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const auto loaded = LoadTempLog(location);
        if (loaded.status == LoadStatus::NoTempLog) continue;  // killed before the first save
        ASSERT_EQ(loaded.status, LoadStatus::Loaded);
        const std::string first = loaded.text.substr(0, loaded.text.find("\r\n") + 2);
        // The first line is "<CALL:4>V" followed by n % 1000, so the number starts at offset 9 and
        // stoi stops at '<'. For V3 the loop tries 3, 1003, 2003 and so on below 61000; the save's
        // added \r\n is dropped by the load.
        const int n = std::stoi(first.substr(9));
        bool whole = false;
        for (int candidate = n; candidate < 1000 * 61 && !whole; candidate += 1000) {
            whole = loaded.text == version(candidate);
        }
        ASSERT_TRUE(whole) << "round " << round << ": a cut or mixed log.ziz";
    }
}
#endif

}  // namespace
}  // namespace vadozoz
