// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/log_buffer.h"

namespace vadozoz::ui {

// One line of the log: one paragraph of the log box.
struct LogLine {
    std::size_t bytes = 0;  // in the log, without its CR LF
    std::size_t units = 0;  // in the box (UTF-16)
    bool longWord = false;  // see HasLongWord

    bool operator==(const LogLine&) const = default;
};

// The lines of log text: split at each CR LF, so there is always one more
// line than there are line ends, as a text document always has one more
// paragraph than paragraph ends.
std::vector<LogLine> LinesOf(std::string_view logText);

// A word longer than this makes Qt's word wrap slow: see LogBox.
inline constexpr std::size_t kLongWordBytes = 10000;

// The lines of the log with their sizes, so that a line's place in the log
// is found without adding up the lines before it one by one: the lines are
// kept in chunks of a few hundred, each with its total. A change of a few
// lines then costs a chunk, and finding a line a walk over the chunks.
class LogLines {
public:
    LogLines() { Reset({LogLine{}}); }

    void Reset(std::vector<LogLine> lines);
    // Replaces `count` lines from line `first` on by `lines`.
    void Replace(std::size_t first, std::size_t count, std::span<const LogLine> lines);

    std::size_t Count() const { return count_; }
    const LogLine& At(std::size_t line) const;
    // The log offset where the line begins.
    std::size_t StartOf(std::size_t line) const;
    // How many lines have a long word.
    std::size_t LongWordLines() const { return longWords_; }

    // The same in the box's units, where a paragraph end takes `endUnits`
    // (two for a Windows edit control's CR LF): where a line begins, the
    // length of the whole text, and the line that holds a box position with
    // the units before it in that line. A position past the last line's end
    // is at its end; one within a paragraph end is past its line's units.
    std::size_t UnitStartOf(std::size_t line, std::size_t endUnits) const;
    std::size_t TotalUnits(std::size_t endUnits) const;
    struct Place {
        std::size_t line;
        std::size_t units;
    };
    Place Locate(std::size_t position, std::size_t endUnits) const;

private:
    struct Chunk {
        std::vector<LogLine> lines;
        std::size_t bytes = 0;  // line ends included
        std::size_t units = 0;  // line ends left out
    };
    // The chunk that holds `line`, and the line's index in it; the end of
    // the last chunk for line == Count().
    std::pair<std::size_t, std::size_t> Find(std::size_t line) const;
    // What the lines before `line` measure, whole chunks by `chunkSize`, the
    // rest of them one line at a time by `lineSize`.
    template <class ChunkSize, class LineSize>
    std::size_t Before(std::size_t line, ChunkSize chunkSize, LineSize lineSize) const;
    void Recount(Chunk& chunk);
    // Adds the chunk's lines to the counts (sign +1) or takes them away (-1).
    void Tally(const Chunk& chunk, int sign);

    std::vector<Chunk> chunks_;
    std::size_t count_ = 0;
    std::size_t longWords_ = 0;
    std::size_t units_ = 0;
};

// Keeps `lines` in step with a change the program made to `log` (the text
// after it), and tells the box what to do: when the change only added text
// at the end, and that text begins a character of its own (neither the LF
// of a CR LF nor the rest of a UTF-8 sequence), that text, which the box
// takes at its end as it stands; for any other change nothing, and the box
// takes the whole text anew.
std::optional<std::string_view> TakeProgramChange(LogLines& lines, std::string_view log, const LogChange& change);

// For a change the program made inside the log (neither an append nor the
// whole text, such as lengths set right): the span of the box it replaced,
// in the box's units with `endUnits` to a paragraph end, and the log text
// that now stands there, which the box takes in place as one edit its undo
// can take back; `lines` kept in step. Nothing, and `lines` untouched, for
// any other change, or where an end of the span splits a character or a
// line end.
struct ProgramEdit {
    std::size_t from = 0, to = 0;
    std::string_view text;
};
std::optional<ProgramEdit> TakeProgramEdit(LogLines& lines, std::string_view log, const LogChange& change,
                                           std::size_t endUnits);

}  // namespace vadozoz::ui
