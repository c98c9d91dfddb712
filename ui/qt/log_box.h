// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTextOption>
#include <functional>

#include <optional>

#include "core/log_buffer.h"
#include "ui/log_box_model.h"

class QPlainTextEdit;

namespace vadozoz::ui {

// The log box: Qt's plain text box, showing the LogBoxModel's answers and
// telling it the user's edits as Qt reports them.
class LogBox : public QObject {
public:
    LogBox(QPlainTextEdit* box, LogBuffer& buffer, std::function<void()> onChange);

private:
    void Show(const LogBoxModel::Show& show);
    void TakeUserEdit(int position, int removed, int added);
    void ShowAnew();
    // The box's [from, to) replaced by `text`, one step of its undo or part
    // of the step before.
    enum class Undo { OwnStep, WithTheEditBefore };
    void Replace(std::size_t from, std::size_t to, const std::u16string& text, Undo undo);
    std::size_t Length() const;
    std::u16string Read(std::size_t from, std::size_t count) const;
    void FollowLongWords();

    QPlainTextEdit* box_;
    LogBoxModel model_;
    QTextOption::WrapMode wordWrap_;  // the box's own wrap mode
    // Lines the box shows otherwise than the log holds them, set right once
    // Qt has finished the edit.
    std::optional<LogBoxModel::Reshow> reshow_;
    bool mirroring_ = false;  // the box is being set from the model
};

}  // namespace vadozoz::ui
