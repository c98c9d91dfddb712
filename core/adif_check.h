// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vadozoz {

// The log read as an ADIF reader reads it, before an export: the places
// where a reader would take something other than what the box shows. The
// log is free text, so only what a reader trips on counts; a line with no
// "<" after the first record is a note, which readers skip.

enum class AdifProblemKind {
    WrongLength,    // a field's length differs from its value's: the reader
                    // cuts the value short or reads on into what follows
    BrokenTag,      // a "<" that opens no tag a reader can parse
    TextBeforeLog,  // text before the first "<": a header with no end
    NoEndOfRecord,  // fields with no <EOR> after them on their line
};

struct AdifProblem {
    AdifProblemKind kind;
    std::size_t line;  // from 1, as the log box's lines
    // WrongLength: the field's tag and its value up to the next "<" or the
    // line's end; BrokenTag: the tag as written, up to its ">" or the
    // line's end.
    std::string tag;
    std::string value;
    // WrongLength: what a reader takes as the value (line ends in it shown
    // as blanks), and where the length's digits lie in the log.
    std::string read;
    std::size_t lengthAt = 0;
    std::size_t lengthDigits = 0;
    std::size_t rightLength = 0;
};

struct AdifCheck {
    std::vector<AdifProblem> problems;  // in the order of the log

    bool Clean() const { return problems.empty(); }
    // True when setting the lengths right mends every problem.
    bool LengthsMendAll() const;
};

// A value's length as the exported file counts it: its bytes in the file's
// encoding (UTF-8; on Windows the system's code page, one byte a character
// in most of them).
std::size_t LengthInExport(std::string_view utf8);

using LengthOf = std::function<std::size_t(std::string_view)>;

// The problems of the log, all of them, in one pass.
AdifCheck CheckAdif(std::string_view log, const LengthOf& lengthOf = LengthInExport);

// One edit of the log that sets every wrong length right: [offset, offset +
// removed) becomes `inserted`, from the first wrong length to the last.
struct LogEdit {
    std::size_t offset = 0;
    std::size_t removed = 0;
    std::string inserted;
};
LogEdit CorrectLengths(std::string_view log, const AdifCheck& check);

}  // namespace vadozoz
