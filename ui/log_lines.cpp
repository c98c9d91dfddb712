// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_lines.h"

#include <algorithm>
#include <iterator>

#include "box_text.h"

namespace vadozoz::ui {
namespace {

// Chunks hold kChunk lines when made, and are split past twice that or
// joined with the next one below half of it.
constexpr std::size_t kChunk = 512;

// Bytes of a line end in the log. A LogLine's `bytes` leave it out, so StartOf and Recount add it
// back once per line.
constexpr std::size_t kLineEnd = 2;  // CR LF

// The size test runs first, so HasLongWord is called only for lines of more than kLongWordBytes
// bytes.
LogLine LineOf(std::string_view text) {
    return {text.size(), UnitsOf(text), text.size() > kLongWordBytes && HasLongWord(text, kLongWordBytes)};
}

}  // namespace

// A text with no CR LF, the empty text included, gives one line, and a trailing CR LF gives a last
// empty line. For example "ab\r\ncd" gives two lines of 2 bytes each. A lone CR or LF stays inside
// its line.
std::vector<LogLine> LinesOf(std::string_view logText) {
    std::vector<LogLine> lines;
    std::size_t from = 0;
    for (std::size_t at = logText.find("\r\n"); at != std::string_view::npos; at = logText.find("\r\n", from)) {
        lines.push_back(LineOf(logText.substr(from, at - from)));
        from = at + kLineEnd;
    }
    lines.push_back(LineOf(logText.substr(from)));
    return lines;
}

// The counts are zeroed before Replace tallies the new chunks in. With no chunks left, Replace
// takes its branch that uses only the given lines.
void LogLines::Reset(std::vector<LogLine> lines) {
    chunks_.clear();
    count_ = 0;
    longWords_ = 0;
    units_ = 0;
    Replace(0, 0, lines);
}

void LogLines::Replace(std::size_t first, std::size_t count, std::span<const LogLine> lines) {
    // Clamping keeps a range that runs past the end to the lines that exist.
    first = std::min(first, count_);
    count = std::min(count, count_ - first);
    // Chunks c to d (not included) are made anew from the lines they keep,
    // around the new ones.
    std::vector<LogLine> joined;
    std::size_t c = 0;
    std::size_t d = 0;
    if (!chunks_.empty()) {
        // The head of chunk `from` before the first replaced line and the tail of chunk `to` after
        // the last one are kept around the new lines. Chunks from `from` through `to` are then
        // rebuilt.
        const auto [from, i] = Find(first);
        const auto [to, j] = Find(first + count);
        c = from;
        d = to + 1;
        joined.assign(chunks_[c].lines.begin(), chunks_[c].lines.begin() + static_cast<std::ptrdiff_t>(i));
        joined.insert(joined.end(), lines.begin(), lines.end());
        joined.insert(joined.end(), chunks_[to].lines.begin() + static_cast<std::ptrdiff_t>(j),
                      chunks_[to].lines.end());
        // A small remainder joins the next chunk.
        if (joined.size() < kChunk / 2 && d < chunks_.size()) {
            joined.insert(joined.end(), chunks_[d].lines.begin(), chunks_[d].lines.end());
            ++d;
        }
    } else {
        joined.assign(lines.begin(), lines.end());
    }

    std::vector<Chunk> made;
    // Up to twice kChunk lines stay one chunk. More are cut into ceil(size / kChunk) nearly equal
    // pieces: 1025 lines give (1025 + 511) / 512 = 3 pieces of about 341 lines each.
    const std::size_t pieces = joined.size() <= 2 * kChunk ? 1 : (joined.size() + kChunk - 1) / kChunk;
    for (std::size_t p = 0; p < pieces; ++p) {
        const auto from = joined.begin() + static_cast<std::ptrdiff_t>(joined.size() * p / pieces);
        const auto to = joined.begin() + static_cast<std::ptrdiff_t>(joined.size() * (p + 1) / pieces);
        // Only an empty `joined` makes equal bounds, so replacing every line with none leaves no
        // chunks.
        if (from == to) continue;
        Chunk& chunk = made.emplace_back();
        chunk.lines.assign(from, to);
        Recount(chunk);
    }
    // The old chunks are tallied out before they are erased, and the new ones are tallied in
    // before they are moved into place. Each must happen while its chunk's lines are still there.
    for (std::size_t k = c; k < d; ++k) Tally(chunks_[k], -1);
    for (Chunk& chunk : made) Tally(chunk, +1);
    chunks_.insert(chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c),
                                 chunks_.begin() + static_cast<std::ptrdiff_t>(d)),
                   std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
}

const LogLine& LogLines::At(std::size_t line) const {
    const auto [c, i] = Find(line);
    return chunks_[c].lines[i];
}

template <class ChunkSize, class LineSize>
std::size_t LogLines::Before(std::size_t line, ChunkSize chunkSize, LineSize lineSize) const {
    if (chunks_.empty()) return 0;
    std::size_t start = 0;
    std::size_t c = 0;
    for (; c + 1 < chunks_.size() && line >= chunks_[c].lines.size(); ++c) {
        line -= chunks_[c].lines.size();
        start += chunkSize(chunks_[c]);
    }
    const std::vector<LogLine>& lines = chunks_[c].lines;
    for (std::size_t i = 0; i < line && i < lines.size(); ++i) start += lineSize(lines[i]);
    return start;
}

std::size_t LogLines::StartOf(std::size_t line) const {
    return Before(
        line, [](const Chunk& chunk) { return chunk.bytes; }, [](const LogLine& l) { return l.bytes + kLineEnd; });
}

// Chunk units leave out paragraph ends, so endUnits is added once per line of each chunk.
std::size_t LogLines::UnitStartOf(std::size_t line, std::size_t endUnits) const {
    return Before(
        line, [&](const Chunk& chunk) { return chunk.units + chunk.lines.size() * endUnits; },
        [&](const LogLine& l) { return l.units + endUnits; });
}

// There is one paragraph end fewer than there are lines. Lines of 2, 2 and 1 units with endUnits 2
// give 5 + 2*2 = 9.
std::size_t LogLines::TotalUnits(std::size_t endUnits) const {
    return units_ + (count_ > 0 ? count_ - 1 : 0) * endUnits;
}

// Whole chunks are skipped except the last. Inside a chunk, a position before the end of a line's
// paragraph end stays in that line, so its units can pass the line's units. With lines "ab" and
// "cd" and endUnits 2, position 3 gives {0, 3}, between CR and LF. Position 4 gives {1, 0}.
LogLines::Place LogLines::Locate(std::size_t position, std::size_t endUnits) const {
    std::size_t line = 0;
    std::size_t c = 0;
    for (; c + 1 < chunks_.size(); ++c) {
        const std::size_t span = chunks_[c].units + chunks_[c].lines.size() * endUnits;
        if (position < span) break;
        position -= span;
        line += chunks_[c].lines.size();
    }
    if (chunks_.empty()) return {0, 0};
    const std::vector<LogLine>& lines = chunks_[c].lines;
    const bool lastChunk = c + 1 == chunks_.size();
    // In the last chunk the loop stops before the last line. Whatever position is left is clamped
    // to that line's end.
    for (std::size_t i = 0; i + (lastChunk ? 1 : 0) < lines.size(); ++i, ++line) {
        if (position < lines[i].units + endUnits || i + 1 == lines.size()) return {line, position};
        position -= lines[i].units + endUnits;
    }
    return {line, std::min(position, lines.back().units)};
}

// The index is clamped to the chunk's size, so line == Count() maps to the end of the last chunk.
std::pair<std::size_t, std::size_t> LogLines::Find(std::size_t line) const {
    if (chunks_.empty()) return {0, 0};
    std::size_t c = 0;
    for (; c + 1 < chunks_.size() && line >= chunks_[c].lines.size(); ++c) line -= chunks_[c].lines.size();
    return {c, std::min(line, chunks_[c].lines.size())};
}

void LogLines::Recount(Chunk& chunk) {
    chunk.bytes = 0;
    chunk.units = 0;
    for (const LogLine& line : chunk.lines) {
        chunk.bytes += line.bytes + kLineEnd;
        chunk.units += line.units;
    }
}

void LogLines::Tally(const Chunk& chunk, int sign) {
    std::size_t longWords = 0;
    // Each line with a long word adds one, since a bool converts to 0 or 1.
    for (const LogLine& line : chunk.lines) longWords += line.longWord;
    if (sign > 0) {
        count_ += chunk.lines.size();
        longWords_ += longWords;
        units_ += chunk.units;
    } else {
        count_ -= chunk.lines.size();
        longWords_ -= longWords;
        units_ -= chunk.units;
    }
}

std::optional<std::string_view> TakeProgramChange(LogLines& lines, std::string_view log, const LogChange& change) {
    // Only a change that added `inserted` bytes at the very end, removing none, after existing
    // text counts as appended. A leading LF could finish a CR already shown, and a byte of the
    // form 10xxxxxx continues a UTF-8 sequence. Either one sends the change to a full rebuild
    // instead.
    const std::string_view added = log.substr(std::min(change.offset, log.size()));
    const bool appended = change.removed == 0 && change.offset > 0 && added.size() == change.inserted &&
                          !added.empty() && added.front() != '\n' &&
                          (static_cast<unsigned char>(added.front()) & 0xC0) != 0x80;
    if (!appended) {
        lines.Reset(LinesOf(log));
        return std::nullopt;
    }
    // The appended text may extend the old last line, so that line is rebuilt from its start
    // onward. For old "a\r\nb" plus "c\r\nd", the last line is 1, which starts at 3, and "bc\r\nd"
    // gives two lines.
    const std::size_t last = lines.Count() - 1;
    lines.Replace(last, 1, LinesOf(log.substr(lines.StartOf(last))));
    return added;
}

namespace {

// True when a span may begin or end at log[at]: not within a UTF-8
// sequence, nor between the CR and the LF of a line end.
bool Starts(std::string_view log, std::size_t at) {
    // The start and the end of the log are always boundaries.
    if (at == 0 || at >= log.size()) return true;
    if (log[at] == '\n' && log[at - 1] == '\r') return false;
    return (static_cast<unsigned char>(log[at]) & 0xC0) != 0x80;
}

}  // namespace

std::optional<ProgramEdit> TakeProgramEdit(LogLines& lines, std::string_view log, const LogChange& change,
                                           std::size_t endUnits) {
    // The old size is recovered from the new one: new size minus inserted plus removed.
    const std::size_t oldSize = log.size() - change.inserted + change.removed;
    const std::size_t end = change.offset + change.inserted;
    // A whole-text replacement or an append is left for TakeProgramChange.
    const bool wholeText = change.offset == 0 && change.removed == oldSize;
    const bool appended = change.removed == 0 && change.offset == oldSize;
    if (wholeText || appended || end > log.size() || !Starts(log, change.offset) || !Starts(log, end)) {
        return std::nullopt;
    }
    const std::u16string_view paragraphEnd = endUnits == 2 ? u"\r\n" : u"\n";
    // What lies before and after the span is the same as before the change.
    const std::size_t oldUnits = lines.TotalUnits(endUnits);
    // The text before and after the span is unchanged, so the box lengths of the two parts bound
    // the old span. With 20 old units, a 5-unit head and a 10-unit tail, the span is [5, 10).
    const std::size_t from = BoxTextOf(log.substr(0, change.offset), paragraphEnd).size();
    const std::size_t after = BoxTextOf(log.substr(end), paragraphEnd).size();
    // A head and tail longer than the old box mean `lines` no longer matches the log. In that case
    // `lines` is left untouched.
    if (from + after > oldUnits) return std::nullopt;
    lines.Reset(LinesOf(log));
    return ProgramEdit{from, oldUnits - after, log.substr(change.offset, change.inserted)};
}

}  // namespace vadozoz::ui
