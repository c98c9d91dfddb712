// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "core/temp_log.h"

namespace vadozoz::ui {

// Saves the log and ends the program when the system ends it: SIGTERM,
// SIGHUP or SIGINT (POSIX), or the desktop session ending. Shows no box, as
// nobody may be there to answer one: the program ends with status 0 when
// the save succeeded, and otherwise writes the reason to standard error and
// ends with status 1. A signal that was ignored when the program started
// (nohup, a background job) stays ignored. One at a time.
class SessionEnd : public QObject {
public:
    explicit SessionEnd(std::function<SaveOutcome()> save, QObject* parent = nullptr);
    ~SessionEnd() override;

private:
    void SaveAndEnd();

    std::function<SaveOutcome()> save_;
    bool ending_ = false;
    struct SignalPipe;
    std::unique_ptr<SignalPipe> signals_;
};

}  // namespace vadozoz::ui
