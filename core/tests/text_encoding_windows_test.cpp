// SPDX-License-Identifier: GPL-3.0-or-later
// The log's bytes in each ANSI code page Windows may use, not only the one
// of the machine that runs the tests.
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vadozoz {
namespace {

struct Encoding {
    const char* what;
    unsigned codePage;
    std::string utf8;
    std::optional<std::string> bytes;  // nothing: refused
};

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.what; }

class EncodeForCodePageTest : public ::testing::TestWithParam<Encoding> {};

TEST_P(EncodeForCodePageTest, WritesEachCharacterOrRefuses) {
    EXPECT_EQ(EncodeForCodePage(GetParam().utf8, GetParam().codePage), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, EncodeForCodePageTest,
    ::testing::Values(Encoding{"Windows-1252", 1252, "caffè 73 €\r\n", "caff\xe8 73 \x80\r\n"},
                      Encoding{"NUL bytes", 1252, std::string("a\0b", 3), std::string("a\0b", 3)},
                      Encoding{"empty", 1252, "", ""}, Encoding{"not in Windows-1252", 1252, "73 ✓", std::nullopt},
                      // WC_NO_BEST_FIT_CHARS: no "a" for "ā", no "?" for anything.
                      Encoding{"best fit refused", 1252, "Māra", std::nullopt},
                      Encoding{"not UTF-8", 1252, "bad \xff byte", std::nullopt},
                      Encoding{"cut UTF-8 sequence", 1252, "caff\xc3", std::nullopt},
                      Encoding{"Windows-1251", 1251, "Привет", "\xcf\xf0\xe8\xe2\xe5\xf2"},
                      Encoding{"not in Windows-1251", 1251, "caffè", std::nullopt},
                      Encoding{"Shift JIS", 932, "日本", "\x93\xfa\x96\x7b"},
                      // The UTF-8 code page: written unchanged, whatever the characters.
                      Encoding{"UTF-8 code page", 65001, "caffè ✓ 日本 𝄞\r\n", "caffè ✓ 日本 𝄞\r\n"},
                      Encoding{"UTF-8 code page, not UTF-8", 65001, "bad \xff byte", std::nullopt},
                      Encoding{"UTF-8 code page, empty", 65001, "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct Decoding {
    const char* what;
    unsigned codePage;
    std::string bytes;
    std::string utf8;
};

void PrintTo(const Decoding& d, std::ostream* os) { *os << d.what; }

class DecodeCodePageTest : public ::testing::TestWithParam<Decoding> {};

TEST_P(DecodeCodePageTest, ReadsTheCodePageTheSaveWrote) {
    EXPECT_EQ(DecodeCodePage(GetParam().bytes, GetParam().codePage), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(CodePages, DecodeCodePageTest,
                         ::testing::Values(Decoding{"Windows-1252", 1252, "caff\xe8 \x80", "caffè €"},
                                           // Bytes that happen to be valid UTF-8 are still Windows-1252 here.
                                           Decoding{"Windows-1252 that looks like UTF-8", 1252, "\xc3\xa9", "Ã©"},
                                           Decoding{"Windows-1251", 1251, "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},
                                           Decoding{"Shift JIS", 932, "\x93\xfa\x96\x7b", "日本"},
                                           Decoding{"UTF-8 code page", 65001, "caffè ✓", "caffè ✓"},
                                           // Left from before the switch to the UTF-8 code page.
                                           Decoding{"UTF-8 code page, Windows-1252 bytes", 65001,
                                                    "Citt\xc3\xa0 caff\xe8", "Città caffè"},
                                           Decoding{"empty", 1252, "", ""}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Every byte a save can write in a one-byte ANSI code page, the five or so
// each leaves unassigned included, loads and saves back as the same byte.
TEST(CodePageRoundTrip, EveryByteOfTheOneByteCodePages) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    for (const unsigned codePage : {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u}) {
        const std::string utf8 = DecodeCodePage(bytes, codePage);
        EXPECT_TRUE(IsValidUtf8(utf8)) << "code page " << codePage;
        const auto saved = EncodeForCodePage(utf8, codePage);
        ASSERT_TRUE(saved) << "code page " << codePage;
        for (int b = 0; b < 256; ++b) {
            EXPECT_EQ(saved->size() > static_cast<std::size_t>(b) ? static_cast<unsigned char>((*saved)[b]) : -1, b)
                << "code page " << codePage << ", byte " << b;
        }
    }
}

}  // namespace
}  // namespace vadozoz
