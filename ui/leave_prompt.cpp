// SPDX-License-Identifier: GPL-3.0-or-later
#include "leave_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace vadozoz::ui {

// Asks in a modal warning box whether to leave after a failed save, showing the failure's text
// (its CR LF line ends turned into Qt's LF) and then the question. Annulla is both the default and
// the Escape button, so the result is true only after a click on Chiudi comunque.
bool ConfirmLeavingUnsaved(QWidget* parent, const Message& failure) {
    QString text = QString::fromStdString(failure.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += QStringLiteral("\n\n") + QString::fromUtf8(LeaveAnywayQuestion);
    QMessageBox box(QMessageBox::Warning,
                    QString::fromUtf8(AppTitle.data(), static_cast<qsizetype>(AppTitle.size())), text,
                    QMessageBox::NoButton, parent);
    QPushButton* leave = box.addButton(QStringLiteral("&Chiudi comunque"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QStringLiteral("&Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.setAccessibleName(text);  // what a screen reader announces
    box.exec();
    return box.clickedButton() == leave;
}

}  // namespace vadozoz::ui
