// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "core/temp_log.h"

namespace vadozoz::ui {

// Saves the log without a word once the user's typing in the log box has
// paused, so that hand edits, notes and pasted contacts survive a crash as a
// contact added with "Salva" does. One single-shot timer: every edit starts
// it again, every other save cancels it, and while `busy` says a handler or
// a message box is running it waits for them instead of saving under them.
// A failed save goes to standard error only; the next edit tries again, and
// the next save with a box reports it.
class QuietSave : public QObject {
public:
    static constexpr std::chrono::milliseconds kPause{1000};

    QuietSave(std::function<SaveOutcome()> save, std::function<bool()> busy, QObject* parent = nullptr);

    void EditMade();
    void Cancel();
    bool Pending() const { return timer_.isActive(); }

private:
    void Fire();

    std::function<SaveOutcome()> save_;
    std::function<bool()> busy_;
    QTimer timer_;
};

}  // namespace vadozoz::ui
