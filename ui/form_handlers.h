// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "core/clock.h"
#include "core/log_buffer.h"
#include "core/log_folder.h"
#include "core/log_location.h"
#include "core/temp_log.h"
#include "form_view.h"

namespace vadozoz::ui {

// Where the window reads the time: UTC for the entry presets, the local date
// for the export's file name.
struct FormClock {
    std::function<ClockReading()> utc = UtcNow;
    std::function<ClockReading()> local = LocalNow;
};

// What the window's handlers do, and in which order, for every toolkit. The
// window forwards its events here; everything the user sees goes back
// through the view. The log is the model of the log box: the toolkit's box
// mirrors it and feeds the user's edits into it, then calls LogChanged.
class FormHandlers {
public:
    // Hand edits are saved without a word once typing has paused this long.
    static constexpr std::chrono::milliseconds kQuietSavePause{1000};

    FormHandlers(FormView& view, LogLocation location, FormClock clock = {});

    LogBuffer& Log() { return log_; }
    const LogBuffer& Log() const { return log_; }

    // The start-up sequence, before the window is first shown. False when
    // the program must end (another copy has the log folder, a folder that
    // cannot be locked and the user chose not to go on without the lock, or
    // a temporary log that cannot be read).
    bool Load();

    // Any change of the call sign's text, the user's or the program's: the
    // text in capitals, the caret and the selection where they were.
    void Text1_Change();

    void Command1_Click();  // "Salva": the contact into the log, saved at once
    void Command2_Click();  // "Esci": saves, confirms, closes
    void Command4_Click();  // "Genera Log": the export

    // The close button, Alt+F4: saves like "Esci". False keeps the window.
    bool CloseRequested();

    // After every change of the log, the program's or the user's: the count;
    // for the program's changes the caret at the end, for the user's own
    // edits the quiet save, the caret left where the edit put it.
    void LogChanged();

    // The quiet save's timer ran out.
    void QuietSaveDue();

    // The system ends the program (logout, shutdown, a signal): saves
    // without a box, as nobody may be there to answer one; its notices and a
    // failure's reason go to standard error. Gives the status the program
    // ends with: 1 after a failed save, else 0. Only the first call saves,
    // as the system may tell of the end more than once; the later ones give
    // the same status.
    int SessionEnding();

private:
    // Counts a handler in for its whole length, boxes included. While one
    // runs (handlersRunning_), the quiet save waits for it, and the log's
    // changes inside it are the program's.
    class Running;

    void PresetDateAndTime();
    SaveOutcome Save(Telling telling = Telling::Now);
    // Saves on leaving and tells the user; after a failed save, asks whether
    // to leave anyway. False when the window must stay.
    bool SaveForLeaving();

    FormView& view_;
    LogFolder folder_;  // held for the whole run
    FormClock clock_;
    LogBuffer log_;
    int handlersRunning_ = 0;
    int settingCapitals_ = 0;  // Text1_Change's own change under way
    bool leaving_ = false;
    std::optional<int> sessionEndStatus_;
};

}  // namespace vadozoz::ui
