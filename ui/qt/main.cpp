// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "core/log_location.h"
#include "ui/qt/form1.h"
#include "ui/qt/session_end.h"
#include "ui/qt/window_placement.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vadozoz"));
    const vadozoz::LogLocation location = vadozoz::DefaultLogLocation();
    vadozoz::ui::Form1 form(location);
    if (!form.Load()) return 1;
    // From here on a signal or the session's end saves what the box holds.
    vadozoz::ui::SessionEnd sessionEnd([&] { return form.Handlers().SessionEnding(); });
    vadozoz::ui::ShowCentred(form);
    return app.exec();
}
