// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_scale.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "qt_text.h"
#include "ui/screen_fit.h"

namespace vadozoz::ui {
namespace {

// The photograph in Picture1, drawn for 96 dots per inch.
constexpr auto kPicture1Image = ":/images/picture1.jpg";

// QLineEdit keeps this many pixels clear on either side of its text, and
// scrolls the text unless it fits with one pixel more for the caret.
constexpr int kLineEditMargin = 2;
constexpr int kCaretWidth = 1;

QSize LineEditSpace(const QLineEdit& edit, QSize size) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = QRect(QPoint(), size);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect text =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
    return {text.width() - 2 * kLineEditMargin, text.height()};
}

QSize ComboBoxSpace(const QComboBox& combo, QSize size) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = QRect(QPoint(), size);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    if (combo.lineEdit()) return LineEditSpace(*combo.lineEdit(), field.size());
    return field.size();
}

QSize ButtonSpace(const QPushButton& button, QSize size) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(QPoint(), size);
    option.text = button.text();
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The caption keeps the style's button margin from the bevel.
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    return {contents.width() - margin, contents.height()};
}

QSize GroupBoxSpace(const QGroupBox& box, QSize size) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.rect = QRect(QPoint(), size);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The caption starts its indent from the left edge; it may run to the
    // same distance from the right one.
    return {size.width() - 2 * label.left(), label.height()};
}

QSize LabelSpace(const QLabel& label, QSize size) {
    const QSize frame = label.size() - label.contentsRect().size();
    return size - frame - QSize(2 * label.margin(), 2 * label.margin());
}

// The room that `control`'s style leaves for one line of its text when the
// control is `size` large.
QSize TextSpace(const QWidget& control, QSize size) {
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) return ComboBoxSpace(*combo, size);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return LineEditSpace(*edit, size);
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) return ButtonSpace(*button, size);
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) return GroupBoxSpace(*box, size);
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return LabelSpace(*label, size);
    return size;
}

// The room that each of `texts` needs in `control`, in its own font.
QSize TextNeed(const QWidget& control, const QStringList& texts) {
    const auto* combo = qobject_cast<const QComboBox*>(&control);
    const QWidget& shown = combo && combo->lineEdit() ? *combo->lineEdit() : control;
    const bool lineEdit = qobject_cast<const QLineEdit*>(&shown);
    const QFontMetrics metrics = shown.fontMetrics();
    QSize need(0, metrics.height());
    for (const QString& text : texts) {
        // A line edit goes by the text's advance; labels and captions by the
        // box the text is drawn in, as QLabel sizes itself.
        const QSize size =
            lineEdit ? QSize(metrics.horizontalAdvance(text) + kCaretWidth, metrics.height())
                     : metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text).size();
        need = need.expandedTo(size);
    }
    return need;
}

// The photograph grows with the window, so that the box shows the same part
// of it, cut at the same edges; scaled for the screen's own pixels, it stays
// as sharp as it can.
QPixmap Photograph(double pixelsPerTwip, double deviceRatio) {
    QPixmap photo(QString::fromLatin1(kPicture1Image));
    const double scale = pixelsPerTwip * kTwipsPerPixel * deviceRatio;
    if (scale == 1.0 || photo.isNull()) return photo;
    photo = photo.scaled(photo.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    photo.setDevicePixelRatio(deviceRatio);
    return photo;
}

// What a window manager adds around the window, before there is a frame to
// measure: the style's own title bar and borders, about as large as most.
QSize FrameAllowance(const QWidget& form) {
    QStyleOptionTitleBar option;
    option.initFrom(&form);
    const int title = form.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &form);
    const int border = form.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &form);
    return {2 * border, title + 2 * border};
}

// `font` at `scale` of its size, in its own unit.
QFont Scaled(QFont font, double scale) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * scale);
    } else {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    }
    return font;
}

double Points(const QFont& font, double dotsPerInch) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dotsPerInch;
}

}  // namespace

double LayoutFactor(const QWidget& form, double dotsPerInch) {
    std::vector<TextFit> fits;
    for (const ControlSpec& row : kControls) {
        QStringList texts;
        for (std::string_view text : TextsShown(row)) texts << Q(text);
        const auto* control = form.findChild<const QWidget*>(Q(row.Name()));
        if (texts.isEmpty() || !control) continue;
        control->ensurePolished();
        fits.push_back({&row, ToPixelSize(TextNeed(*control, texts)),
                        [control](PixelSize size) { return ToPixelSize(TextSpace(*control, ToQSize(size))); }});
    }
    return ui::LayoutFactor(fits, dotsPerInch);
}

void PlaceControls(QWidget& form, double pixelsPerTwip) {
    for (const ControlSpec& row : kControls) {
        QWidget* control = form.findChild<QWidget*>(Q(row.Name()));
        if (!control) continue;
        control->setGeometry(ToQRect(ToPixels(row, pixelsPerTwip)));
        if (auto* picture = qobject_cast<QLabel*>(control); picture && row.kind == ControlKind::Picture) {
            picture->setPixmap(Photograph(pixelsPerTwip, picture->devicePixelRatioF()));
        }
    }
    form.resize(ToQSize(ClientSize(pixelsPerTwip)));
}

double FitToFont(QWidget& form) {
    const double dotsPerInch = form.logicalDpiX();
    const QFont desktop = form.font();
    const QScreen* screen = form.screen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(INT_MAX, INT_MAX);
    const QSize allowance = FrameAllowance(form);
    double pixelsPerTwip = 0;
    const auto layOut = [&](double scale) {
        // Only a window that must shrink gets a font of its own.
        if (scale < 1) form.setFont(Scaled(desktop, scale));
        pixelsPerTwip = dotsPerInch * scale / 1440.0 * LayoutFactor(form, dotsPerInch * scale);
        PlaceControls(form, pixelsPerTwip);
        return ToPixelSize(form.size() + allowance);
    };
    ScreenScale(layOut, ToPixelSize(area), SmallestScale(Points(desktop, dotsPerInch)));
    return pixelsPerTwip * 1440.0 / dotsPerInch;
}

}  // namespace vadozoz::ui
