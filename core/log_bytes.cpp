// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_bytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text_encoding.h"

namespace vadozoz {
namespace {

// `what` completes the message after the file's name, so it begins with its verb.
struct Signature {
    std::string_view start;
    std::string_view what;
};

using namespace std::string_view_literals;

// The openings of the files most often found where a text was expected.
constexpr std::array kSignatures = {
    Signature{"\x89PNG\r\n\x1a\n"sv, "è un'immagine PNG"},
    Signature{"\xff\xd8\xff"sv, "è un'immagine JPEG"},
    Signature{"GIF87a"sv, "è un'immagine GIF"},
    Signature{"GIF89a"sv, "è un'immagine GIF"},
    Signature{"%PDF-"sv, "è un documento PDF"},
    Signature{"PK\x03\x04"sv, "è un archivio ZIP o un documento d'ufficio"},
    Signature{"PK\x05\x06"sv, "è un archivio ZIP"},
    Signature{"\x1f\x8b"sv, "è un archivio gzip"},
    Signature{"7z\xbc\xaf\x27\x1c"sv, "è un archivio 7-Zip"},
    Signature{"Rar!\x1a\x07"sv, "è un archivio RAR"},
    Signature{"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv, "è un documento di Office"},
    Signature{"SQLite format 3\0"sv, "è un database SQLite"},
    Signature{"\x7f"
              "ELF"sv,
              "è un programma"},
    // Before the UTF-16 marks, which they begin with.
    Signature{"\xff\xfe\0\0"sv, "è testo UTF-32, che Vadozoz non legge"},
    Signature{"\0\0\xfe\xff"sv, "è testo UTF-32, che Vadozoz non legge"},
};

// NULs in at least half of the odd bytes (little-endian) or of the even
// ones (big-endian) of the opening, and few in the other half (where only
// a character such as U+0100 or a surrogate's half puts one).
std::optional<LogEncoding> UnmarkedUtf16(std::string_view bytes) {
    // At most 4096 bytes are looked at, rounded down to an even count so every unit counted has
    // both of its bytes. Fewer than 4 bytes (two units) are never taken for UTF-16.
    const std::size_t looked = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t{1};
    if (looked < 4) return std::nullopt;
    std::size_t nuls[2] = {0, 0};
    // nuls[0] counts NULs at even offsets and nuls[1] counts them at odd offsets.
    for (std::size_t i = 0; i < looked; ++i) nuls[i % 2] += bytes[i] == '\0';
    const std::size_t units = looked / 2;
    // As an example, "ab" in little-endian is 61 00 62 00, which gives units 2, nuls[1] 2 and
    // nuls[0] 0. Then 4 >= 2 and 0 <= 2, so the result is Utf16Le. The other half may hold at most
    // one NUL for every eight in the first.
    if (nuls[1] * 2 >= units && nuls[0] * 8 <= nuls[1]) return LogEncoding::Utf16Le;
    if (nuls[0] * 2 >= units && nuls[1] * 8 <= nuls[0]) return LogEncoding::Utf16Be;
    return std::nullopt;
}

}  // namespace

std::string NulRun(std::string_view text) {
    // The view takes kMostNulsInARow + 1 bytes of the eight-NUL literal. Any run that long,
    // anywhere in the text, is enough.
    const std::string_view nuls("\0\0\0\0\0\0\0\0", kMostNulsInARow + 1);
    if (text.find(nuls) == std::string_view::npos) return {};
    return "contiene più di " + std::to_string(kMostNulsInARow) + " byte nulli di fila";
}

// Signatures are checked first, so the UTF-32 little-endian mark FF FE 00 00 wins over the UTF-16
// mark it begins with. Next come the UTF-16 marks, with markBytes 2, then unmarked UTF-16, with
// markBytes 0. Only after those is the text checked for a NUL run, and only after that is it taken
// as the program's own text.
LogBytesKind KindOfLogBytes(std::string_view bytes) {
    for (const Signature& s : kSignatures) {
        if (bytes.starts_with(s.start)) return {LogEncoding::NotText, std::string(s.what)};
    }
    if (bytes.starts_with("\xff\xfe"sv)) return {LogEncoding::Utf16Le, {}, 2};
    if (bytes.starts_with("\xfe\xff"sv)) return {LogEncoding::Utf16Be, {}, 2};
    if (const auto utf16 = UnmarkedUtf16(bytes)) return {*utf16, {}, 0};
    if (std::string why = NulRun(bytes); !why.empty()) return {LogEncoding::NotText, std::move(why)};
    return {LogEncoding::SystemText, {}};
}

// An odd byte count is rejected. Each unit is read in the byte order asked for. A lone low
// surrogate is rejected. A high surrogate must be followed by a whole low unit, and the two become
// one code point, with i skipping the extra unit.
std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? char32_t(p[i] << 8 | p[i + 1]) : char32_t(p[i + 1] << 8 | p[i]);
    };
    std::string out;
    // This reserves 1.5 times the input: a two-byte unit gives at most three UTF-8 bytes, and a
    // four-byte surrogate pair gives four.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (IsLowSurrogate(cp)) return std::nullopt;  // a second half alone
        if (IsHighSurrogate(cp)) {
            // A high surrogate in the last unit has no second half to pair with.
            if (i + 4 > bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (!IsLowSurrogate(low)) return std::nullopt;
            cp = FromSurrogates(cp, low);
            i += 2;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace vadozoz
