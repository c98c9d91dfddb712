// SPDX-License-Identifier: GPL-3.0-or-later
#include "capitals.h"

namespace vadozoz::ui {

QString CapitalsOf(const QString& text) {
    QString capitals;
    capitals.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            capitals += QChar::fromUcs4(QChar::toUpper(QChar::surrogateToUcs4(unit, text[i + 1])));
            ++i;
        } else {
            // QChar::toUpper is Unicode's one-to-one mapping: never "SS".
            capitals += unit.toUpper();
        }
    }
    return capitals;
}

}  // namespace vadozoz::ui
