// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace vadozoz::ui::testing {

// The timer polls every 5 ms for the active modal widget. A box running its own event loop still
// lets the timer fire, so each box is found while it is open.
ModalWatcher::ModalWatcher(std::optional<QKeyCombination> answer, std::size_t keyed) : answer_(answer), keyed_(keyed) {
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
    timer_.start(5);
}

void ModalWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // busy_ stops a timeout that fires during the waits below from recording and answering the
    // same box again. A box that is no longer visible is already closing.
    if (busy_ || !box || !box->isVisible()) return;
    const auto textOf = [](const QAbstractButton* b) { return b ? b->text() : QString(); };
    QStringList texts;
    for (const QAbstractButton* b : box->buttons()) texts << b->text();
    seen.push_back({box->icon(), box->windowTitle(), box->text(), static_cast<int>(texts.size()), texts,
                    textOf(box->defaultButton()), textOf(box->escapeButton())});
    if (hold_.count() > 0) {
        busy_ = true;
        // hold_ counts milliseconds. qWait keeps events running, so the code under test goes on
        // with the box still open.
        QTest::qWait(static_cast<int>(hold_.count()));
        if (whileOpen_) whileOpen_();
        busy_ = false;
    }
    // seen already holds this box, so with keyed 2 the first two boxes get the key and the third
    // gets OK.
    if (answer_ && seen.size() <= keyed_) {
        busy_ = true;
        if (!QTest::qWaitForWindowActive(box)) qWarning("message box not active");
        // An access key clicks its button after a short animation. The first
        // box of a run may let the first key go by: it gets a second.
        bool closed = false;
        for (int attempt = 0; attempt < 2 && !closed; ++attempt) {
            QWidget* focus = QApplication::focusWidget();
            // The key goes to the focused widget when it lies inside the box, else to the box
            // itself.
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, answer_->key(),
                            answer_->keyboardModifiers());
            closed = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
        }
        if (!closed) qWarning("the box stayed open");
        busy_ = false;
    } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        // A box with no OK button is rejected, the same answer as Escape.
        box->reject();
    }
}

}  // namespace vadozoz::ui::testing
