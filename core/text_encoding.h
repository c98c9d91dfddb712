// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vadozoz {

// The bytes of a log file as UTF-8. Elsewhere than on Windows: valid UTF-8
// stays as it is; anything else was written by an older Windows program and
// is read as Windows-1252, so that no character is lost, one byte at a time,
// for each byte that starts no valid sequence: the UTF-8 around a stray byte
// is kept. On Windows: the system's ANSI code page, the one EncodeForSystem
// writes.
std::string DecodeLogBytes(std::string bytes);

// UTF-8 text in the system's code page for writing (UTF-8 itself elsewhere
// than on Windows), or nothing when a character cannot be held by it (it must
// never become "?").
std::optional<std::string> EncodeForSystem(std::string utf8);

bool IsValidUtf8(std::string_view bytes);

// The length (1 to 4) of the valid UTF-8 sequence that starts at p[0] of the
// `left` bytes there, with its code point in `codePoint` where given; 0 where
// none starts: a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF, or a sequence cut short.
std::size_t Utf8SequenceAt(const unsigned char* p, std::size_t left, char32_t* codePoint = nullptr);

// Appends the UTF-8 of one code point (not a surrogate).
void AppendUtf8(std::string& out, char32_t codePoint);

// UTF-16, as text boxes and Notepad's "Unicode" files hold it: a code point
// beyond the BMP is a pair of surrogates.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
constexpr char32_t FromSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
// Appends the UTF-16 of one code point (not a surrogate).
void AppendUtf16(std::u16string& out, char32_t codePoint);

// The reading of DecodeLogBytes elsewhere than on Windows: UTF-8, and each
// byte that starts no valid sequence as its Windows-1252 character.
std::string DecodeUtf8OrWindows1252(std::string bytes);

#ifdef _WIN32
// Windows writes and reads the log in the system's ANSI code page (GetACP);
// these take the code page, so that every one of them can be tried.
std::optional<std::string> EncodeForCodePage(std::string utf8, unsigned codePage);
std::string DecodeCodePage(std::string bytes, unsigned codePage);
#endif

}  // namespace vadozoz
