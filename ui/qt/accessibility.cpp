// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "qt_text.h"
#include "ui/control_table.h"

namespace vadozoz::ui {
namespace {

// These are the kinds that get a hidden label when no label of the table names them.
bool IsField(ControlKind kind) { return kind == ControlKind::TextBox || kind == ControlKind::ComboBox; }

}  // namespace

void NameForScreenReaders(QWidget& form) {
    // Widgets are found by the object name of their table row. A row whose widget is not under
    // `form` is skipped.
    const auto control = [&](ControlId id) { return form.findChild<QWidget*>(Q(ControlRow(id).Name())); };
    for (const ControlSpec& row : kControls) {
        QWidget* widget = control(row.id);
        if (!widget) continue;
        if (!row.accessibleName.empty()) widget->setAccessibleName(Q(row.accessibleName));
        // The focus shows on the box's text field as well: it bears the name too.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
            combo->lineEdit()->setAccessibleName(Q(row.accessibleName));
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && row.buddy) {
            label->setBuddy(control(*row.buddy));
        }
        if (IsField(row.kind) && !row.accessibleName.empty() && !LabelOf(row.id)) {
            // The label is made a child of the field's parent and named after the row plus "Name".
            // It stays hidden but is still the field's buddy. Rows without an accessible name get
            // none.
            auto* hidden = new QLabel(Q(row.accessibleName), widget->parentWidget());
            hidden->setObjectName(Q(row.Name()) + QStringLiteral("Name"));
            hidden->setBuddy(widget);
            hidden->hide();
        }
    }
}

}  // namespace vadozoz::ui
