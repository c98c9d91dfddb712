// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_text.h"

#include <algorithm>

#include "core/text_encoding.h"

namespace vadozoz::ui {
namespace {

// What the box shows as kStandIn besides a lone CR or LF.
constexpr char32_t kHidden[] = {
    0x0000,  // NUL: nothing to see
    0x2028,  // line separator: a line break inside the paragraph
    0x2029,  // paragraph separator: a paragraph end
    0xFDD0,  // the start and end marks of QTextDocument's frames: paragraph ends
    0xFDD1,
    0xFEFF,  // zero-width no-break space, a byte-order mark: invisible
    0xFFFC,  // object replacement: the place of an object that is not there
};

bool IsHidden(char32_t cp) { return std::find(std::begin(kHidden), std::end(kHidden), cp) != std::end(kHidden); }

// The length of the character at the start of p[0, n), n > 0: 2 to 4 for a
// valid UTF-8 sequence (its code point in `cp`), else 1: ASCII, or a byte
// that is not UTF-8 and stands for itself.
std::size_t CharLength(const unsigned char* p, std::size_t n, char32_t& cp) {
    if (const std::size_t len = Utf8SequenceAt(p, n, &cp)) return len;
    cp = p[0];
    return 1;
}

std::size_t CharLength(const unsigned char* p, std::size_t n) {
    char32_t cp;
    return CharLength(p, n, cp);
}

// The length of the character that ends at p[end]. Valid sequences cannot
// overlap, so this splits the bytes as CharLength does from the front.
std::size_t CharLengthBefore(const unsigned char* p, std::size_t end) {
    if (p[end - 1] < 0x80) return 1;
    for (std::size_t len = 2; len <= 4 && len <= end; ++len) {
        if (CharLength(p + end - len, len) == len) return len;
    }
    return 1;
}

// A character beyond the BMP is a surrogate pair in the box.
std::size_t UnitsOfLength(std::size_t length) { return length == 4 ? 2 : 1; }

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::u16string BoxTextOf(std::string_view logText, std::u16string_view paragraphEnd) {
    const unsigned char* p = Bytes(logText);
    const std::size_t n = logText.size();
    std::u16string box;
    box.reserve(n);
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80 && c != '\0' && c != '\r' && c != '\n') {
            box += static_cast<char16_t>(c);
            ++i;
        } else if (c == '\r' && i + 1 < n && p[i + 1] == '\n') {
            box += paragraphEnd;
            i += 2;
        } else {
            char32_t cp;
            const std::size_t len = CharLength(p + i, n - i, cp);
            if (len == 1 || IsHidden(cp)) {
                box += kStandIn;
            } else {
                AppendUtf16(box, cp);
            }
            i += len;
        }
    }
    return box;
}

std::string LogTextOf(std::u16string_view boxText, std::u16string_view paragraphEnd) {
    std::string log;
    log.reserve(boxText.size());
    const bool qtEnds = paragraphEnd == u"\n";
    for (std::size_t i = 0; i < boxText.size();) {
        if (boxText.substr(i).starts_with(paragraphEnd) || (qtEnds && boxText[i] == u'\u2029')) {
            log += "\r\n";
            i += qtEnds ? 1 : paragraphEnd.size();
            continue;
        }
        char32_t cp = boxText[i++];
        if (IsHighSurrogate(cp) && i < boxText.size() && IsLowSurrogate(boxText[i])) {
            cp = FromSurrogates(cp, boxText[i++]);
        } else if (IsSurrogate(cp)) {
            cp = kStandIn;  // a lone surrogate has no UTF-8
        }
        AppendUtf8(log, cp);
    }
    return log;
}

std::size_t UnitsOf(std::string_view line) {
    const unsigned char* p = Bytes(line);
    std::size_t units = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t len = p[i] < 0x80 ? 1 : CharLength(p + i, line.size() - i);
        units += UnitsOfLength(len);
        i += len;
    }
    return units;
}

std::size_t BytesBefore(std::string_view line, std::size_t lineUnits, std::size_t units) {
    const unsigned char* p = Bytes(line);
    const std::size_t n = line.size();
    // One byte a unit throughout: every character is ASCII or a stray byte.
    if (lineUnits == n) return std::min(units, n);
    if (units <= lineUnits / 2) {
        std::size_t i = 0;
        for (std::size_t u = 0; u < units && i < n;) {
            const std::size_t len = p[i] < 0x80 ? 1 : CharLength(p + i, n - i);
            u += UnitsOfLength(len);
            i += len;
        }
        return i;
    }
    std::size_t end = n;
    for (std::size_t u = units; u < lineUnits && end > 0;) {
        const std::size_t len = CharLengthBefore(p, end);
        u += UnitsOfLength(len);
        end -= len;
    }
    return end;
}

bool HasLongWord(std::string_view line, std::size_t bytes) {
    std::size_t run = 0;
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        const bool word = c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
        run = word ? run + 1 : 0;
        if (run > bytes) return true;
    }
    return false;
}

}  // namespace vadozoz::ui
