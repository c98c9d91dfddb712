// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "control_table.h"
#include "core/message.h"
#include "question.h"

namespace vadozoz::ui {

// What the handler rules need of a window, whatever its toolkit. Controls
// are addressed by their ids in the control table; texts are UTF-8, but
// for a text box's units, in UTF-16 as its caret counts them.
class FormView {
public:
    virtual ~FormView() = default;

    // The text of a text box or of a combo box's field.
    virtual std::string FieldText(ControlId control) const = 0;
    // A combo box points its list at the item when it holds it.
    virtual void SetFieldText(ControlId control, std::string_view text) = 0;
    // A text box's text as the control holds it, in UTF-16 units, a lone
    // surrogate included: the units its caret and selection count in.
    virtual std::u16string FieldUnits(ControlId textBox) const = 0;
    // Puts a text of the same length in place of a text box's, its caret and
    // selection left where they are, as after any keystroke.
    virtual void ReplaceFieldUnits(ControlId textBox, std::u16string_view sameLength) = 0;
    // The platform's capital of one character by Unicode's one-to-one
    // mapping, or the character itself.
    virtual char32_t CapitalOf(char32_t character) const = 0;
    // Appends the items to a combo box's list; its field keeps its text.
    virtual void FillList(ControlId combo, std::span<const std::string_view> items) = 0;

    // Frame1's caption, the record count; screen readers find it on the log box.
    virtual void ShowCaption(std::string_view caption) = 0;
    // After a change the program made: the end of the log in view.
    virtual void CaretToEndOfLog() = 0;

    // A modal box with one OK button, as LookOf(message) says.
    virtual void ShowMessage(const Message& message) = 0;
    // Shows the question as LookOf(question) says, a ButtonLabel for each
    // answer, and waits; true only for its `goOn` answer. `stop` is the
    // default and the answer of Escape and of the box's close button.
    virtual bool Ask(const Question& question) = 0;
    // True while a box of the program's is open.
    virtual bool ModalOpen() const = 0;

    // One single-shot timer, for the quiet save: FormHandlers::QuietSaveDue
    // when it runs out. Starting it again starts it over.
    virtual void StartQuietSaveTimer(std::chrono::milliseconds after) = 0;
    virtual void StopQuietSaveTimer() = 0;

    // Closes the window, which ends the program.
    virtual void CloseWindow() = 0;
};

}  // namespace vadozoz::ui
