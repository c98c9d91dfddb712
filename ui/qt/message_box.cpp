// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QMessageBox>

namespace vadozoz::ui {

void ShowMessage(QWidget* parent, const Message& message) {
    const bool validation = message.kind == MessageKind::Validation;
    const QMessageBox::Icon icon = validation                                  ? QMessageBox::NoIcon
                                   : message.kind == MessageKind::Information ? QMessageBox::Information
                                                                               : QMessageBox::Warning;
    const std::string_view title = validation ? ValidationTitle : AppTitle;
    QString text = QString::fromStdString(message.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // At start the window is not shown yet: a box over it would sit at the
    // screen's corner where the hidden window lies, so it goes to the centre.
    QWidget* over = parent && parent->isVisible() ? parent : nullptr;
    QMessageBox box(icon, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())), text,
                    QMessageBox::Ok, over);
    if (parent) box.setWindowIcon(parent->windowIcon());
    // A screen reader announces a box by its name; the title alone tells nothing.
    box.setAccessibleName(text);
    box.exec();
}

}  // namespace vadozoz::ui
