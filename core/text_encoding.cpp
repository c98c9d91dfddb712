// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include <cstdint>

namespace vadozoz {
namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code
// points, as Windows itself maps them.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Writes cp as one to four UTF-8 bytes chosen by its range; for U+00E9, 0xE9 >> 6 = 3 gives 0xC3
// and 0xE9 & 0x3F = 0x29 gives 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points past U+FFFF become a surrogate pair: for U+1F600, 0xF600 >> 10 = 0x3D gives 0xD83D
// and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

// Returns the length of the valid sequence at p, storing its code point when codePoint is not
// null. It returns 0 for a stray lead or continuation byte, a cut sequence, an overlong form, a
// value past U+10FFFF or a surrogate. p[0] is always read, so left must be at least 1.
std::size_t Utf8SequenceAt(const unsigned char* p, std::size_t left, char32_t* codePoint) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        if (codePoint) *codePoint = c;
        return 1;
    }
    std::size_t len;
    char32_t min;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    if (left < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the two-byte minimum 0x80, and ED A0 80 decodes to the
    // surrogate 0xD800; both give 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = cp;
    return len;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = Utf8SequenceAt(p + i, n - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string DecodeUtf8OrWindows1252(std::string bytes) {
    // Valid input comes back unchanged.
    if (IsValidUtf8(bytes)) return bytes;
    // One stray byte must not turn the rest of the log into mojibake: every
    // valid sequence stays as it is, and only each byte that starts none is
    // read as Windows-1252.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::string out;
    out.reserve(n + n / 2);
    for (std::size_t i = 0; i < n;) {
        std::size_t run = i;
        while (run < n && p[run] < 0x80) ++run;  // text is mostly ASCII: copy it in bulk
        out.append(bytes, i, run - i);
        if ((i = run) == n) break;
        if (const std::size_t len = Utf8SequenceAt(p + i, n - i)) {
            out.append(bytes, i, len);
            i += len;
        } else {
            // p[i] is at least 0x80 here. Bytes 0x80 to 0x9F go through the table; 0xA0 to 0xFF
            // are the same code point in Windows-1252, so 0xE8 becomes U+00E8, written as C3 A8.
            AppendUtf8(out, p[i] < 0xA0 ? kCp1252High[p[i] - 0x80] : p[i]);
            ++i;
        }
    }
    return out;
}

// Windows reads and writes the system's code page: text_encoding_windows.cpp.
#ifndef _WIN32
std::string DecodeLogBytes(std::string bytes) { return DecodeUtf8OrWindows1252(std::move(bytes)); }

// Outside Windows the system encoding is UTF-8: valid text is written unchanged and anything else
// is refused.
std::optional<std::string> EncodeForSystem(std::string utf8) {
    if (!IsValidUtf8(utf8)) return std::nullopt;
    return utf8;
}
#endif

}  // namespace vadozoz
