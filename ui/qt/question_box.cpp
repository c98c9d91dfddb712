// SPDX-License-Identifier: GPL-3.0-or-later
#include "question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "qt_text.h"

namespace vadozoz::ui {

// Builds a modal QMessageBox from a Question and blocks in exec() until it closes. CRLF in the
// text becomes LF. The Information kind gets the information icon and every other kind the warning
// icon. Each label gets a leading '&' for its Alt shortcut. With an empty goOn only the stop
// button exists, so the result is false however the box closes.
bool Ask(QWidget* parent, const Question& question) {
    QString text = QString::fromStdString(question.message.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QMessageBox::Icon icon =
        question.message.kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox box(icon, Q(AppTitle), text, QMessageBox::NoButton, parent);
    QPushButton* goOn = question.goOn.empty() ? nullptr
                                              : box.addButton(u'&' + Q(question.goOn), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(u'&' + Q(question.stop), QMessageBox::RejectRole);
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    if (parent) box.setWindowIcon(parent->windowIcon());
    box.setAccessibleName(text);  // what a screen reader announces
    box.exec();
    return goOn && box.clickedButton() == goOn;
}

}  // namespace vadozoz::ui
