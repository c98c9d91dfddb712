// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "box_edit.h"
#include "core/log_buffer.h"
#include "log_lines.h"

namespace vadozoz::ui {

// The log box of every toolkit, without the toolkit: keeps the box and the
// LogBuffer one text. The buffer is the model: a program change (SetText,
// Append, Clear, a replace) comes out as what the box must do to show it;
// an edit the user made in the box comes in, in the box's positions, and
// goes into the buffer as an edit of the same bytes. Either way `changed`
// then runs once, synchronously, and not at all when the text stayed the
// same.
//
// A box position becomes a log offset through the sizes of the lines (see
// LogLines), so an edit costs the lines it touches, whatever the
// characters. Only the edited lines are read from the box; the rest of the
// log is never taken back from it (see box_text.h for what the box shows).
class LogBoxModel {
public:
    // What the box does to show a change of the program's.
    struct Show {
        enum class How {
            InPlace,  // [from, to) replaced by `text`, one edit the box's undo takes back
            AtEnd,    // `text` added at the end: records appended
            Whole,    // the box set to `text`
        };
        How how = How::Whole;
        std::size_t from = 0, to = 0;
        std::u16string text;
    };

    // Reads `count` positions of the box from `from` on, as the box holds
    // them now, with its paragraph ends written as `paragraphEnd`.
    using BoxReader = std::function<std::u16string(std::size_t from, std::size_t count)>;

    // The box's [from, to) to be shown anew as `text`, as the log holds it.
    // The two may differ in length: a CR and an LF typed apart become one
    // line end.
    struct Reshow {
        std::size_t from = 0, to = 0;
        std::u16string text;
    };

    // `paragraphEnd` is how the box writes a line end ("\n" in Qt, "\r\n"
    // in a Windows edit control). Becomes the buffer's listener until it
    // is destroyed.
    LogBoxModel(LogBuffer& log, std::u16string_view paragraphEnd, std::function<void(const Show&)> show,
                std::function<void()> changed);
    ~LogBoxModel();
    LogBoxModel(const LogBoxModel&) = delete;
    LogBoxModel& operator=(const LogBoxModel&) = delete;

    // The whole log as the box shows it: for a box made after the log was
    // filled, and for an edit that cannot be told otherwise.
    std::u16string BoxText() const;
    // The box's length in its positions.
    std::size_t Length() const;
    // True while some line holds a word too long for Qt's word wrap.
    bool HasLongWords() const { return lines_.LongWordLines() > 0; }

    // The user's edit of the box, taken into the log. Where the box now
    // shows the edited lines otherwise than it would show the log (a pasted
    // lone LF or NUL, a CR LF made of two halves), the span to show anew,
    // which the box sets without moving the caret.
    std::optional<Reshow> TakeEdit(BoxEdit edit, const BoxReader& read);

private:
    void Mirror(const LogChange& change);
    // Widens the edit to whole characters of the old text: neither half of a
    // paragraph end nor of a surrogate pair.
    BoxEdit Widened(BoxEdit edit) const;
    // The log offset of a box position that starts a character.
    std::size_t LogOffsetOf(std::size_t position) const;

    LogBuffer& log_;
    std::u16string paragraphEnd_;
    std::function<void(const Show&)> show_;
    std::function<void()> changed_;
    LogLines lines_;
    bool editing_ = false;  // the buffer is being set from the box
};

}  // namespace vadozoz::ui
