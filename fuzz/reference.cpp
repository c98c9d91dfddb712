// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference.h"

namespace vadozoz::fuzz {

// Reads the lead byte, takes the sequence length from its range, then folds in six bits per
// continuation byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. It returns false at the first bad
// byte, so `out` may already hold the code points decoded before that byte.
bool DecodeUtf8(std::string_view s, std::vector<std::uint32_t>* out) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (b0 <= 0x7F) {
            n = 1, cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            n = 2, cp = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            n = 3, cp = b0 & 0x0Fu;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            n = 4, cp = b0 & 0x07u;
        } else {
            return false;
        }
        // A sequence cut short by the end of the input fails here instead of reading past the end.
        if (s.size() - i < n) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = cp << 6 | (b & 0x3Fu);
        }
        // The check runs on the whole assembled value: overlong three- and four-byte forms,
        // surrogates, and values past 0x10FFFF are refused. A lead of F4 can still build up to
        // 0x13FFFF, so the upper bound is needed.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        if (out) out->push_back(cp);
        i += n;
    }
    return true;
}

// Works in one pass. A CR takes the LF right after it, so CR LF is not doubled: "\r\r\n" first
// becomes "\r\n\r\n", and the trailing trim then leaves "\r\n".
std::string NormalForm(std::string_view content) {
    std::string out;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    const auto endsWith = [&](std::string_view tail) {
        return out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Empty content stays empty and gets no line end.
    if (!out.empty() && !endsWith("\r\n")) out += "\r\n";
    // Only one CR LF is dropped: "a\r\n\r\n\r\n" becomes "a\r\n\r\n".
    if (endsWith("\r\n\r\n")) out.resize(out.size() - 2);
    return out;
}

// An empty string, or one with no CR or LF, counts as true.
bool OnlyCrLfLineEnds(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return false;
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
    }
    return true;
}

// Only ASCII capitals are lowered by adding 32, so every other byte compares unchanged. The bound
// i + 5 <= size keeps s[i + 4] inside the string.
std::size_t CountEorTags(std::string_view s) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    std::size_t count = 0;
    for (std::size_t i = 0; i + 5 <= s.size(); ++i) {
        if (s[i] == '<' && lower(s[i + 1]) == 'e' && lower(s[i + 2]) == 'o' && lower(s[i + 3]) == 'r' &&
            s[i + 4] == '>') {
            ++count;
        }
    }
    return count;
}

namespace {

// Chooses the length from the code point's range and spreads its bits six at a time. For example,
// 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
std::string EncodeUtf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Windows-1252 0x80..0x9F, as published by its maker.
std::uint32_t Windows1252(unsigned char b) {
    static const std::uint32_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
}

}  // namespace

// At each position it keeps the first length that DecodeUtf8 accepts as exactly one character. If
// none fits, the single byte goes through Windows1252 and the scan moves on by one, so a stray
// byte replaces only itself. For 41 E9 42, the byte E9 fails alone and as E9 42, which gives 41 C3
// A9 42.
std::string ReadAsLog(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        // UTF-8 is prefix-free: at most one length makes one whole character.
        std::size_t taken = 0;
        // Lengths stop at the end of the input, so a sequence cut short at the end falls back byte
        // by byte.
        for (std::size_t n = 1; n <= 4 && i + n <= bytes.size() && taken == 0; ++n) {
            std::vector<std::uint32_t> one;
            if (DecodeUtf8(bytes.substr(i, n), &one) && one.size() == 1) taken = n;
        }
        if (taken != 0) {
            out.append(bytes.substr(i, taken));
            i += taken;
        } else {
            out += EncodeUtf8(Windows1252(static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

namespace {

bool KnownOpening(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The sv literals keep their embedded NULs in their lengths. The one string written in two
    // pieces stops the hex escape from taking the following letter as one more hex digit.
    static const std::string_view openings[] = {
        "\x89PNG\r\n\x1a\n"sv,
        "\xff\xd8\xff"sv,
        "GIF87a"sv,
        "GIF89a"sv,
        "%PDF-"sv,
        "PK\x03\x04"sv,
        "PK\x05\x06"sv,
        "\x1f\x8b"sv,
        "7z\xbc\xaf\x27\x1c"sv,
        "Rar!\x1a\x07"sv,
        "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv,
        "SQLite format 3\0"sv,
        "\x7f"
        "ELF"sv,
        "\xff\xfe\0\0"sv,
        "\0\0\xfe\xff"sv,
    };
    // substr shortens to the input, so an input shorter than an opening never matches it.
    for (const std::string_view opening : openings) {
        if (bytes.substr(0, opening.size()) == opening) return true;
    }
    return false;
}

// The run resets on any other byte: eight NULs in a row give true, seven do not.
bool MoreThanSevenNulsInARow(std::string_view bytes) {
    std::size_t run = 0;
    for (const char c : bytes) {
        run = c == '\0' ? run + 1 : 0;
        if (run > 7) return true;
    }
    return false;
}

// An odd byte count is refused. Each pair becomes one unit in the given order, so 41 00 read
// little-endian is 0x0041. A lone low surrogate, or a high one without a low one after it, fails
// the whole read instead of producing a replacement.
std::optional<std::string> ReadUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint32_t> units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? (a * 256u + b) : (b * 256u + a));
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
            // D83D followed by DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
            out += EncodeUtf8(0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += EncodeUtf8(u);
        }
    }
    return out;
}

}  // namespace

bool PlainlyNotText(std::string_view bytes) { return KnownOpening(bytes) || MoreThanSevenNulsInARow(bytes); }

// Counts NULs at even and odd offsets of an even-length prefix. For "a\0b\0": units 2, oddNuls 2,
// evenNuls 0; 2 * 2 >= 2 and 0 <= 2, so the result is "le". Text with many NULs on both sides
// gives nothing.
std::optional<std::string> UnmarkedUtf16(std::string_view bytes) {
    std::size_t looked = bytes.size() < 4096 ? bytes.size() : 4096;
    if (looked % 2 == 1) --looked;
    if (looked < 4) return std::nullopt;
    std::size_t evenNuls = 0, oddNuls = 0;
    for (std::size_t i = 0; i < looked; i += 2) {
        if (bytes[i] == '\0') ++evenNuls;
        if (bytes[i + 1] == '\0') ++oddNuls;
    }
    const std::size_t units = looked / 2;
    if (2 * oddNuls >= units && 8 * evenNuls <= oddNuls) return "le";
    if (2 * evenNuls >= units && 8 * oddNuls <= evenNuls) return "be";
    return std::nullopt;
}

std::optional<std::string> LoadedText(std::string_view bytes) {
    // The openings are tested before the byte-order mark, so bytes that begin FF FE 00 00 are
    // refused instead of being read as little-endian UTF-16.
    if (KnownOpening(bytes)) return std::nullopt;
    const bool little = bytes.substr(0, 2) == std::string_view("\xff\xfe", 2);
    const bool big = bytes.substr(0, 2) == std::string_view("\xfe\xff", 2);
    if (!little && !big) {
        if (const auto order = UnmarkedUtf16(bytes)) {
            const auto text = ReadUtf16(bytes, *order == "be");
            // The NUL limit is checked on the decoded text, because raw UTF-16 of ASCII has a NUL
            // in every unit.
            if (!text || MoreThanSevenNulsInARow(*text)) return std::nullopt;
            return NormalForm(*text);
        }
    }
    if (little || big) {
        const auto text = ReadUtf16(bytes.substr(2), big);
        if (!text || MoreThanSevenNulsInARow(*text)) return std::nullopt;
        return NormalForm(*text);
    }
    // Only bytes without a mark reach this point, and here the NUL runs are counted in the raw
    // bytes.
    if (PlainlyNotText(bytes)) return std::nullopt;
    return NormalForm(ReadAsLog(bytes));
}

}  // namespace vadozoz::fuzz
