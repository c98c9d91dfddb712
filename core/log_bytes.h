// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the bytes of a temporary log are, before they are read as its text:
// a file that is plainly no log must never be loaded as mojibake and then
// saved over.
namespace vadozoz {

enum class LogEncoding {
    SystemText,  // the program's own encoding (text_encoding.h)
    Utf16Le,     // UTF-16 behind its byte-order mark, as Notepad's "Unicode"
    Utf16Be,
    NotText,  // an image, an archive, a run of NUL bytes...
};

struct LogBytesKind {
    LogEncoding encoding;
    std::string why;            // NotText: what the bytes are, for the message
    std::size_t markBytes = 0;  // UTF-16: the byte-order mark's, 0 where there is none
};

// More NUL bytes in a row than this are no hand-typed log (a pasted NUL or
// two are kept); a file of zeros, as a crash can leave, has far more.
inline constexpr std::size_t kMostNulsInARow = 7;

// UTF-16 without a byte-order mark is told by its NULs: in every other byte
// of its opening, and only there (the high half of a Latin character).
LogBytesKind KindOfLogBytes(std::string_view bytes);

// The UTF-8 text of UTF-16 bytes that follow a byte-order mark (the mark
// itself left out), or nothing where they are not whole, valid UTF-16.
std::optional<std::string> DecodeUtf16(std::string_view afterMark, bool bigEndian);

// The why of a text holding more NUL characters in a row than a log does;
// empty for none.
std::string NulRun(std::string_view text);

}  // namespace vadozoz
