// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace vadozoz::ui {

// Ends the program when the system ends it: SIGTERM, SIGHUP or SIGINT
// (POSIX), or the desktop session ending. `end` saves without a box
// (FormHandlers::SessionEnding) and gives the status every running event
// loop then ends with. A signal that was ignored when the program started
// (nohup, a background job) stays ignored.
class SessionEnd : public QObject {
public:
    explicit SessionEnd(std::function<int()> end, QObject* parent = nullptr);
    ~SessionEnd() override;

private:
    void End();

    std::function<int()> end_;
    struct SignalPipe;
    std::unique_ptr<SignalPipe> signals_;
};

}  // namespace vadozoz::ui
