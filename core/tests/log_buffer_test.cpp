// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/record_count.h"

namespace vadozoz {
namespace {

// Records what each notification saw, at the moment it ran.
struct Recorder {
    LogBuffer buffer;
    std::vector<std::string> seen;
    std::vector<std::size_t> counts;

    Recorder() {
        // The listener reads the buffer from inside the notification, so each entry records the
        // text and count after the change has been applied, not before.
        buffer.SetListener([this](const LogChange&) {
            seen.push_back(buffer.GetText());
            counts.push_back(buffer.RecordCount());
        });
    }
};

TEST(LogBuffer, EachOperationIsOneSynchronousChange) {
    Recorder r;
    r.buffer.Append("<EOR>\r\n");
    r.buffer.Append("x<eor>\r\n");
    r.buffer.SetText("one");
    r.buffer.Clear();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"<EOR>\r\n", "<EOR>\r\nx<eor>\r\n", "one", ""}));
    // "x<eor>" adds a record, so lower case counts as a tag too; SetText("one") replaces
    // everything and leaves no tag, so the count drops to 0.
    EXPECT_EQ(r.counts, (std::vector<std::size_t>{1, 2, 0, 0}));
}

TEST(LogBuffer, TheSameTextIsNoChange) {
    Recorder r;
    r.buffer.Clear();
    r.buffer.SetText("");
    r.buffer.Append("");
    r.buffer.SetText("abc");
    r.buffer.SetText("abc");
    r.buffer.Replace(1, 1, "b");
    r.buffer.Append("");
    // Each call except the first SetText("abc") leaves the text as it was: clearing an empty
    // buffer, empty inserts, the same text again, and "b" over "b". Only that first SetText may
    // notify.
    EXPECT_EQ(r.seen, std::vector<std::string>{"abc"});
}

TEST(LogBuffer, ChangeReportsTheBytesItTouched) {
    LogBuffer buffer;
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> changes;
    buffer.SetListener([&](const LogChange& c) { changes.emplace_back(c.offset, c.removed, c.inserted); });
    buffer.SetText("hello");
    buffer.Append(" world");
    buffer.Replace(0, 5, "HI");
    buffer.Replace(100, 0, "!");  // past the end: clamped to an append
    buffer.Clear();
    EXPECT_EQ(buffer.GetText(), "");
    using C = std::tuple<std::size_t, std::size_t, std::size_t>;
    // Traced: "hello" is 5 bytes at 0; " world" goes in at 5; "hello" becomes "HI", leaving "HI
    // world" (8 bytes), so the clamped insert lands at 8; Clear then removes all 9 bytes of "HI
    // world!".
    EXPECT_EQ(changes, (std::vector<C>{{0, 0, 5}, {5, 0, 6}, {0, 5, 2}, {8, 0, 1}, {0, 9, 0}}));
}

// Salva's record starts a line of its own, in one change: a note typed
// without Enter must not become the start of the record.
TEST(LogBuffer, AppendRecordStartsALineOfItsOwn) {
    const std::string record = "<CALL:4>K1AB<EOR>\r\n";
    const struct {
        const char* log;
        std::string after;
    } cases[] = {
        {"", record},
        {"<EOR>\r\n", "<EOR>\r\n" + record},
        {"nota", "nota\r\n" + record},
        {"<EOR>\r\nnota", "<EOR>\r\nnota\r\n" + record},
        {"<EOR>", "<EOR>\r\n" + record},
        {"a\r", "a\r\r\n" + record},  // half a line end is not one
    };
    for (const auto& c : cases) {
        Recorder r;
        r.buffer.SetText(c.log);
        // Dropping SetText's entry leaves only AppendRecord's, so exactly one entry proves the
        // line end and the record arrive as a single change.
        r.seen.clear();
        r.buffer.AppendRecord(record);
        EXPECT_EQ(r.seen, std::vector<std::string>{c.after}) << c.log;
    }
}

TEST(LogBuffer, AppendingItsOwnText) {
    LogBuffer buffer;
    buffer.SetText("<EOR>");
    // The buffer's own text is passed back in, and the expected result is that text twice.
    buffer.Append(buffer.GetText());
    EXPECT_EQ(buffer.GetText(), "<EOR><EOR>");
    EXPECT_EQ(buffer.RecordCount(), 2u);
}

TEST(LogBuffer, EditsThatMakeAndBreakTags) {
    LogBuffer buffer;
    buffer.SetText("<EO>R>");
    EXPECT_EQ(buffer.RecordCount(), 0u);
    buffer.Replace(3, 1, "");  // "<EOR>"
    EXPECT_EQ(buffer.RecordCount(), 1u);
    // The insert splits the first tag while adding a whole one, so the count stays 1 instead of
    // reaching 2.
    buffer.Replace(2, 0, "<EOR>");  // "<E<EOR>OR>"
    EXPECT_EQ(buffer.RecordCount(), 1u);
    buffer.Replace(0, 2, "");  // "<EOR>OR>"
    EXPECT_EQ(buffer.RecordCount(), 1u);
    buffer.Replace(4, 1, " ");  // "<EOR OR>"
    EXPECT_EQ(buffer.RecordCount(), 0u);
}

TEST(LogBuffer, KeptCountMatchesAFullCountUnderRandomEdits) {
    // Small alphabet, so edits keep making and breaking tags at every offset.
    std::mt19937 random(20261211);
    const std::string alphabet = "<EOReor> x";
    const auto piece = [&](std::size_t max) {
        std::string s(std::uniform_int_distribution<std::size_t>(0, max)(random), ' ');
        for (char& c : s) c = alphabet[random() % alphabet.size()];
        return s;
    };
    LogBuffer buffer;
    for (int step = 0; step < 20000; ++step) {
        const std::size_t size = buffer.GetText().size();
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, size)(random);
        const std::size_t removed =
            std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(8, size - at))(random);
        // Above 400 bytes, inserts of up to 4 average less than removals of up to 8, so the text
        // drifts back down instead of growing without bound.
        buffer.Replace(at, removed, piece(size > 400 ? 4 : 12));
        ASSERT_EQ(buffer.RecordCount(), CountRecords(buffer.GetText())) << "step " << step;
    }
}

TEST(LogBuffer, TracksWhetherTheTextIsAscii) {
    LogBuffer buffer;
    EXPECT_TRUE(buffer.IsAscii());
    buffer.SetText("caffè\r\n");
    EXPECT_FALSE(buffer.IsAscii());
    // "è" takes the two bytes at offsets 4 and 5, so this swaps them for one ASCII byte. The flag
    // must turn true again once no non-ASCII byte is left.
    buffer.Replace(4, 2, "e");
    EXPECT_TRUE(buffer.IsAscii());
    buffer.Append("€");
    EXPECT_FALSE(buffer.IsAscii());
    buffer.Clear();
    EXPECT_TRUE(buffer.IsAscii());
}

}  // namespace
}  // namespace vadozoz
