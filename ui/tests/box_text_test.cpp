// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "ui/box_text.h"

using namespace vadozoz::ui;

namespace {

const std::u16string S(1, kStandIn);

struct Shown {
    const char* name;
    std::string log;
    std::u16string box;  // with "\n" for each paragraph end
};

const Shown kShown[] = {
    {"CR LF is a paragraph end", "a\r\nb\r\n", u"a\nb\n"},
    {"lone CR and LF", "a\rb\nc\r", u"a" + S + u"b" + S + u"c" + S},
    {"CR before CR LF", "a\r\r\nb", u"a" + S + u"\nb"},
    {"NUL", std::string("a\0b", 3), u"a" + S + u"b"},
    {"byte-order mark first", "\xEF\xBB\xBF<EOR>", S + u"<EOR>"},
    {"U+FEFF inside", "a\xEF\xBB\xBF", u"a" + S},
    {"U+2028 U+2029", "a\xE2\x80\xA8\xE2\x80\xA9z", u"a" + S + S + u"z"},
    {"U+FDD0 U+FDD1", "\xEF\xB7\x90x\xEF\xB7\x91", S + u"x" + S},
    {"U+FFFC", "\xEF\xBF\xBC", S},
    {"kept: no-break space, tab, accents, euro", "\xC2\xA0\t\xC3\xA8\xE2\x82\xAC", u"\u00A0\t\u00E8\u20AC"},
    {"beyond the BMP", "a\xF0\x9F\x93\xBB\xF0\x9F\x93\xBB\xF0\x9F\x93\xBB", u"a\U0001F4FB\U0001F4FB\U0001F4FB"},
    {"mixed widths", "\xC3\xA9\xF0\x9F\x93\xBB\xE2\x82\xAC\xF0\x9F\x93\xBBx\xC3\xA9",
     u"\u00E9\U0001F4FB\u20AC\U0001F4FBx\u00E9"},
    {"cut sequence", "\xE2\x82x", S + S + u"x"},
    {"stray continuation", "x\x80\xBF", u"x" + S + S},
    {"overlong", "\xC0\xAF", S + S},
    {"surrogate in UTF-8", "\xED\xA0\x80", S + S + S},
    {"above U+10FFFF", "\xF4\x90\x80\x80", S + S + S + S},
    {"Windows-1252 byte", "citt\xE0", u"citt" + S},
};

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Every character of the log has one place in the box, and every position
// of the box maps back to the bytes before it, from either end of the line.
TEST(BoxText, EachLogCharacterHasOnePlaceInTheBox) {
    for (const Shown& c : kShown) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoxTextOf(c.log), c.box);
        if (c.log.find("\r\n") != std::string::npos) continue;
        const std::size_t units = UnitsOf(c.log);
        ASSERT_EQ(units, c.box.size());
        for (std::size_t u = 0; u <= units; ++u) {
            if (u > 0 && u < units && IsLowSurrogate(c.box[u])) continue;
            const std::size_t bytes = BytesBefore(c.log, units, u);
            EXPECT_EQ(BoxTextOf(std::string_view(c.log).substr(0, bytes)), c.box.substr(0, u)) << "at unit " << u;
        }
    }
}

// A Windows edit control writes a paragraph end as CR LF, Rich Edit as CR.
TEST(BoxText, ParagraphEndsAsTheBoxWritesThem) {
    EXPECT_EQ(BoxTextOf("a\r\nb\rc\r\n", u"\r\n"), u"a\r\nb" + S + u"c\r\n");
    EXPECT_EQ(BoxTextOf("a\r\n\r\nb", u"\r"), u"a\r\rb");
    EXPECT_EQ(LogTextOf(u"a\r\nb\u2029c", u"\r\n"),
              "a\r\nb\xE2\x80\xA9"
              "c");
    EXPECT_EQ(LogTextOf(u"a\rb\r", u"\r"), "a\r\nb\r\n");
}

TEST(BoxText, TypedTextBecomesLogText) {
    EXPECT_EQ(LogTextOf(u"a\u2029b\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(LogTextOf(u"\u2029"), "\r\n");
    EXPECT_EQ(LogTextOf(u"citt\u00E0 \u20AC\U0001F4FB"), "citt\xC3\xA0 \xE2\x82\xAC\xF0\x9F\x93\xBB");
    // What the box shows stays what it shows: a typed stand-in is itself.
    EXPECT_EQ(LogTextOf(S), "\xEF\xBF\xBD");
    // A lone surrogate has no UTF-8 of its own.
    EXPECT_EQ(LogTextOf(u"a\xD800"
                        "b"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(BoxText, LongWords) {
    const std::pair<const char*, bool> cases[] = {
        {"abc def ghi", false},     {"x abcd y", true},         {"ab12", true},
        {"ab<c:d>ef/gh-ij", false}, {"\xC3\xA0\xC3\xA0", true},  // accents count by byte
    };
    for (const auto& [line, longWord] : cases) EXPECT_EQ(HasLongWord(line, 3), longWord) << line;
}
