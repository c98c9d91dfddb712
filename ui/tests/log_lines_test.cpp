// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/log_buffer.h"
#include "ui/log_lines.h"

using namespace vadozoz::ui;

namespace {

// The table against the plain list it stands for.
// Box positions too, with paragraph ends of two units (a Windows edit
// control) and of one.
void ExpectSame(const LogLines& table, const std::vector<LogLine>& model) {
    ASSERT_EQ(table.Count(), model.size());
    std::size_t start = 0;
    std::size_t longWords = 0;
    std::size_t units[3] = {};
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(table.At(i), model[i]) << "line " << i;
        // Every line's start would make the test slow; these cross every chunk.
        if (i % 61 == 0 || i + 1 == model.size()) {
            ASSERT_EQ(table.StartOf(i), start) << "line " << i;
            for (std::size_t end : {1, 2}) {
                ASSERT_EQ(table.UnitStartOf(i, end), units[end]) << "line " << i;
                // The line's start, its last unit and the last unit of its end.
                const std::size_t inLine[] = {0, model[i].units, model[i].units + end - 1};
                for (std::size_t k = 0; k < (i + 1 < model.size() ? 3u : 2u); ++k) {
                    const LogLines::Place place = table.Locate(units[end] + inLine[k], end);
                    ASSERT_EQ(place.line, i) << "line " << i << ", end of " << end;
                    ASSERT_EQ(place.units, inLine[k]) << "line " << i << ", end of " << end;
                }
            }
        }
        start += model[i].bytes + 2;
        units[1] += model[i].units + 1;
        units[2] += model[i].units + 2;
        longWords += model[i].longWord;
    }
    EXPECT_EQ(table.LongWordLines(), longWords);
    EXPECT_EQ(table.TotalUnits(1), units[1] - 1);
    EXPECT_EQ(table.TotalUnits(2), units[2] - 2);
    // Past the end is at the end.
    EXPECT_EQ(table.Locate(units[2] + 5, 2).line, model.size() - 1);
    EXPECT_EQ(table.Locate(units[2] + 5, 2).units, model.back().units);
}

}  // namespace

TEST(LogLines, LinesOfText) {
    const std::string text = "ab\r\n\r\n\xC3\xA8\rx\r\n";
    const std::vector<LogLine> expected{{2, 2, false}, {0, 0, false}, {4, 3, false}, {0, 0, false}};
    EXPECT_EQ(LinesOf(text), expected);
    EXPECT_EQ(LinesOf(""), std::vector<LogLine>{LogLine{}});
    const std::string word(kLongWordBytes + 1, 'x');
    EXPECT_EQ(LinesOf(word + "\r\n" + word.substr(1)),
              (std::vector<LogLine>{{word.size(), word.size(), true}, {word.size() - 1, word.size() - 1, false}}));
}

// Replacements of every size, at the start, the end and across chunks, so
// that chunks are split, joined and emptied.
TEST(LogLines, ReplacementsKeepEveryLineInItsPlace) {
    std::mt19937 random(7);
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const auto line = [&] {
        const std::size_t bytes = below(120);
        return LogLine{bytes, bytes - below(bytes / 3 + 1), below(20) == 0};
    };
    const auto lines = [&](std::size_t n) {
        std::vector<LogLine> made(n);
        for (LogLine& l : made) l = line();
        return made;
    };
    std::vector<LogLine> model = lines(3000);
    LogLines table;
    table.Reset(model);
    ExpectSame(table, model);
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::size_t first = below(model.size() + 1);
        const std::size_t most = model.size() - first;
        const std::size_t count = below(4) == 0 ? below(most + 1) : std::min<std::size_t>(most, below(3));
        std::vector<LogLine> added = lines(below(8) == 0 ? below(2000) : below(3));
        if (model.size() - count + added.size() == 0) added = lines(1);  // a text has one line at least
        table.Replace(first, count, added);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                    model.begin() + static_cast<std::ptrdiff_t>(first + count));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
        ExpectSame(table, model);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// A program change inside the log (lengths set right) is taken by the box
// in place: the span it replaced in box units, one or two to a line end.
TEST(LogLines, ProgramEditsInPlace) {
    struct Case {
        const char* name;
        std::string before;
        std::size_t offset, removed;
        std::string inserted;
        std::size_t endUnits;
        std::optional<std::pair<std::size_t, std::size_t>> span;
    };
    const Case cases[] = {
        {"a length in the second line", "<EOR>\r\n<CALL:5>DL1XYZ", 13, 1, "6", 1, std::pair{12u, 13u}},
        {"the same, two units to a line end", "<EOR>\r\n<CALL:5>DL1XYZ", 13, 1, "6", 2, std::pair{13u, 14u}},
        {"across lines, after a character beyond ASCII", "é<A:1>\r\nx\r\n<B:9>", 5, 11, "2>\r\nx\r\n<B:1", 1,
         std::pair{4u, 13u}},
        {"an append", "a", 1, 0, "b", 1, std::nullopt},
        {"the whole text", "a", 0, 1, "b", 1, std::nullopt},
        {"inside a line end", "a\r\nb", 2, 0, "x", 1, std::nullopt},
        {"inside a UTF-8 sequence", "é", 1, 0, "x", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        vadozoz::LogBuffer log;
        log.SetText(c.before);
        LogLines table;
        table.Reset(LinesOf(c.before));
        std::optional<ProgramEdit> edit;
        log.SetListener([&](const vadozoz::LogChange& change) {
            edit = TakeProgramEdit(table, log.GetText(), change, c.endUnits);
        });
        log.Replace(c.offset, c.removed, c.inserted);
        ASSERT_EQ(edit.has_value(), c.span.has_value()) << c.name;
        if (!edit) continue;
        EXPECT_EQ(std::pair(edit->from, edit->to), *c.span) << c.name;
        EXPECT_EQ(edit->text, c.inserted) << c.name;
        ExpectSame(table, LinesOf(log.GetText()));
    }
}

// The program's changes, as the log buffer reports them: an append that
// begins a character of its own is taken at the box's end, anything else
// sets the box anew; either way the table is the log's.
TEST(LogLines, ProgramChanges) {
    struct Case {
        const char* name;
        std::string before;
        std::function<void(vadozoz::LogBuffer&)> change;
        std::optional<std::string> appended;
    };
    const Case cases[] = {
        {"a record after records", "<EOR>\r\n", [](auto& log) { log.Append("<EOR>\r\n"); }, "<EOR>\r\n"},
        {"the first text", "", [](auto& log) { log.Append("a\r\nb"); }, std::nullopt},
        {"the LF of a CR LF", "a\r", [](auto& log) { log.Append("\nb"); }, std::nullopt},
        {"the rest of a UTF-8 sequence", "a\xC3", [](auto& log) { log.Append("\xA8"); }, std::nullopt},
        {"a new text", "a\r\nb", [](auto& log) { log.SetText("c"); }, std::nullopt},
        {"emptied", "a\r\nb", [](auto& log) { log.Clear(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        vadozoz::LogBuffer log;
        log.SetText(c.before);
        LogLines table;
        table.Reset(LinesOf(c.before));
        std::optional<std::string_view> appended;
        log.SetListener(
            [&](const vadozoz::LogChange& change) { appended = TakeProgramChange(table, log.GetText(), change); });
        c.change(log);
        EXPECT_EQ(appended, c.appended) << c.name;
        ExpectSame(table, LinesOf(log.GetText()));
    }
}
