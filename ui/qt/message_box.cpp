// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "qt_text.h"
#include "ui/box_look.h"

namespace vadozoz::ui {
namespace {

QMessageBox::Icon IconOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None:
            return QMessageBox::NoIcon;
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Warning:
            break;
    }
    return QMessageBox::Warning;
}

// Qt breaks lines at "\n" alone.
QString TextOf(const BoxLook& look) {
    QString text = Q(look.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

void ShowMessage(QWidget* parent, const Message& message) {
    const BoxLook look = LookOf(message);
    const QString text = TextOf(look);
    // At start the window is not shown yet: a box over it would sit at the
    // screen's corner where the hidden window lies, so it goes to the centre.
    QWidget* over = parent && parent->isVisible() ? parent : nullptr;
    QMessageBox box(IconOf(look.icon), Q(look.title), text, QMessageBox::Ok, over);
    if (parent) box.setWindowIcon(parent->windowIcon());
    // A screen reader announces a box by its name; the title alone tells nothing.
    box.setAccessibleName(text);
    box.exec();
}

bool Ask(QWidget* parent, const Question& question) {
    const BoxLook look = LookOf(question);
    const QString text = TextOf(look);
    QMessageBox box(IconOf(look.icon), Q(look.title), text, QMessageBox::NoButton, parent);
    QPushButton* goOn =
        question.goOn.empty() ? nullptr : box.addButton(Q(ButtonLabel(question.goOn)), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(Q(ButtonLabel(question.stop)), QMessageBox::RejectRole);
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    if (parent) box.setWindowIcon(parent->windowIcon());
    box.setAccessibleName(text);  // what a screen reader announces
    box.exec();
    return goOn && box.clickedButton() == goOn;
}

}  // namespace vadozoz::ui
