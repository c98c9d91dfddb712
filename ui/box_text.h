// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

namespace vadozoz::ui {

// How the log box shows the log, and how typed text becomes log text.
//
// Each CR LF of the log is one paragraph end of the box. Every other
// character is one character of the box, so that a box position always
// stands for one place in the log: the characters the box would not keep as
// one character of their line (U+2028 and U+2029, the frame marks U+FDD0
// and U+FDD1, a lone CR or LF), and those it would hide (NUL, U+FEFF, U+FFFC)
// show as kStandIn, as does each byte that is not UTF-8. The box is never
// read back where it was not edited, so those characters stay in the log.

inline constexpr char16_t kStandIn = u'\uFFFD';

// The box text of log text, paragraph ends as '\n' (what setPlainText and
// QTextCursor::insertText take).
QString BoxTextOf(std::string_view logText);

// The log text of text taken from the box: each paragraph end ('\n' or
// U+2029, as QTextCursor::selectedText gives it) becomes CR LF.
std::string LogTextOf(QStringView boxText);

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
