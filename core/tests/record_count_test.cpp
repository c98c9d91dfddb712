// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/record_count.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace vadozoz {
namespace {

// One input and the number of records CountRecords must find in it.
struct CountCase {
    std::string_view text;
    std::size_t count;
};

class CountRecordsCases : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountRecordsCases, Counts) { EXPECT_EQ(CountRecords(GetParam().text), GetParam().count); }

// A record ends only at the five bytes '<', E, O, R, '>' with the letters in either case and
// nothing between them, not even a line break. Field lengths such as CALL:5 are not used to skip
// data. A tag cut by another, as in "<EO<EOR>R>", counts only the whole inner one.
INSTANTIATE_TEST_SUITE_P(Tags, CountRecordsCases,
                         ::testing::Values(CountCase{"", 0}, CountCase{"<EOR", 0}, CountCase{"<EOR>", 1},
                                           CountCase{"<eor>", 1}, CountCase{"<Eor>", 1}, CountCase{"<eOr>", 1},
                                           CountCase{"EOR>", 0}, CountCase{"<E OR>", 0}, CountCase{"< EOR>", 0},
                                           CountCase{"<EOR><EOR>", 2}, CountCase{"<EO<EOR>R>", 1},
                                           CountCase{"<EOR>\r\n\r\ntext\r\n<EOR>", 2}, CountCase{"<EOH>", 0},
                                           CountCase{"<CALL:5><EOR><EOR>", 2}, CountCase{"<EOR\r\n>", 0},
                                           // Letters that differ from e, o, r only in bit 5 must not pass.
                                           CountCase{"<%OR>", 0}, CountCase{"<E/R>", 0}, CountCase{"<EO2>", 0},
                                           CountCase{"x<EOR>x", 1}));

TEST(CountRecords, AgreesWithAPlainScanOnEveryAlignment) {
    // Long enough for a vectorised loop to run its main body and its tail.
    std::string text;
    // Every seventh piece is a lower-case tag, every fifth of the rest a cut-off "<EO", and the
    // others hold one upper-case tag.
    for (int i = 0; i < 300; ++i) text += (i % 7 == 0) ? "<eor>" : (i % 5 == 0 ? "<EO" : "ab<EOR>c");
    // Cutting 0 to 39 bytes off the front moves every tag to a new offset in the view.
    for (std::size_t start = 0; start < 40; ++start) {
        const std::string_view view = std::string_view(text).substr(start);
        std::size_t plain = 0;
        // The reference count tries each 5-byte window and applies the same case rule as the cases
        // above.
        for (std::size_t i = 0; i + 5 <= view.size(); ++i) {
            const auto s = view.substr(i, 5);
            plain += s[0] == '<' && (s[1] == 'E' || s[1] == 'e') && (s[2] == 'O' || s[2] == 'o') &&
                     (s[3] == 'R' || s[3] == 'r') && s[4] == '>';
        }
        EXPECT_EQ(CountRecords(view), plain) << start;
    }
}

// The caption has no thousands separators, and the word stays "record" for any count, 1 included.
TEST(RecordCountCaption, Wording) {
    EXPECT_EQ(RecordCountCaption(""), "0 record presenti");
    EXPECT_EQ(RecordCountCaption("<CALL:2>QX<EOR>\r\n"), "1 record presenti");
    EXPECT_EQ(CountCaption(12), "12 record presenti");
    EXPECT_EQ(CountCaption(1234567), "1234567 record presenti");
}

TEST(CountRecords, PublishedAdifTestFile) {
    const auto path = testing::SharedFixture("adif-3.1.6-test-qsos.adi");
    // An empty path means the published file is not on this machine, so the test skips instead of
    // failing.
    if (path.empty()) {
        GTEST_SKIP() << "checks the record count of the test file published with ADIF 3.1.6 "
                        "(adif-3.1.6-test-qsos.adi, 6191 records)"
                     << testing::kNoSharedFixtures;
    }
    EXPECT_EQ(CountRecords(testing::ReadBytes(path)), 6191u);
}

}  // namespace
}  // namespace vadozoz
