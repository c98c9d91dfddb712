// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace vadozoz::ui::testing {

// Polls every 5 ms. The timer only fires while an event loop runs, such as the nested loop of a
// modal box's exec, so the watcher acts just while a box is waiting for an answer.
ModalWatcher::ModalWatcher() {
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
    timer_.start(5);
}

void ModalWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Nothing is recorded until a message box is both modal-active and shown.
    if (!box || !box->isVisible()) return;
    seen.push_back({box->icon(), box->windowTitle(), box->text(),
                    static_cast<int>(box->buttons().size())});
    // A box with no OK button is rejected instead, closing it as Escape would.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        box->reject();
    }
}

}  // namespace vadozoz::ui::testing
