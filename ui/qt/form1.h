// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

#include "core/log_location.h"
#include "ui/form_handlers.h"
#include "ui/form_view.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace vadozoz::ui {

class LogBox;

// The program's one window in Qt. Its controls are built from the control
// table and carry their table names as object names; their events go to
// the shared handlers, which act on the window through FormView.
class Form1 : public QWidget, private FormView {
public:
    explicit Form1(LogLocation location, FormClock clock = {});
    ~Form1() override;

    // The start-up sequence, before the window is first shown. False when
    // the program must end.
    bool Load() { return handlers_.Load(); }

    const LogBuffer& Log() const { return handlers_.Log(); }
    FormHandlers& Handlers() { return handlers_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();

    // FormView
    std::string FieldText(ControlId control) const override;
    void SetFieldText(ControlId control, std::string_view text) override;
    std::u16string FieldUnits(ControlId textBox) const override;
    void ReplaceFieldUnits(ControlId textBox, std::u16string_view sameLength) override;
    char32_t CapitalOf(char32_t character) const override;
    void FillList(ControlId combo, std::span<const std::string_view> items) override;
    void ShowCaption(std::string_view caption) override;
    void CaretToEndOfLog() override;
    void ShowMessage(const Message& message) override;
    bool Ask(const Question& question) override;
    bool ModalOpen() const override;
    void StartQuietSaveTimer(std::chrono::milliseconds after) override;
    void StopQuietSaveTimer() override;
    void CloseWindow() override;

    QWidget* Control(ControlId id) const;

    FormHandlers handlers_;
    LogBox* logBox_ = nullptr;
    QTimer quietSave_;

    QGroupBox* frame1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPlainTextEdit* text4_ = nullptr;
};

}  // namespace vadozoz::ui
