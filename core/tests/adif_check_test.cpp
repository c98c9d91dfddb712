// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/adif_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vadozoz {
namespace {

const std::string kRecord =
    "<CALL:6>QX1ABC<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>20m<MODE:3>SSB<RST_SENT:2>59<EOR>\r\n";

// A problem as the box names it: its kind, line, and for a wrong length what
// a reader reads, with the length that would be right.
struct Found {
    AdifProblemKind kind;
    std::size_t line;
    std::string read;
    std::size_t rightLength;

    bool operator==(const Found&) const = default;
};

// Keeps the four fields a case compares, in CheckAdif's order; tag and value text are checked
// apart, in NamesTheTagAndTheValueAsTyped.
std::vector<Found> FoundIn(std::string_view log) {
    std::vector<Found> found;
    for (const AdifProblem& p : CheckAdif(log).problems) found.push_back({p.kind, p.line, p.read, p.rightLength});
    return found;
}

// Lets gtest print both vectors when EXPECT_EQ fails; the kind shows as its number.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << "{" << static_cast<int>(f.kind) << ", line " << f.line << ", \"" << f.read << "\", " << f.rightLength
               << "}";
}

using K = AdifProblemKind;

// Problems are expected in order. With <CALL:7>, seven characters "DL1XY<B" are read where five
// were typed before the next tag; with <CALL:2>K1ABC, "K1" is read and the missing <EOR> follows
// as a second problem on the same line.
TEST(CheckAdif, ReadsTheLogAsAReaderDoes) {
    const struct {
        const char* what;
        std::string log;
        std::vector<Found> found;
    } cases[] = {
        {"an empty log", "", {}},
        {"records as Salva writes them", kRecord + kRecord, {}},
        {"notes between and after records", kRecord + "nota\r\n\r\n" + kRecord + "73!", {}},
        {"lower-case tags, a blank before the next tag", "<call:5>DL1XY <eor>\r\n<Eor>", {}},
        {"a header ended by <EOH>", "Vadozoz <ADIF_VER:5>3.1.4<EOH>\r\n" + kRecord, {}},
        {"a length too short", kRecord + "<CALL:5>DL1XYZ<EOR>", {{K::WrongLength, 2, "DL1XY", 6}}},
        {"a length too long reads into the next tag",
         "<CALL:7>DL1XY<BAND:3>20m<EOR>",
         {{K::WrongLength, 1, "DL1XY<B", 5}}},
        {"a length too long reads on into the next line",
         "<RST_SENT:4>59<EOR>\r\n" + kRecord,
         {{K::WrongLength, 1, "59<E", 2}}},
        {"the last value of the log", "<CALL:2>K1ABC", {{K::WrongLength, 1, "K1", 5}, {K::NoEndOfRecord, 1, "", 0}}},
        {"text before the first record", "nota" + kRecord, {{K::TextBeforeLog, 1, "", 0}}},
        {"a blank line before the first record", "\r\n" + kRecord, {{K::TextBeforeLog, 1, "", 0}}},
        {"only notes", "nota", {{K::TextBeforeLog, 1, "", 0}}},
        {"a tag with no length", kRecord + "<CALL:6>QX1ABC<RST_SENT3>59<EOR>", {{K::BrokenTag, 2, "", 0}}},
        {"a tag with a blank in it", kRecord + "< CALL:6>QX1ABC<EOR>", {{K::BrokenTag, 2, "", 0}}},
        {"a tag never closed", kRecord + "<CALL:6 QX1ABC<EOR>", {{K::BrokenTag, 2, "", 0}}},
        {"a type of two letters", kRecord + "<QSO_DATE:8:DD>20150305<EOR>", {{K::BrokenTag, 2, "", 0}}},
        {"a record without <EOR>", kRecord + "<CALL:6>QX1ABC\r\n" + kRecord, {{K::NoEndOfRecord, 2, "", 0}}},
        {"fields after the last <EOR> of a line", "<CALL:2>K1<EOR><BAND:3>20m\r\n", {{K::NoEndOfRecord, 1, "", 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(FoundIn(c.log), c.found) << c.what;
}

TEST(CheckAdif, NamesTheTagAndTheValueAsTyped) {
    const AdifCheck check = CheckAdif("<CALL:5>DL1XYZ<EOR>\r\nx <b> y");
    ASSERT_EQ(check.problems.size(), 2u);
    EXPECT_EQ(check.problems[0].tag, "<CALL:5>");
    EXPECT_EQ(check.problems[0].value, "DL1XYZ");
    EXPECT_EQ(check.problems[1].tag, "<b>");
    EXPECT_FALSE(check.LengthsMendAll());
}

// Beyond ASCII a value is counted as the exported file counts it: here in
// UTF-8 bytes, "é" two of them; with a one-byte code page, one.
TEST(CheckAdif, CountsAValueAsTheExportedFileDoes) {
    const std::string log = "<NAME:5>Renée<EOR>";
    const auto bytes = [](std::string_view s) { return s.size(); };
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "Renée" is 5 here and
    // 6 by bytes. By bytes, <NAME:5> reads "René" and 6 is right.
    const auto characters = [](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    ASSERT_EQ(CheckAdif(log, bytes).problems.size(), 1u);
    EXPECT_EQ(CheckAdif(log, bytes).problems[0].rightLength, 6u);
    EXPECT_EQ(CheckAdif(log, bytes).problems[0].read, "René");
    EXPECT_TRUE(CheckAdif(log, characters).Clean());
#ifndef _WIN32
    EXPECT_EQ(LengthInExport("Renée"), 6u);
#endif
    EXPECT_EQ(LengthInExport("QX1ABC"), 6u);
}

TEST(CorrectLengths, SetsEveryLengthRightInOneEdit) {
    // Three wrong lengths: CALL 5 for six characters, BAND 10 for "20m", and CALL 123 for "K1A",
    // the blank before <EOR> not counted.
    const std::string log = kRecord + "<CALL:5>DL1XYZ<QSO_DATE:8:D>20150305<BAND:10>20m<EOR>\r\nnota\r\n" +
                            "<CALL:123>K1A <EOR>\r\n" + kRecord;
    const AdifCheck check = CheckAdif(log);
    ASSERT_TRUE(check.LengthsMendAll());
    ASSERT_EQ(check.problems.size(), 3u);
    const LogEdit edit = CorrectLengths(log, check);
    std::string corrected = log;
    corrected.replace(edit.offset, edit.removed, edit.inserted);
    EXPECT_EQ(corrected, kRecord + "<CALL:6>DL1XYZ<QSO_DATE:8:D>20150305<BAND:3>20m<EOR>\r\nnota\r\n" +
                             "<CALL:3>K1A <EOR>\r\n" + kRecord);
    // From the first length to the last: the records around stay untouched.
    EXPECT_EQ(edit.offset, kRecord.size() + 6);
    EXPECT_TRUE(CheckAdif(corrected).Clean());
}

}  // namespace
}  // namespace vadozoz
