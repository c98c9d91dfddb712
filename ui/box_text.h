// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vadozoz::ui {

// How the log box shows the log, and how typed text becomes log text, in
// the UTF-16 that every toolkit's text box holds.
//
// Each CR LF of the log is one paragraph end of the box, written as the
// toolkit's box writes it ("\n" in Qt, "\r\n" in a Windows edit control). Every other
// character is one character of the box, so that a box position always
// stands for one place in the log: the characters the box would not keep as
// one character of their line (U+2028 and U+2029, the frame marks U+FDD0
// and U+FDD1, a lone CR or LF), and those it would hide (NUL, U+FEFF, U+FFFC)
// show as kStandIn, as does each byte that is not UTF-8. The box is never
// read back where it was not edited, so those characters stay in the log.

inline constexpr char16_t kStandIn = u'\uFFFD';

// The box text of log text, with `paragraphEnd` for each CR LF.
std::u16string BoxTextOf(std::string_view logText, std::u16string_view paragraphEnd = u"\n");

// The log text of text taken from the box: each paragraph end becomes CR
// LF. With "\n" a U+2029 is one as well, as Qt's selections give it.
std::string LogTextOf(std::u16string_view boxText, std::u16string_view paragraphEnd = u"\n");

// Positions within one line of the log (no CR LF inside): how many UTF-16
// units of the box its bytes take, and how many bytes its first `units`
// units take, counted from whichever end of the line is nearer.
std::size_t UnitsOf(std::string_view line);
std::size_t BytesBefore(std::string_view line, std::size_t lineUnits, std::size_t units);

// True when the line holds a run of more than `bytes` bytes of letters,
// digits and characters beyond ASCII: a word with no space or sign in it
// where word wrap could break the line.
bool HasLongWord(std::string_view line, std::size_t bytes);

}  // namespace vadozoz::ui
