// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_box.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <utility>

#include "qt_text.h"

namespace vadozoz::ui {
namespace {

// Shift+Enter would put a line separator inside a paragraph; in the log every
// Enter is one line end.
class PlainEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() == Qt::NoModifier ||
            key->modifiers() == Qt::KeypadModifier) {
            return false;
        }
        static_cast<QPlainTextEdit*>(watched)->textCursor().insertText(QStringLiteral("\n"));
        return true;
    }
};

}  // namespace

LogBox::LogBox(QPlainTextEdit* box, LogBuffer& buffer, std::function<void()> onChange)
    : QObject(box),
      box_(box),
      model_(
          buffer, u"\n", [this](const LogBoxModel::Show& show) { Show(show); }, std::move(onChange)),
      wordWrap_(box->wordWrapMode()) {
    box_->installEventFilter(new PlainEnter(this));
    if (!buffer.GetText().empty()) Show({LogBoxModel::Show::How::Whole, 0, 0, model_.BoxText()});
    connect(box_->document(), &QTextDocument::contentsChange, this, &LogBox::TakeUserEdit);
    // An edit of the document inside contentsChange would upset Qt's own
    // layout of the edit being reported; contentsChanged comes after it.
    connect(box_->document(), &QTextDocument::contentsChanged, this, &LogBox::ShowAnew);
}

void LogBox::Show(const LogBoxModel::Show& show) {
    mirroring_ = true;
    FollowLongWords();
    switch (show.how) {
        case LogBoxModel::Show::How::InPlace:
            Replace(show.from, show.to, show.text, Undo::OwnStep);
            break;
        case LogBoxModel::Show::How::AtEnd: {
            QTextCursor end(box_->document());
            end.movePosition(QTextCursor::End);
            end.insertText(Q16(show.text));
            break;
        }
        case LogBoxModel::Show::How::Whole:
            if (show.text.empty()) {
                box_->clear();
            } else {
                box_->setPlainText(Q16(show.text));
            }
            break;
    }
    mirroring_ = false;
}

// Qt's `removed` is not needed: the lengths before and after the edit tell
// it, since what follows an edit is the same before and after it.
void LogBox::TakeUserEdit(int position, int /*removed*/, int added) {
    if (mirroring_) return;
    const std::size_t oldLength = model_.Length();
    const std::size_t newLength = Length();
    std::optional<BoxEdit> edit = ReportedEdit(static_cast<std::size_t>(std::max(position, 0)),
                                               static_cast<std::size_t>(std::max(added, 0)), oldLength, newLength);
    // An edit Qt told otherwise: the whole texts compared, once.
    if (!edit) edit = DifferenceOf(model_.BoxText(), Read(0, newLength));
    reshow_ = model_.TakeEdit(*edit, [this](std::size_t from, std::size_t count) { return Read(from, count); });
    FollowLongWords();
}

void LogBox::ShowAnew() {
    if (!reshow_ || mirroring_) return;
    const LogBoxModel::Reshow reshow = *std::exchange(reshow_, std::nullopt);
    // Joined to the user's edit, so that one undo takes back both; the
    // caret stays where the edit put it.
    mirroring_ = true;
    const int anchor = box_->textCursor().anchor();
    const int caret = box_->textCursor().position();
    Replace(reshow.from, reshow.to, reshow.text, Undo::WithTheEditBefore);
    const auto length = static_cast<int>(Length());
    QTextCursor kept(box_->document());
    kept.setPosition(std::min(anchor, length));
    kept.setPosition(std::min(caret, length), QTextCursor::KeepAnchor);
    box_->setTextCursor(kept);
    mirroring_ = false;
}

void LogBox::Replace(std::size_t from, std::size_t to, const std::u16string& text, Undo undo) {
    QTextCursor span(box_->document());
    if (undo == Undo::OwnStep) {
        span.beginEditBlock();
    } else {
        span.joinPreviousEditBlock();
    }
    span.setPosition(static_cast<int>(from));
    span.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
    span.insertText(Q16(text));
    span.endEditBlock();
}

// Without the document's final paragraph end, which is no part of the log.
std::size_t LogBox::Length() const { return static_cast<std::size_t>(box_->document()->characterCount() - 1); }

// A selection gives each paragraph end as U+2029; the box writes it "\n".
std::u16string LogBox::Read(std::size_t from, std::size_t count) const {
    QTextCursor span(box_->document());
    const auto length = static_cast<int>(Length());
    span.setPosition(std::min(static_cast<int>(from), length));
    span.setPosition(std::min(static_cast<int>(from + count), length), QTextCursor::KeepAnchor);
    QString text = span.selectedText();
    text.replace(QChar::ParagraphSeparator, QChar::LineFeed);
    return std::u16string(U16(text));
}

// Qt's word wrap looks for the end of a word before it gives up and breaks
// the word at the box's edge, for every visual line of it: a word of a
// million letters (a pasted blob) took half a minute to lay out. While the
// log holds such a word, the box breaks lines anywhere instead; that is
// what word wrap does with the long word anyway, and it lays out in a time
// in proportion to the text.
void LogBox::FollowLongWords() {
    const auto mode = model_.HasLongWords() ? QTextOption::WrapAnywhere : wordWrap_;
    if (box_->wordWrapMode() != mode) box_->setWordWrapMode(mode);
}

}  // namespace vadozoz::ui
