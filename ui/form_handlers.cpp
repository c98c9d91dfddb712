// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_handlers.h"

#include <cstdio>

#include "capitals.h"
#include "control_table.h"
#include "export_question.h"
#include "question.h"
#include "core/adif_check.h"
#include "core/adif_export.h"
#include "core/adif_record.h"
#include "core/log_folder.h"
#include "core/month_names.h"
#include "core/record_count.h"
#include "texts.h"

namespace vadozoz::ui {

class FormHandlers::Running {
public:
    explicit Running(int& depth) : depth_(depth) { ++depth_; }
    ~Running() { --depth_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& depth_;
};

FormHandlers::FormHandlers(FormView& view, LogLocation location, FormClock clock)
    : view_(view), folder_(std::move(location)), clock_(std::move(clock)) {}

bool FormHandlers::Load() {
    const Running running(handlersRunning_);
    FolderOutcome opened = OpenLogFolder(folder_.location());
    // Nothing has been typed yet: ending now loses nothing. Going on without
    // the lock could let two copies write one log, so it is the user's call.
    if (opened.status == FolderStatus::NotLocked) {
        if (!view_.Ask(GoOnWithoutLockQuestion(*opened.message))) return false;
        opened.folder.GoOnWithoutLock();
    } else if (opened.message) {
        view_.ShowMessage(*opened.message);
    }
    if (opened.status == FolderStatus::OpenElsewhere) return false;
    folder_ = std::move(opened.folder);
    for (const ListSpec& list : EntryLists()) view_.FillList(list.combo, list.items);
    PresetDateAndTime();

    auto loaded = folder_.Load();
    if (loaded.status == LoadStatus::Failed) {
        // Going on would let the next save replace records nobody has seen.
        view_.ShowMessage({loaded.message.kind, loaded.message.text + "\r\n" + std::string(kLogLeftAsItIs)});
        return false;
    }
    if (!loaded.message.text.empty()) view_.ShowMessage(loaded.message);
    if (loaded.status == LoadStatus::Loaded) {
        log_.SetText(std::move(loaded.text));
        view_.ShowCaption(CountCaption(log_.RecordCount()));
    }
    return true;
}

void FormHandlers::PresetDateAndTime() {
    // One reading, in UTC: the box is labelled UTC and ADIF's date and time are UTC.
    const ClockReading now = clock_.utc();
    const MonthAbbreviations months = LocaleMonthAbbreviations();
    const auto format = [&](std::string_view pattern) { return FormatDate(pattern, now, months); };
    view_.SetFieldText(ControlId::Combo1, format("dd"));
    view_.ShowCaption(kNoRecordsCaption);
    view_.SetFieldText(ControlId::Combo2, NameOfMonth(now.month));
    view_.SetFieldText(ControlId::Combo3, format("yyyy"));
    view_.SetFieldText(ControlId::Text2, format("hh:nn"));
}

void FormHandlers::Text1_Change() {
    // Setting the capitals changes the text once more, and the window tells
    // of it, nested: that change is this one's own. Stopped here, so a
    // platform whose capital of a capital differs cannot loop.
    if (settingCapitals_ > 0) return;
    const Running setting(settingCapitals_);
    // A change without a change of case (Wine sends one for Ctrl+A) sets
    // nothing: the caret and the selection stay as the user left them.
    const std::optional<std::u16string> capitals = CallSignCapitals(
        view_.FieldUnits(ControlId::Text1), [this](char32_t character) { return view_.CapitalOf(character); });
    if (capitals) view_.ReplaceFieldUnits(ControlId::Text1, *capitals);
}

SaveOutcome FormHandlers::Save(Telling telling) {
    view_.StopQuietSaveTimer();
    return folder_.Save(log_.GetText(), telling);
}

void FormHandlers::Command1_Click() {
    const Running running(handlersRunning_);
    const auto text = [this](ControlId control) { return view_.FieldText(control); };
    const QsoEntry entry{.callSign = text(ControlId::Text1),
                         .day = text(ControlId::Combo1),
                         .monthName = text(ControlId::Combo2),
                         .year = text(ControlId::Combo3),
                         .time = text(ControlId::Text2),
                         .band = text(ControlId::Combo4),
                         .mode = text(ControlId::Combo5),
                         .rstSent = text(ControlId::Text3)};
    const RecordOutcome record = BuildAdifRecord(entry);
    if (!record.accepted()) {
        view_.ShowMessage({MessageKind::Validation, std::string(record.refusal)});
        return;
    }
    log_.AppendRecord(record.line);
    // Saved at once, so that a crash or a power cut loses no contact. A
    // success shows no box, unless it has something to tell.
    const SaveOutcome saved = Save();
    if (saved.status == SaveStatus::Failed) {
        view_.ShowMessage(WithNotice(saved.message, saved.notice));
    } else if (!saved.notice.empty()) {
        view_.ShowMessage({MessageKind::Warning, saved.notice});
    }
}

bool FormHandlers::SaveForLeaving() {
    const Running running(handlersRunning_);
    const SaveOutcome saved = Save();
    if (saved.status == SaveStatus::Failed)
        return view_.Ask(LeaveAnywayQuestion(WithNotice(saved.message, saved.notice)));
    if (saved.status == SaveStatus::Written) {
        view_.ShowMessage(WithNotice(saved.message, saved.notice));
    } else if (!saved.notice.empty()) {
        view_.ShowMessage({MessageKind::Warning, saved.notice});
    }
    return true;
}

void FormHandlers::Command2_Click() {
    if (!SaveForLeaving()) return;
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

void FormHandlers::Command4_Click() {
    const Running running(handlersRunning_);
    // Nothing goes out that a reader would misread: the user sets it right,
    // or has the lengths set right in one change that undo takes back.
    if (const AdifCheck check = CheckAdif(log_.GetText()); !check.Clean()) {
        if (!view_.Ask(ExportQuestion(check))) return;
        const LogEdit edit = CorrectLengths(log_.GetText(), check);
        log_.Replace(edit.offset, edit.removed, edit.inserted);
    }
    view_.StopQuietSaveTimer();
    const ExportOutcome outcome = folder_.Export(log_.GetText(), clock_.local(), LocaleMonthAbbreviations());
    // Emptied before the box: an end of the session while it is open must
    // not save the exported records back as the next log.
    if (outcome.status == ExportStatus::Exported) log_.Clear();
    view_.ShowMessage(WithNotice(outcome.message, outcome.notice));
}

void FormHandlers::LogChanged() {
    // Outside the handlers only the user changes the log: the caret stays
    // where their edit put it, as in any editor, and the quiet save keeps
    // the edit. The program's own changes (Salva, the load, the export)
    // show the end of the log, where the newest record is.
    const bool byTheUser = handlersRunning_ == 0;
    if (byTheUser) view_.StartQuietSaveTimer(kQuietSavePause);
    view_.ShowCaption(CountCaption(log_.RecordCount()));
    if (!byTheUser) view_.CaretToEndOfLog();
}

void FormHandlers::QuietSaveDue() {
    // Under a handler's message box the log may be between two states (an
    // export has taken log.ziz away and not yet emptied the box): saving
    // then would bring exported records back as the next log.
    if (handlersRunning_ > 0 || view_.ModalOpen()) {
        view_.StartQuietSaveTimer(kQuietSavePause);
        return;
    }
    // A failure shows no box while the user types: the next edit tries
    // again, and the next save with a box reports it, with what this one
    // found (another program's version kept, a moved folder).
    if (const SaveOutcome saved = Save(Telling::Later); saved.status == SaveStatus::Failed) {
        std::fprintf(stderr, "%s\n", saved.message.text.c_str());
        std::fflush(stderr);
    }
}

int FormHandlers::SessionEnding() {
    if (sessionEndStatus_) return *sessionEndStatus_;
    const SaveOutcome saved = Save();
    const bool failed = saved.status == SaveStatus::Failed;
    if (!saved.notice.empty()) std::fprintf(stderr, "%s\n", saved.notice.c_str());
    if (failed) std::fprintf(stderr, "%s\n", saved.message.text.c_str());
    std::fflush(stderr);
    sessionEndStatus_ = failed ? 1 : 0;
    return *sessionEndStatus_;
}

}  // namespace vadozoz::ui
