// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accessibility.h"
#include "alt_keys.h"
#include "capital_of.h"
#include "layout_scale.h"
#include "log_box.h"
#include "message_box.h"
#include "qt_text.h"
#include "ui/control_table.h"
#include "ui/texts.h"

namespace vadozoz::ui {
namespace {

// Each table kind becomes one Qt widget with the settings that kind needs.
QWidget* Create(const ControlSpec& row, QWidget* parent) {
    switch (row.kind) {
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            picture->setLineWidth(2);
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            picture->setFocusPolicy(Qt::TabFocus);  // a tab stop that shows no focus mark
            return picture;
        }
        case ControlKind::Frame:
            return new QGroupBox(Q(row.text), parent);
        case ControlKind::Label: {
            auto* label = new QLabel(Q(row.text), parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::TextBox:
            return new QLineEdit(Q(row.text), parent);
        case ControlKind::LogBox: {
            auto* box = new QPlainTextEdit(parent);
            // The log box has no scroll bars and wraps at the widget's width. It breaks at word
            // boundaries, and anywhere inside a word that does not fit. Tab moves the focus
            // instead of typing a tab.
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            box->setTabChangesFocus(true);
            return box;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            // Qt would otherwise add typed texts to the list and complete "s" to "SSB".
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            combo->setEditText(Q(row.text));
            return combo;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(Q(row.text), parent);
            button->setAutoDefault(true);  // Enter clicks the button that has the focus
            return button;
        }
    }
    return nullptr;
}

// Sets a combo box's text, pointing the list at the item when it holds it.
// The field shows the text from its start: month names barely fit.
void SetComboText(QComboBox* combo, const QString& text) {
    // Only an exact, case-sensitive match moves the list. Otherwise the current index is kept and
    // only the field's text changes.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) combo->setCurrentIndex(index);
    // The text is set after the index because setting the index of an editable combo box writes
    // the item's text into the field.
    combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(0);
}

}  // namespace

// The controls are built first, because KeepAltFromTyping and NameForScreenReaders find them among
// the form's children.
Form1::Form1(LogLocation location, FormClock clock) : handlers_(*this, std::move(location), std::move(clock)) {
    setWindowTitle(Q(kWindowTitle));
    setWindowIcon(QIcon(QStringLiteral(":/images/vadozoz.ico")));
    BuildControls();
    FitToFont(*this);
    KeepAltFromTyping(this);
    NameForScreenReaders(*this);
}

Form1::~Form1() = default;

// The object name set in BuildControls is the key. An id with no such child gives null.
QWidget* Form1::Control(ControlId id) const { return findChild<QWidget*>(Q(ControlRow(id).Name())); }

void Form1::BuildControls() {
    // Created in tab order, so that Qt's focus chain starts at Text1 as well.
    std::array<const ControlSpec*, kControls.size()> rowsByTab{};
    // Each row's tabPosition picks its slot, so the positions must run from 0 to kControls.size()
    // - 1, once each.
    for (const ControlSpec& row : kControls) rowsByTab[static_cast<std::size_t>(row.tabPosition)] = &row;
    QWidget* previous = nullptr;
    for (const ControlSpec* row : rowsByTab) {
        // Rows inside the frame use frame1_ as their parent, so the Frame row must come earlier in
        // tab order.
        QWidget* parent = row->inFrame ? static_cast<QWidget*>(frame1_) : this;
        QWidget* widget = Create(*row, parent);
        widget->setObjectName(Q(row->Name()));
        if (row->kind == ControlKind::Frame) frame1_ = static_cast<QGroupBox*>(widget);
        // Widgets that take no focus, such as the frame and labels, are left out of the chain. The
        // picture is kept in it by its TabFocus policy.
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }

    text1_ = qobject_cast<QLineEdit*>(Control(ControlId::Text1));
    text4_ = qobject_cast<QPlainTextEdit*>(Control(ControlId::Text4));
    connect(text1_, &QLineEdit::textChanged, this, [this] { handlers_.Text1_Change(); });
    const auto button = [this](ControlId id) { return qobject_cast<QPushButton*>(Control(id)); };
    connect(button(ControlId::Command1), &QPushButton::clicked, this, [this] { handlers_.Command1_Click(); });
    connect(button(ControlId::Command2), &QPushButton::clicked, this, [this] { handlers_.Command2_Click(); });
    connect(button(ControlId::Command4), &QPushButton::clicked, this, [this] { handlers_.Command4_Click(); });
    // The log box is tied to text4_ only after the widget has been found by its name.
    logBox_ = new LogBox(text4_, handlers_.Log(), [this] { handlers_.LogChanged(); });
    // A single shot means StartQuietSaveTimer's start() puts off any pending run instead of adding
    // a second one.
    quietSave_.setSingleShot(true);
    connect(&quietSave_, &QTimer::timeout, this, [this] { handlers_.QuietSaveDue(); });
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing by the title bar, Alt+F4 or the session ending saves like "Esci".
    if (handlers_.CloseRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

std::string Form1::FieldText(ControlId control) const {
    QWidget* widget = Control(control);
    // The text is converted with toStdString, which gives UTF-8. A widget that is neither a combo
    // box nor a line edit gives the empty string.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    return {};
}

void Form1::SetFieldText(ControlId control, std::string_view text) {
    QWidget* widget = Control(control);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        SetComboText(combo, Q(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(Q(text));
}

std::u16string Form1::FieldUnits(ControlId textBox) const {
    return std::u16string(U16(qobject_cast<QLineEdit*>(Control(textBox))->text()));
}

// setText drops the selection and moves the caret to the end, so both are read first and put back.
// Those positions still fit only because the new text has the same length.
void Form1::ReplaceFieldUnits(ControlId textBox, std::u16string_view sameLength) {
    auto* edit = qobject_cast<QLineEdit*>(Control(textBox));
    const int caret = edit->cursorPosition();
    const int selected = edit->selectionLength();
    const int start = edit->selectionStart();
    edit->setText(Q16(sameLength));
    // A selection made leftwards keeps its caret at its left end.
    if (selected > 0 && start == caret) {
        // A negative length puts the caret at the left end. A leftward selection of 3 from
        // position 2 becomes setSelection(5, -3), which selects 2 to 5 with the caret at 2.
        edit->setSelection(start + selected, -selected);
    } else if (selected > 0) {
        edit->setSelection(start, selected);
    } else {
        edit->setCursorPosition(caret);
    }
}

char32_t Form1::CapitalOf(char32_t character) const { return ui::CapitalOf(character); }

void Form1::FillList(ControlId id, std::span<const std::string_view> items) {
    auto* combo = qobject_cast<QComboBox*>(Control(id));
    const QString text = combo->currentText();
    // Items are added after any the list already holds.
    for (std::string_view item : items) combo->addItem(Q(item));
    SetComboText(combo, text);  // adding items must not replace the text
}

void Form1::ShowCaption(std::string_view text) {
    const QString caption = Q(text);
    frame1_->setTitle(caption);
    // A screen reader finds the count on the log box, which takes the focus;
    // it hears of a change only when the count changed.
    if (text4_->accessibleDescription() != caption) text4_->setAccessibleDescription(caption);
}

void Form1::CaretToEndOfLog() {
    QTextCursor end = text4_->textCursor();
    end.movePosition(QTextCursor::End);
    text4_->setTextCursor(end);
}

void Form1::ShowMessage(const Message& message) { ui::ShowMessage(this, message); }

bool Form1::Ask(const Question& question) { return ui::Ask(this, question); }

// A modal widget of the whole application counts, not only one of this form's.
bool Form1::ModalOpen() const { return QApplication::activeModalWidget() != nullptr; }

void Form1::StartQuietSaveTimer(std::chrono::milliseconds after) { quietSave_.start(after); }

void Form1::StopQuietSaveTimer() { quietSave_.stop(); }

// close() sends a close event, so closeEvent and CloseRequested decide here as well.
void Form1::CloseWindow() { close(); }

}  // namespace vadozoz::ui
