// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_scale.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vadozoz::ui {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

int Round(double pixels) { return static_cast<int>(std::lround(pixels)); }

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

// Every text that the table's control `row` shows at run time: its design
// text or what replaces it, and its list's items.
QStringList TextsShown(const ControlSpec& row) {
    QStringList texts;
    if (const std::string_view shown = row.shows.empty() ? row.text : row.shows; !shown.empty()) texts << Q(shown);
    for (const ListSpec& list : EntryLists()) {
        if (list.combo != row.name) continue;
        for (std::string_view item : list.items) texts << Q(item);
    }
    return texts;
}

// One control of the table whose texts must fit, and the room they need.
struct Fitting {
    const ControlSpec* row;
    const QWidget* control;
    QSize need;
};

bool Fits(const Fitting& fitting, double pixelsPerTwip) {
    const QSize space = TextSpace(*fitting.control, ToPixels(*fitting.row, pixelsPerTwip).size());
    return space.width() >= fitting.need.width() && space.height() >= fitting.need.height();
}

// The photograph grows with the window, so that the box shows the same part
// of it, cut at the same edges; scaled for the screen's own pixels, it stays
// as sharp as it can.
QPixmap Photograph(double pixelsPerTwip, double deviceRatio) {
    QPixmap photo(Q(kPicture1Image));
    const double scale = pixelsPerTwip * kTwipsPerPixel * deviceRatio;
    if (scale == 1.0 || photo.isNull()) return photo;
    photo = photo.scaled(photo.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    photo.setDevicePixelRatio(deviceRatio);
    return photo;
}

}  // namespace

QRect ToPixels(const ControlSpec& row, double pixelsPerTwip) {
    const int left = Round(row.left * pixelsPerTwip);
    const int top = Round(row.top * pixelsPerTwip);
    return {left, top, Round((row.left + row.width) * pixelsPerTwip) - left,
            Round((row.top + row.height) * pixelsPerTwip) - top};
}

QSize ClientSize(double pixelsPerTwip) {
    return {Round(kClientWidth * pixelsPerTwip), Round(kClientHeight * pixelsPerTwip)};
}

double LayoutFactor(const QWidget& form, double dotsPerInch) {
    const double designPixelsPerTwip = dotsPerInch / 1440.0;
    std::vector<Fitting> fittings;
    double factor = 1.0;
    for (const ControlSpec& row : kControls) {
        const QStringList texts = TextsShown(row);
        const auto* control = form.findChild<const QWidget*>(Q(row.name));
        if (texts.isEmpty() || !control) continue;
        control->ensurePolished();
        const Fitting fitting{&row, control, TextNeed(*control, texts)};
        const QSize size = ToPixels(row, designPixelsPerTwip).size();
        // The style's frames, margins and arrows keep their size as the
        // control grows: only the room for the text grows with it.
        const QSize margins = size - TextSpace(*control, size);
        factor = std::max({factor, double(fitting.need.width() + margins.width()) / size.width(),
                           double(fitting.need.height() + margins.height()) / size.height()});
        fittings.push_back(fitting);
    }
    // Rounding to whole pixels can take back a pixel: grow in small steps
    // until every text fits. The bound only guards against a style whose
    // margins grow with the control.
    for (int step = 0; step < 200; ++step) {
        const double pixelsPerTwip = designPixelsPerTwip * factor;
        if (std::all_of(fittings.begin(), fittings.end(),
                        [&](const Fitting& fitting) { return Fits(fitting, pixelsPerTwip); })) {
            break;
        }
        factor += 0.005;
    }
    return factor;
}

void PlaceControls(QWidget& form, double pixelsPerTwip) {
    for (const ControlSpec& row : kControls) {
        QWidget* control = form.findChild<QWidget*>(Q(row.name));
        if (!control) continue;
        control->setGeometry(ToPixels(row, pixelsPerTwip));
        if (auto* picture = qobject_cast<QLabel*>(control); picture && row.kind == ControlKind::Picture) {
            picture->setPixmap(Photograph(pixelsPerTwip, picture->devicePixelRatioF()));
        }
    }
    form.resize(ClientSize(pixelsPerTwip));
}

double FitToFont(QWidget& form) {
    const double dotsPerInch = form.logicalDpiX();
    const double factor = LayoutFactor(form, dotsPerInch);
    PlaceControls(form, dotsPerInch / 1440.0 * factor);
    return factor;
}

}  // namespace vadozoz::ui
