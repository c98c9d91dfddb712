// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/log_buffer.h"
#include "ui/box_edit.h"
#include "ui/box_text.h"
#include "ui/log_box_model.h"

using namespace vadozoz;
using namespace vadozoz::ui;

namespace {

constexpr const char* kRecord = "<CALL:5>QX1AB <EOR>";

// A text box of no toolkit: a string the test edits as a user would, and
// that shows the model's answers as a toolkit's box does.
class FakeBox {
public:
    FakeBox(LogBuffer& log, std::u16string_view paragraphEnd)
        : model_(
              log, paragraphEnd, [this](const LogBoxModel::Show& show) { Show(show); }, [this] { ++changes; }),
          text(model_.BoxText()) {}

    // The user replaces [at, at + removed) by `typed`; any span the model
    // gives back is set as a box sets it.
    std::optional<LogBoxModel::Reshow> Type(std::size_t at, std::size_t removed, std::u16string_view typed) {
        text.replace(at, removed, typed);
        return Take({at, removed, typed.size()});
    }
    std::optional<LogBoxModel::Reshow> Take(BoxEdit edit) {
        std::optional<LogBoxModel::Reshow> reshow = model_.TakeEdit(edit, [this](std::size_t from, std::size_t count) {
            return text.substr(std::min(from, text.size()), count);
        });
        if (reshow) text.replace(reshow->from, reshow->to - reshow->from, reshow->text);
        return reshow;
    }
    const LogBoxModel& Model() const { return model_; }

    std::vector<LogBoxModel::Show> shown;
    int changes = 0;

private:
    void Show(const LogBoxModel::Show& show) {
        shown.push_back(show);
        switch (show.how) {
            case LogBoxModel::Show::How::InPlace:
                text.replace(show.from, show.to - show.from, show.text);
                break;
            case LogBoxModel::Show::How::AtEnd:
                text += show.text;
                break;
            case LogBoxModel::Show::How::Whole:
                text = show.text;
                break;
        }
    }

    LogBoxModel model_;

public:
    std::u16string text;
};

class LogBoxModelTest : public testing::TestWithParam<std::u16string_view> {
protected:
    std::u16string_view End() const { return GetParam(); }
    std::u16string Box(std::string_view log) const { return BoxTextOf(log, End()); }
};

TEST_P(LogBoxModelTest, ProgramChangesComeOutAsWhatTheBoxDoes) {
    LogBuffer log;
    FakeBox box(log, End());
    log.SetText(std::string(kRecord) + "\r\nnota");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].how, LogBoxModel::Show::How::Whole);
    EXPECT_EQ(box.changes, 1);

    // Salva: only the new line goes to the box, at its end.
    log.AppendRecord(kRecord);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].how, LogBoxModel::Show::How::AtEnd);
    EXPECT_EQ(box.shown[1].text, Box(std::string("\r\n") + kRecord));

    // A length set right inside the log: that span only, in box positions.
    log.Replace(6, 1, "6");
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[2].how, LogBoxModel::Show::How::InPlace);
    EXPECT_EQ(box.shown[2].from, 6u);
    EXPECT_EQ(box.shown[2].text, u"6");

    log.SetText(log.GetText());  // no change: nothing to do, nothing told
    EXPECT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.changes, 3);
    EXPECT_EQ(box.text, Box(log.GetText()));
    EXPECT_EQ(box.Model().Length(), box.text.size());
    log.Clear();
    EXPECT_EQ(box.text, u"");
}

// Each edit in box positions lands at its own bytes, whatever the
// characters before it; nothing is shown anew where the box shows the log.
TEST_P(LogBoxModelTest, EditsLandWhereTheyAreTyped) {
    struct Case {
        const char* name;
        std::string log;
        std::size_t at, removed;
        std::u16string typed;
        std::string after;
    };
    const std::u16string end(End());
    const std::size_t e = end.size();
    const Case cases[] = {
        {"typed mid-line", "<CALL:5>DL1XY <EOR>", 13, 0, u"Z", "<CALL:5>DL1XYZ <EOR>"},
        {"after accents and a pair", "citt\xC3\xA0 \xF0\x9F\x93\xBB x", 9, 1, u"y", "citt\xC3\xA0 \xF0\x9F\x93\xBB y"},
        {"a line end typed", "ab", 1, 0, end, "a\r\nb"},
        {"a line end deleted", "ab\r\ncd", 2, e, u"", "abcd"},
        {"over two lines", "ab\r\ncd\r\nef", 1, 4 + 2 * e, u"X", "aXf"},
        {"on the last line of many", "a\r\nb\r\nc\r\n\xC3\xA8", 4 + 3 * e, 0, u"!", "a\r\nb\r\nc\r\n\xC3\xA8!"},
        {"a paste of lines", "ab", 2, 0, u"x" + end + u"y", "abx\r\ny"},
    };
    for (const Case& c : cases) {
        LogBuffer log;
        log.SetText(c.log);
        FakeBox box(log, End());
        EXPECT_FALSE(box.Type(c.at, c.removed, c.typed)) << c.name;
        EXPECT_EQ(log.GetText(), c.after) << c.name;
        EXPECT_EQ(box.text, Box(c.after)) << c.name;
        EXPECT_EQ(box.changes, 1) << c.name;
    }
}

// What the box would not show as the log holds it goes into the log as
// typed, and the box is set to show it as it shows the log.
TEST_P(LogBoxModelTest, TypedCharactersTheBoxCannotShowAreShownAnew) {
    for (const std::u16string& typed :
         {std::u16string(u"\u2028"), std::u16string(1, u'\0'), std::u16string(u"\uFEFF")}) {
        LogBuffer log;
        log.SetText("ab\r\ncd");
        FakeBox box(log, End());
        const std::optional<LogBoxModel::Reshow> reshow = box.Type(3 + End().size(), 0, typed);
        ASSERT_TRUE(reshow);
        EXPECT_EQ(reshow->from, 2 + End().size());  // the edited line only
        EXPECT_EQ(log.GetText(), "ab\r\nc" + LogTextOf(typed) + "d");
        EXPECT_EQ(box.text, Box(log.GetText()));
    }
}

// A CR typed before a lone LF makes a line end of the two: the box shows
// one, and the edited line's place in the box follows.
TEST_P(LogBoxModelTest, TypedHalvesThatMakeALineEnd) {
    LogBuffer log;
    log.SetText("a\nb\r\nc");
    FakeBox box(log, End());
    box.Type(1, 0, u"\r");
    EXPECT_EQ(log.GetText(), "a\r\nb\r\nc");
    EXPECT_EQ(box.text, Box(log.GetText()));
    EXPECT_EQ(box.Model().Length(), box.text.size());
    box.Type(box.text.size(), 0, u"d");  // and the next edit lands in its place
    EXPECT_EQ(log.GetText(), "a\r\nb\r\ncd");
}

TEST(LogBoxModelWindows, HalfAParagraphEndOrOfAPairIsWidenedToTheWhole) {
    LogBuffer log;
    log.SetText(
        "ab\r\n\xF0\x9F\x93\xBB"
        "c");
    FakeBox box(log, u"\r\n");
    // Typed between the CR and the LF: both halves go into the log as typed
    // and show as stand-ins, and the record's line end is gone from it.
    box.Type(3, 0, u"x");
    EXPECT_EQ(log.GetText(),
              "ab\rx\n\xF0\x9F\x93\xBB"
              "c");
    EXPECT_EQ(box.text, BoxTextOf(log.GetText(), u"\r\n"));
    // One half of the pair deleted: the log never holds half a character.
    box.Type(5, 1, u"");
    EXPECT_EQ(log.GetText(),
              "ab\rx\n\xEF\xBF\xBD"
              "c");
    EXPECT_EQ(box.text, BoxTextOf(log.GetText(), u"\r\n"));
}

// Edits anywhere, of any characters, in any order: the box always shows
// the log, and where what was typed can be told apart from what the box
// shows (no stand-ins), the log is the box's text.
TEST_P(LogBoxModelTest, BoxAndLogStayOneTextUnderRandomEditing) {
    const std::u16string end(End());
    const std::vector<std::u16string> plain = {u"<", u"E", u"R", u">", u" ", u"\u00e8", u"\U0001F4FB", end, end + end};
    const std::vector<std::u16string> any = {u"a", u"\u2028", std::u16string(1, u'\0'), u"\n", u"\r", u"\uFFFC", end};
    for (const auto* typed : {&plain, &any}) {
        LogBuffer log;
        // Lone CRs and LFs from another program, which a typed half can
        // make a line end of.
        log.SetText(std::string(kRecord) + "\r\n" + kRecord + (typed == &any ? "\n\r\n\r\r" : ""));
        FakeBox box(log, End());
        std::mt19937 random(7);
        for (int step = 0; step < 2000; ++step) {
            const std::size_t at = random() % (box.text.size() + 1);
            std::size_t removed = std::min<std::size_t>(random() % 4, box.text.size() - at);
            // The plain run keeps whole paragraph ends and pairs, as a box does.
            if (typed == &plain) {
                while (removed > 0 && at + removed < box.text.size() &&
                       ((box.text[at + removed - 1] == u'\r') ||
                        (box.text[at + removed - 1] >= 0xD800 && box.text[at + removed - 1] < 0xDC00))) {
                    ++removed;
                }
                if (at > 0 && ((box.text[at - 1] == u'\r' && end.size() == 2) ||
                               (box.text[at - 1] >= 0xD800 && box.text[at - 1] < 0xDC00))) {
                    continue;
                }
            }
            box.Type(at, removed, (*typed)[random() % typed->size()]);
            ASSERT_EQ(box.text, Box(log.GetText())) << "step " << step;
            ASSERT_EQ(box.Model().Length(), box.text.size()) << "step " << step;
            if (typed == &plain) {
                ASSERT_EQ(log.GetText(), LogTextOf(box.text, End())) << "step " << step;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ParagraphEnds, LogBoxModelTest, testing::Values(u"\n", u"\r\n"),
                         [](const auto& info) { return info.param.size() == 1 ? "Qt" : "Windows"; });

TEST(BoxEdit, EditsFromTheirFigures) {
    struct Case {
        const char* name;
        std::size_t start, end, oldLength, newLength, caret;
        std::optional<BoxEdit> edit;
    };
    // Told by the selection before a keystroke and the caret after it.
    const Case typed[] = {
        {"typed at the caret", 3, 3, 10, 11, 4, BoxEdit{3, 0, 1}},
        {"typed over a selection", 2, 5, 10, 9, 4, BoxEdit{2, 3, 2}},
        {"Backspace over a paragraph end", 4, 4, 10, 8, 2, BoxEdit{2, 2, 0}},
        {"Delete", 4, 4, 10, 9, 4, BoxEdit{4, 1, 0}},
        {"a selection deleted", 1, 6, 10, 5, 1, BoxEdit{1, 5, 0}},
        {"Backspace that took more than the caret moved", 4, 4, 10, 7, 2, std::nullopt},
        {"a text longer than the insertion explains", 3, 3, 10, 13, 4, std::nullopt},
        {"less removed than was selected", 2, 6, 10, 10, 4, std::nullopt},
        {"a caret past the end", 0, 0, 5, 5, 6, std::nullopt},
    };
    for (const Case& c : typed) {
        EXPECT_EQ(TypedEdit(c.start, c.end, c.oldLength, c.newLength, c.caret), c.edit) << c.name;
    }
    // Told as the box reports it: where, and how much stands there now.
    const Case reported[] = {
        {"typed", 3, 1, 10, 11, 0, BoxEdit{3, 0, 1}},
        {"typed over a selection", 2, 2, 10, 9, 0, BoxEdit{2, 3, 2}},
        {"deleted", 4, 0, 10, 9, 0, BoxEdit{4, 1, 0}},
        {"the whole text, counted with the last paragraph end", 0, 4, 5, 3, 0, BoxEdit{0, 5, 3}},
        {"less reported than was added", 3, 1, 10, 13, 0, std::nullopt},
        {"past the end", 11, 0, 10, 10, 0, std::nullopt},
    };
    for (const Case& c : reported) {
        EXPECT_EQ(ReportedEdit(c.start, c.end, c.oldLength, c.newLength), c.edit) << c.name;
    }
    EXPECT_EQ(DifferenceOf(u"abcdef", u"abXYef"), (BoxEdit{2, 2, 2}));
    EXPECT_EQ(DifferenceOf(u"aaa", u"aaaa"), (BoxEdit{3, 0, 1}));
    EXPECT_EQ(DifferenceOf(u"abc", u"abc"), (BoxEdit{3, 0, 0}));
}

}  // namespace
