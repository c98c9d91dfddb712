// SPDX-License-Identifier: GPL-3.0-or-later
#include "adif_check.h"

#include <algorithm>
#include <optional>

#include "text_encoding.h"

namespace vadozoz {
namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x & ~0x20) == (y & ~0x20); });
}

// One tag as a reader parses it: "<NAME>", "<NAME:LENGTH>" or
// "<NAME:LENGTH:TYPE>", on one line.
struct Tag {
    std::string_view name;
    std::optional<std::size_t> length;
    std::size_t lengthAt = 0, lengthDigits = 0;
    std::size_t end = 0;  // after its ">"
};

// The tag that opens at log[at] == '<', or nothing when a reader cannot
// parse one there.
std::optional<Tag> ParseTag(std::string_view log, std::size_t at) {
    std::size_t i = at + 1;
    const std::size_t nameAt = i;
    while (i < log.size() && IsNameCharacter(log[i])) ++i;
    Tag tag;
    tag.name = log.substr(nameAt, i - nameAt);
    if (tag.name.empty()) return std::nullopt;
    if (i < log.size() && log[i] == ':') {
        tag.lengthAt = ++i;
        std::size_t length = 0;
        while (i < log.size() && IsDigit(log[i])) {
            // Past any file's size: a reader reads to the end.
            length = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(log[i] - '0'), 1u << 30);
            ++i;
        }
        tag.lengthDigits = i - tag.lengthAt;
        if (tag.lengthDigits == 0) return std::nullopt;
        tag.length = length;
        if (i < log.size() && log[i] == ':') {
            ++i;
            if (i >= log.size() || !IsLetter(log[i])) return std::nullopt;
            ++i;
        }
    }
    if (i >= log.size() || log[i] != '>') return std::nullopt;
    tag.end = i + 1;
    return tag;
}

// What a reader takes as a value of `length`, from log[at] on, counted
// character by character as `lengthOf` counts.
std::string ReadAs(std::string_view log, std::size_t at, std::size_t length, const LengthOf& lengthOf) {
    std::size_t counted = 0;
    std::size_t i = at;
    while (i < log.size() && counted < length) {
        std::size_t bytes = Utf8SequenceAt(reinterpret_cast<const unsigned char*>(log.data() + i), log.size() - i);
        if (bytes == 0) bytes = 1;
        counted += lengthOf(log.substr(i, bytes));
        i += bytes;
    }
    std::string read(log.substr(at, i - at));
    std::replace_if(read.begin(), read.end(), IsLineEnd, ' ');
    return read;
}

// The tag's text as written, for the box: up to its ">" or the line's end.
std::string TagText(std::string_view log, std::size_t at) {
    std::size_t end = at + 1;
    while (end < log.size() && log[end] != '>' && log[end] != '<' && !IsLineEnd(log[end])) ++end;
    if (end < log.size() && log[end] == '>') ++end;
    return std::string(log.substr(at, end - at));
}

}  // namespace

bool AdifCheck::LengthsMendAll() const {
    return std::all_of(problems.begin(), problems.end(),
                       [](const AdifProblem& p) { return p.kind == AdifProblemKind::WrongLength; });
}

std::size_t LengthInExport(std::string_view utf8) {
    if (IsAscii(utf8)) return utf8.size();
    // A text the system cannot hold fails the export itself; until then its
    // UTF-8 is the nearest count.
    const std::optional<std::string> encoded = EncodeForSystem(std::string(utf8));
    return encoded ? encoded->size() : utf8.size();
}

AdifCheck CheckAdif(std::string_view log, const LengthOf& lengthOf) {
    AdifCheck check;
    const auto problem = [&](AdifProblemKind kind, std::size_t line) -> AdifProblem& {
        check.problems.push_back({kind, line, {}, {}, {}, 0, 0, 0});
        return check.problems.back();
    };
    std::size_t line = 1;
    // Text before the first "<" makes a header, which only <EOH> ends.
    bool inHeader = !log.empty() && log.front() != '<';
    bool openFields = false;  // fields on this line since its last <EOR>
    std::size_t i = 0;
    while (i < log.size()) {
        const char c = log[i];
        if (c == '\n' || (c == '\r' && !(i + 1 < log.size() && log[i + 1] == '\n'))) {
            if (c == '\n' && i > 0 && log[i - 1] == '\r') {
                if (openFields && !inHeader) problem(AdifProblemKind::NoEndOfRecord, line);
                openFields = false;
                ++line;
            }
            ++i;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        const std::optional<Tag> tag = ParseTag(log, i);
        if (!tag) {
            problem(AdifProblemKind::BrokenTag, line).tag = TagText(log, i);
            ++i;
            continue;
        }
        if (SameLetters(tag->name, "EOH")) {
            inHeader = false;
            openFields = false;
        } else if (SameLetters(tag->name, "EOR")) {
            openFields = false;
        } else if (!tag->length) {
            problem(AdifProblemKind::BrokenTag, line).tag = TagText(log, i);
        } else {
            openFields = true;
            std::size_t valueEnd = tag->end;
            while (valueEnd < log.size() && log[valueEnd] != '<' && !IsLineEnd(log[valueEnd])) ++valueEnd;
            const std::string_view value = log.substr(tag->end, valueEnd - tag->end);
            std::string_view trimmed = value;
            while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
            // Blanks between a value and the next tag are skipped by readers.
            // An ASCII value is its bytes in every encoding.
            const bool ascii = IsAscii(value);
            const std::size_t full = ascii ? value.size() : lengthOf(value);
            const std::size_t right = ascii ? trimmed.size() : lengthOf(trimmed);
            if (*tag->length < right || *tag->length > full) {
                AdifProblem& wrong = problem(AdifProblemKind::WrongLength, line);
                wrong.tag = std::string(log.substr(i, tag->end - i));
                wrong.value = std::string(value);
                wrong.read = ReadAs(log, tag->end, *tag->length, lengthOf);
                wrong.lengthAt = tag->lengthAt;
                wrong.lengthDigits = tag->lengthDigits;
                wrong.rightLength = right;
            }
            i = valueEnd;
            continue;
        }
        i = tag->end;
    }
    if (openFields && !inHeader) problem(AdifProblemKind::NoEndOfRecord, line);
    if (inHeader) {
        check.problems.insert(check.problems.begin(), {AdifProblemKind::TextBeforeLog, 1, {}, {}, {}, 0, 0, 0});
    }
    return check;
}

LogEdit CorrectLengths(std::string_view log, const AdifCheck& check) {
    LogEdit edit;
    bool first = true;
    std::size_t from = 0;
    for (const AdifProblem& p : check.problems) {
        if (p.kind != AdifProblemKind::WrongLength) continue;
        if (first) {
            edit.offset = from = p.lengthAt;
            first = false;
        }
        edit.inserted.append(log.substr(from, p.lengthAt - from));
        edit.inserted += std::to_string(p.rightLength);
        from = p.lengthAt + p.lengthDigits;
    }
    edit.removed = from - edit.offset;
    return edit;
}

}  // namespace vadozoz
