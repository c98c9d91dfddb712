// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>

#include "accessibility.h"
#include "handles.h"
#include "core/log_location.h"
#include "ui/form_handlers.h"
#include "ui/form_view.h"
#include "layout.h"
#include "log_box.h"

namespace vadozoz::ui::win32 {

// The program's one window, of Windows' own controls, built from the control
// table. It shows what the handler rules say and forwards its events to them.
class Form1 final : public FormView {
public:
    Form1(HINSTANCE instance, LogLocation location, FormClock clock = {});
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Builds the window and runs the start-up sequence, the window not yet
    // shown. False when the program must end with status 1; when Windows
    // will not make the window, its reason is shown and on standard error.
    bool Load();
    // Shows the window centred on its monitor's work area and runs it until
    // it closes; gives the program's exit status.
    int Run();

    // FormView
    std::string FieldText(ControlId control) const override;
    void SetFieldText(ControlId control, std::string_view utf8) override;
    std::u16string FieldUnits(ControlId textBox) const override;
    void ReplaceFieldUnits(ControlId textBox, std::u16string_view sameLength) override;
    char32_t CapitalOf(char32_t character) const override;
    void FillList(ControlId combo, std::span<const std::string_view> items) override;
    void ShowCaption(std::string_view caption) override;
    void CaretToEndOfLog() override;
    void ShowMessage(const Message& message) override;
    bool Ask(const Question& question) override;
    void StartQuietSaveTimer(std::chrono::milliseconds delay) override;
    void StopQuietSaveTimer() override;
    bool ModalOpen() const override { return modals_ > 0; }
    void CloseWindow() override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // One handler per message; no answer leaves the message to Windows.
    using Answer = std::optional<LRESULT>;
    Answer OnCommand(WPARAM wParam, LPARAM lParam);
    Answer OnNotify(WPARAM wParam, LPARAM lParam);
    Answer OnDrawItem(WPARAM wParam, LPARAM lParam);
    Answer OnTimer(WPARAM wParam, LPARAM lParam);
    Answer OnActivate(WPARAM wParam, LPARAM lParam);
    Answer OnClose(WPARAM wParam, LPARAM lParam);
    Answer OnDestroy(WPARAM wParam, LPARAM lParam);
    Answer OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    Answer OnEndSession(WPARAM wParam, LPARAM lParam);
    Answer OnDpiChanged(WPARAM wParam, LPARAM lParam);
    Answer OnSettingChange(WPARAM wParam, LPARAM lParam);

    bool RegisterWindowClass() const;
    bool StartFailed(DWORD error) const;
    void BuildControls();
    void LayOut(UINT dpi);
    bool PreTranslate(MSG& message);
    HWND Control(ControlId id) const;

    HINSTANCE instance_;
    FormHandlers handlers_;
    HWND window_ = nullptr;
    Controls controls_{};
    std::unique_ptr<LogBox> logBox_;
    std::optional<AccessibleNames> names_;
    OwnedFont font_;
    OwnedBitmap photograph_;
    OwnedIcon bigIcon_, smallIcon_;
    HWND focused_ = nullptr;
    int modals_ = 0;
};

}  // namespace vadozoz::ui::win32
