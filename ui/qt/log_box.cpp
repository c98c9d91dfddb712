// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_box.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <vector>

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
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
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
      buffer_(buffer),
      onChange_(std::move(onChange)),
      wordWrap_(box->wordWrapMode()) {
    box_->installEventFilter(new PlainEnter(this));
    buffer_.SetListener([this](const LogChange& change) {
        if (!editing_) MirrorIntoBox(change);
        onChange_();
    });
    connect(box_->document(), &QTextDocument::contentsChange, this, &LogBox::TakeUserEdit);
}

void LogBox::MirrorIntoBox(const LogChange& change) {
    mirroring_ = true;
    const std::string_view text = buffer_.GetText();
    if (const std::optional<ProgramEdit> edit = TakeProgramEdit(lines_, text, change, 1)) {
        FollowLongWords();
        QTextCursor span(box_->document());
        span.beginEditBlock();
        span.setPosition(static_cast<int>(edit->from));
        span.setPosition(static_cast<int>(edit->to), QTextCursor::KeepAnchor);
        span.insertText(Q16(BoxTextOf(edit->text)));
        span.endEditBlock();
    } else if (const std::optional<std::string_view> added = TakeProgramChange(lines_, text, change)) {
        // Records at the end: no reset of the whole box.
        FollowLongWords();
        QTextCursor end(box_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(Q16(BoxTextOf(*added)));
    } else {
        FollowLongWords();
        if (text.empty()) {
            box_->clear();
        } else {
            box_->setPlainText(Q16(BoxTextOf(text)));
        }
    }
    mirroring_ = false;
}

// `removed` is not needed: the text after the edit tells where it ended,
// since what follows an edit is the same before and after it. (Qt may also
// count the document's last paragraph end in both `removed` and `added`.)
void LogBox::TakeUserEdit(int position, int /*removed*/, int added) {
    if (mirroring_) return;
    QTextDocument* doc = box_->document();
    const int length = doc->characterCount() - 1;  // without the final paragraph end
    position = std::clamp(position, 0, length);
    const int end = std::clamp(position + added, position, length);
    const QTextBlock first = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(end);

    // The edited lines: from the first one to the last one, which before the
    // edit was as many lines from the end as it is now.
    const auto firstLine = static_cast<std::size_t>(first.blockNumber());
    const auto linesAfter = static_cast<std::size_t>(doc->blockCount() - 1 - last.blockNumber());
    const std::size_t oldLast = std::max(firstLine, lines_.Count() - 1 - std::min(linesAfter, lines_.Count() - 1));

    // Where the edit begins and where the old text it replaced ended, in
    // bytes, each found from the place of its line and the units before or
    // after it within the line.
    const std::string_view log = buffer_.GetText();
    const LogLine head = lines_.At(firstLine);
    const LogLine tail = lines_.At(oldLast);
    const std::size_t headStart = lines_.StartOf(firstLine);
    const std::size_t tailStart = oldLast == firstLine ? headStart : lines_.StartOf(oldLast);
    const auto headUnits = static_cast<std::size_t>(position - first.position());
    const auto tailUnits = static_cast<std::size_t>(last.position() + last.length() - 1 - end);
    const std::size_t start =
        headStart + BytesBefore(log.substr(headStart, head.bytes), head.units, headUnits);
    const std::size_t tailEnd = tailStart + tail.bytes;
    const std::size_t oldEnd = std::clamp(
        tailStart + BytesBefore(log.substr(tailStart, tail.bytes), tail.units,
                                tail.units - std::min(tailUnits, tail.units)),
        start, tailEnd);

    QTextCursor span(doc);
    span.setPosition(position);
    span.setPosition(end, QTextCursor::KeepAnchor);
    const QString selected = span.selectedText();
    const std::string inserted = LogTextOf(U16(selected));

    // The edited lines as they are now: the kept head, what was typed (one
    // line per paragraph end in it), the kept tail; their sizes in the box
    // are Qt's.
    std::vector<LogLine> lines;
    std::size_t from = 0;
    for (QTextBlock block = first;; block = block.next()) {
        const std::size_t to = std::min(inserted.find("\r\n", from), inserted.size());
        const bool isFirst = block == first;
        const bool isLast = block == last || !block.next().isValid();
        std::string line;
        if (isFirst) line.append(log.substr(headStart, start - headStart));
        line.append(inserted, from, to - from);
        if (isLast) line.append(log.substr(oldEnd, tailEnd - oldEnd));
        lines.push_back({line.size(), static_cast<std::size_t>(block.length() - 1),
                         line.size() > kLongWordBytes && HasLongWord(line, kLongWordBytes)});
        from = to + 2;
        if (isLast) break;
    }
    lines_.Replace(firstLine, oldLast - firstLine + 1, lines);
    FollowLongWords();

    editing_ = true;
    buffer_.Replace(start, oldEnd - start, inserted);
    editing_ = false;
}

// Qt's word wrap looks for the end of a word before it gives up and breaks
// the word at the box's edge, for every visual line of it: a word of a
// million letters (a pasted blob) took half a minute to lay out. While the
// log holds such a word, the box breaks lines anywhere instead; that is
// what word wrap does with the long word anyway, and it lays out in a time
// in proportion to the text.
void LogBox::FollowLongWords() {
    const auto mode = lines_.LongWordLines() > 0 ? QTextOption::WrapAnywhere : wordWrap_;
    if (box_->wordWrapMode() != mode) box_->setWordWrapMode(mode);
}

}  // namespace vadozoz::ui
