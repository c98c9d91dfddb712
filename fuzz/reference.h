// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain, obviously-right versions of what the core does fast, for the
// fuzzers to compare against. They share no code with core/ on purpose, and
// are built without coverage so that the fuzzer steers by the core alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vadozoz::fuzz {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Appends the code points to `out` when given.
bool DecodeUtf8(std::string_view s, std::vector<std::uint32_t>* out = nullptr);

// The form a temporary log's content is read back in: each CR LF, lone CR
// and lone LF becomes CR LF; a last line without a line end gets one; and
// when that ends in CR LF CR LF, the final CR LF (the one a save adds) goes.
std::string NormalForm(std::string_view content);

// True when every CR is followed by LF and every LF follows a CR.
bool OnlyCrLfLineEnds(std::string_view s);

// "<EOR>" at every position, the letters in either case, nothing clever.
std::size_t CountEorTags(std::string_view s);

// What a temporary log's bytes are read as, in UTF-8: each strict UTF-8
// sequence as it is, and each byte that starts none on its own, as its
// Windows-1252 character (the five bytes Windows-1252 leaves unassigned as
// the C1 controls of the same numbers). Line ends are ASCII, so this and
// NormalForm may be applied in either order.
std::string ReadAsLog(std::string_view bytes);

// True for bytes that a temporary log never holds: the opening of a known
// binary file (an image, an archive, a document, a program, UTF-32), or
// more than seven NUL bytes in a row.
bool PlainlyNotText(std::string_view bytes);

// For bytes without a byte-order mark that read as UTF-16: "le" where at
// least half of the odd bytes of the first 4096 (an even count, four at
// least) are NUL and the even ones hold at most an eighth as many NULs,
// "be" the other way round; nothing otherwise.
std::optional<std::string> UnmarkedUtf16(std::string_view bytes);

// The log text that a load gives for a temporary log's bytes, or nothing
// where it refuses them: UTF-16 after its byte-order mark (little- or
// big-endian), or without one as UnmarkedUtf16 says, as that, strictly,
// else as ReadAsLog; in NormalForm.
std::optional<std::string> LoadedText(std::string_view bytes);

}  // namespace vadozoz::fuzz
