// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "core/message.h"

namespace vadozoz::ui {

// What the handler rules need of a window.
class FormView {
public:
    virtual ~FormView() = default;
    // Controls are named by their form names, such as "Combo1" or "Text2", and texts are UTF-8.
    virtual std::string FieldText(std::string_view control) const = 0;
    virtual void SetFieldText(std::string_view control, std::string_view utf8) = 0;
    virtual void FillList(std::string_view combo, std::span<const std::string_view> items) = 0;
    virtual void ShowCaption(std::string_view caption) = 0;
    virtual void CaretToEndOfLog() = 0;
    virtual void ShowMessage(const Message& message) = 0;
    // Returns true when the user chooses to leave despite the failed save.
    virtual bool ConfirmLeavingUnsaved(const Message& failure) = 0;
    virtual void StartQuietSaveTimer(std::chrono::milliseconds delay) = 0;
    virtual void StopQuietSaveTimer() = 0;
    // QuietSaveDue postpones its save while this returns true.
    virtual bool ModalOpen() const = 0;
    virtual void CloseWindow() = 0;
};

}  // namespace vadozoz::ui
