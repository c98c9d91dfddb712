// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "ui/layout_table.h"

// Between the shared design's texts and sizes and Qt's.
namespace vadozoz::ui {

// The size is passed, so the view need not end in a null character.
inline QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Both char16_t and QChar are one UTF-16 unit, so the units carry over as they are.
inline QString Q16(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The view points into the string's own buffer and holds only while that string lives unchanged.
inline std::u16string_view U16(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Field by field, with no change of unit.
inline QRect ToQRect(const PixelRect& r) { return {r.left, r.top, r.width, r.height}; }
inline QSize ToQSize(PixelSize s) { return {s.width, s.height}; }
inline PixelSize ToPixelSize(QSize s) { return {s.width(), s.height()}; }

}  // namespace vadozoz::ui
