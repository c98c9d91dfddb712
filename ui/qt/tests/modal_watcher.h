// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vadozoz::ui::testing {

struct SeenMessage {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    int buttons;  // number of buttons the box offered
    QStringList buttonTexts;
    QString defaultButton, escapeButton;  // their texts
};

// While it lives, answers every message box that opens by clicking its OK
// button with the mouse, or with the given key pressed where the box has
// the focus, and keeps what each box showed.
class ModalWatcher : public QObject {
public:
    // With `keyed`, only that many boxes get the key; OK answers the rest.
    explicit ModalWatcher(std::optional<QKeyCombination> answer = std::nullopt, std::size_t keyed = SIZE_MAX);
    std::vector<SeenMessage> seen;

    // Keeps each box open for `hold`, events running, then calls `whileOpen`
    // before answering it: for what must not happen under a box.
    void HoldOpen(std::chrono::milliseconds hold, std::function<void()> whileOpen) {
        hold_ = hold;
        whileOpen_ = std::move(whileOpen);
    }

private:
    void Poll();
    std::optional<QKeyCombination> answer_;
    std::size_t keyed_;
    bool busy_ = false;  // answering: the timer fires again meanwhile
    std::chrono::milliseconds hold_{0};
    std::function<void()> whileOpen_;
    QTimer timer_;
};

}  // namespace vadozoz::ui::testing
