// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTextOption>
#include <functional>

#include "core/log_buffer.h"
#include "ui/box_text.h"
#include "ui/log_lines.h"

class QPlainTextEdit;

namespace vadozoz::ui {

// Keeps the log box and the LogBuffer one text. The buffer is the model:
// a program change (SetText, Append, Clear) is mirrored into the box with
// the box's own notifications held back, and what the user types is fed
// into the buffer as an edit of the same bytes. Either way `onChange` then
// runs once, synchronously, and not at all when the text stayed the same.
//
// A box position becomes a log offset through the sizes of the lines (see
// LogLines), so an edit costs the lines it touches, whatever the characters.
// Only the edited span is read from the box; the rest of the log is never
// taken back from it (see box_text.h for what the box shows).
class LogBox : public QObject {
public:
    LogBox(QPlainTextEdit* box, LogBuffer& buffer, std::function<void()> onChange);

private:
    void MirrorIntoBox(const LogChange& change);
    void TakeUserEdit(int position, int removed, int added);
    void FollowLongWords();

    QPlainTextEdit* box_;
    LogBuffer& buffer_;
    std::function<void()> onChange_;
    LogLines lines_;
    QTextOption::WrapMode wordWrap_;  // the box's own wrap mode
    bool mirroring_ = false;  // the box is being set from the buffer
    bool editing_ = false;    // the buffer is being set from the box
};

}  // namespace vadozoz::ui
