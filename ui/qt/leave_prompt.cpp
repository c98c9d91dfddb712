// SPDX-License-Identifier: GPL-3.0-or-later
#include "leave_prompt.h"

#include <QMessageBox>
#include <QPushButton>

#include "qt_text.h"
#include "ui/texts.h"

namespace vadozoz::ui {

bool Ask(QWidget* parent, const Question& question) {
    QString text = QString::fromStdString(question.message.text);
    // Qt breaks lines at "\n" alone, so each "\r\n" is made one line end before the text is shown.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(question.message.kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::Warning,
                    Q(AppTitle), text, QMessageBox::NoButton, parent);
    // The '&' before each label makes the label's first letter the button's keyboard shortcut.
    QPushButton* goOn = box.addButton(u'&' + Q(question.goOn), QMessageBox::DestructiveRole);
    QPushButton* stop = box.addButton(u'&' + Q(question.stop), QMessageBox::RejectRole);
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    box.setAccessibleName(text);  // what a screen reader announces
    box.exec();
    // Escape or closing the box gives stop or no button, so only an actual click on goOn yields
    // true.
    return box.clickedButton() == goOn;
}

bool ConfirmLeavingUnsaved(QWidget* parent, const Message& failure) {
    // The failure's text comes first, then a blank line, then the question, all under a warning
    // icon.
    return Ask(parent, {{MessageKind::Warning, failure.text + "\r\n\r\n" + std::string(kLeaveAnywayQuestion)},
                        kLeaveAnyway,
                        kStay});
}

}  // namespace vadozoz::ui
