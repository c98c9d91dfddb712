// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

#include "qt_text.h"

namespace vadozoz::ui {
namespace {

// Places the window so that its frame, as far as it is known, is centred;
// gives the frame's size it went by.
QSize Centre(QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (const QScreen* screen = window.screen()) {
        const QRect area = screen->availableGeometry();
        const PixelRect centred =
            CentredOnScreen(ToPixelSize(frame.size()), {area.left(), area.top(), area.width(), area.height()});
        if (const QPoint place(centred.left, centred.top); frame.topLeft() != place) window.move(place);
    }
    return frame.size();
}

// A window manager frames the window some moments after it is shown, and Qt
// learns the frame's size from it only then, with no event of its own. So
// the frame is looked at for a short while, and the window placed again once
// when it changed. A move by the user leaves the frame's size alone.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget& window, QSize placedFor) : QObject(&window), window_(window), placedFor_(placedFor) {
        connect(&timer_, &QTimer::timeout, this, &CentreWhenFramed::Look);
        timer_.start(kEvery);
    }

private:
    static constexpr std::chrono::milliseconds kEvery{20};
    static constexpr int kLooks = 150;  // three seconds

    void Look() {
        const QRect frame = window_.frameGeometry();
        if (frame.size() != placedFor_) placedFor_ = Centre(window_);
        if (frame.size() != window_.size() || ++looks_ >= kLooks) deleteLater();  // framed, or no frame comes
    }

    QWidget& window_;
    QSize placedFor_;
    QTimer timer_;
    int looks_ = 0;
};

}  // namespace

void ShowCentred(QWidget& window) {
    const QSize placedFor = Centre(window);
    window.show();
    new CentreWhenFramed(window, placedFor);
}

}  // namespace vadozoz::ui
