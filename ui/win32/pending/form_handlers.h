// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "core/clock.h"
#include "core/folder_lock.h"
#include "core/log_buffer.h"
#include "core/log_location.h"
#include "core/temp_log.h"
#include "form_view.h"

namespace vadozoz::ui {

// Time sources that can be replaced. Load fills the entry fields from utc, and local is passed to
// ExportAdif.
struct FormClock {
    std::function<ClockReading()> utc = UtcNow;
    std::function<ClockReading()> local = LocalNow;
};

class FormHandlers {
public:
    // The delay given to StartQuietSaveTimer, both after a change and when a due save is put off.
    static constexpr std::chrono::milliseconds kQuietPause{1000};

    FormHandlers(FormView& view, LogLocation location, FormClock clock = {});

    LogBuffer& Log() { return log_; }
    bool Load();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    bool CloseRequested();
    void LogChanged();
    void QuietSaveDue();
    SaveOutcome SessionEnding();

private:
    bool SaveForLeaving();

    FormView& view_;
    LogLocation location_;
    FormClock clock_;
    FolderLock folderLock_;
    LogBuffer log_;
    // How many handlers are running now, as counted by Running.
    int handlersRunning_ = 0;
    // Set when the window is to close, and never cleared.
    bool leaving_ = false;
};

}  // namespace vadozoz::ui
