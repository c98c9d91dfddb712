// SPDX-License-Identifier: GPL-3.0-or-later
#include "leave_prompt.h"

#include <QMessageBox>
#include <QPushButton>

#include "qt_text.h"
#include "ui/texts.h"

namespace vadozoz::ui {

bool ConfirmLeavingUnsaved(QWidget* parent, const Message& failure) {
    QString text = QString::fromStdString(failure.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += QStringLiteral("\n\n") + Q(kLeaveAnywayQuestion);
    QMessageBox box(QMessageBox::Warning,
                    Q(AppTitle), text,
                    QMessageBox::NoButton, parent);
    QPushButton* leave = box.addButton(u'&' + Q(kLeaveAnyway), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(u'&' + Q(kStay), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.setAccessibleName(text);  // what a screen reader announces
    box.exec();
    return box.clickedButton() == leave;
}

}  // namespace vadozoz::ui
