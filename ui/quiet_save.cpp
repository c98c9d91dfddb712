// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiet_save.h"

#include <cstdio>

namespace vadozoz::ui {

QuietSave::QuietSave(std::function<SaveOutcome()> save, std::function<bool()> busy, QObject* parent)
    : QObject(parent), save_(std::move(save)), busy_(std::move(busy)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kPause);
    connect(&timer_, &QTimer::timeout, this, &QuietSave::Fire);
}

void QuietSave::EditMade() { timer_.start(); }

void QuietSave::Cancel() { timer_.stop(); }

void QuietSave::Fire() {
    // Under a handler's message box the log may be between two states (an
    // export has taken log.ziz away and not yet emptied the box): saving
    // then would bring exported records back as the next log.
    if (busy_()) {
        timer_.start();
        return;
    }
    const SaveOutcome saved = save_();
    if (saved.status == SaveStatus::Failed) {
        std::fprintf(stderr, "%s\n", saved.message.text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace vadozoz::ui
