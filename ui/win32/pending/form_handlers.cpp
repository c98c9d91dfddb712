// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_handlers.h"

#include <cstdio>

#include "control_table.h"
#include "core/adif_export.h"
#include "core/adif_record.h"
#include "core/log_folder.h"
#include "core/month_names.h"
#include "core/record_count.h"
#include "texts.h"

namespace vadozoz::ui {
namespace {

// Counts handlers in progress for as long as the object lives. LogChanged and QuietSaveDue read
// the count to tell a handler's own change from a user edit.
class Running {
public:
    explicit Running(int& depth) : depth_(depth) { ++depth_; }
    ~Running() { --depth_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& depth_;
};

}  // namespace

FormHandlers::FormHandlers(FormView& view, LogLocation location, FormClock clock)
    : view_(view), location_(std::move(location)), clock_(std::move(clock)) {}

// Returns false when the folder is open elsewhere or the temp log fails to load, showing any
// message first. The folder lock is held for the object's lifetime.
bool FormHandlers::Load() {
    const Running running(handlersRunning_);
    FolderOutcome folder = OpenLogFolder(location_);
    if (folder.message) view_.ShowMessage(*folder.message);
    if (folder.status == FolderStatus::OpenElsewhere) return false;
    folderLock_ = std::move(folder.lock);
    for (const ListSpec& list : EntryLists()) view_.FillList(list.combo, list.items);
    const ClockReading now = clock_.utc();
    const MonthAbbreviations months = LocaleMonthAbbreviations();
    const auto format = [&](std::string_view pattern) { return FormatDate(pattern, now, months); };
    view_.SetFieldText("Combo1", format("dd"));
    // The zero caption stays for every load status but Loaded, which replaces it with the real
    // count.
    view_.ShowCaption(kInitialCaption);
    view_.SetFieldText("Combo2", NameOfMonth(now.month));
    view_.SetFieldText("Combo3", format("yyyy"));
    // The time field gets hours and minutes of the UTC reading, joined by a colon.
    view_.SetFieldText("Text2", format("hh") + ":" + format("nn"));
    auto loaded = LoadTempLog(location_);
    if (loaded.status == LoadStatus::Failed) {
        view_.ShowMessage(loaded.message);
        return false;
    }
    if (loaded.status == LoadStatus::Loaded) {
        log_.SetText(std::move(loaded.text));
        view_.ShowCaption(CountCaption(log_.RecordCount()));
    }
    return true;
}

// Builds a record from the eight entry fields. A refusal is shown as a validation message and
// nothing is appended.
void FormHandlers::Command1_Click() {
    const Running running(handlersRunning_);
    const auto field = [this](std::string_view name) { return view_.FieldText(name); };
    const QsoEntry entry{field("Text1"), field("Combo1"), field("Combo2"), field("Combo3"),
                         field("Text2"), field("Combo4"), field("Combo5"), field("Text3")};
    const RecordOutcome record = BuildAdifRecord(entry);
    if (!record.accepted()) {
        view_.ShowMessage({MessageKind::Validation, std::string(record.refusal)});
        return;
    }
    log_.Append(record.line);
    // A pending quiet save is dropped because the log is saved right here.
    view_.StopQuietSaveTimer();
    if (const auto saved = SaveTempLog(location_, log_.GetText()); saved.status == SaveStatus::Failed) {
        view_.ShowMessage(saved.message);
    }
}

// On a failed save, the user decides whether to leave anyway. A Written save shows its message,
// and any other status leaves silently.
bool FormHandlers::SaveForLeaving() {
    const Running running(handlersRunning_);
    view_.StopQuietSaveTimer();
    const SaveOutcome saved = SaveTempLog(location_, log_.GetText());
    if (saved.status == SaveStatus::Failed) return view_.ConfirmLeavingUnsaved(saved.message);
    if (saved.status == SaveStatus::Written) view_.ShowMessage(saved.message);
    return true;
}

void FormHandlers::Command2_Click() {
    if (!SaveForLeaving()) return;
    // Once set, leaving_ makes any later CloseRequested answer true without saving again.
    leaving_ = true;
    view_.CloseWindow();
}

bool FormHandlers::CloseRequested() {
    if (leaving_ || SaveForLeaving()) {
        leaving_ = true;
        return true;
    }
    return false;
}

// The log is cleared only when the export succeeded, and the outcome's message is shown either
// way.
void FormHandlers::Command4_Click() {
    const Running running(handlersRunning_);
    view_.StopQuietSaveTimer();
    const ExportOutcome outcome = ExportAdif(location_, log_.GetText(), clock_.local(), LocaleMonthAbbreviations());
    if (outcome.status == ExportStatus::Exported) log_.Clear();
    view_.ShowMessage(outcome.message);
}

void FormHandlers::LogChanged() {
    // Only changes made outside a handler start the quiet save timer. The caption and caret follow
    // every change.
    if (handlersRunning_ == 0) view_.StartQuietSaveTimer(kQuietPause);
    view_.ShowCaption(CountCaption(log_.RecordCount()));
    view_.CaretToEndOfLog();
}

void FormHandlers::QuietSaveDue() {
    view_.StopQuietSaveTimer();
    // While a handler runs or a modal box is open, the save is put off by another kQuietPause
    // rather than dropped.
    if (handlersRunning_ > 0 || view_.ModalOpen()) {
        view_.StartQuietSaveTimer(kQuietPause);
        return;
    }
    const SaveOutcome saved = SaveTempLog(location_, log_.GetText());
    if (saved.status == SaveStatus::Failed) {
        // A quiet save shows no box, so its failure goes only to stderr.
        std::fprintf(stderr, "%s\n", saved.message.text.c_str());
        std::fflush(stderr);
    }
}

// Saves without any box and hands the outcome to the caller.
SaveOutcome FormHandlers::SessionEnding() {
    view_.StopQuietSaveTimer();
    return SaveTempLog(location_, log_.GetText());
}

}  // namespace vadozoz::ui
