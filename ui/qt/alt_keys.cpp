// SPDX-License-Identifier: GPL-3.0-or-later
#include "alt_keys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vadozoz::ui {
namespace {

// A key that would type: its text starts with no control character (the
// text of Backspace, Return and Escape does, and Alt+Backspace is Undo on
// Windows). AltGr reaches Qt as the group switch on X11 and as Ctrl+Alt on
// Windows. On macOS Option is the third level itself: nothing is held back.
bool IsAltTyping(const QKeyEvent& key) {
#ifdef Q_OS_MACOS
    return false;
#else
    const Qt::KeyboardModifiers held = key.modifiers();
    return !key.text().isEmpty() && key.text().front().category() != QChar::Other_Control &&
           held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) &&
           !held.testFlag(Qt::GroupSwitchModifier);
#endif
}

class AltKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && IsAltTyping(*static_cast<QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void KeepAltFromTyping(QWidget* window) {
    auto* filter = new AltKeyFilter(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QPlainTextEdit*>(child)) {
            child->installEventFilter(filter);
        }
    }
}

}  // namespace vadozoz::ui
