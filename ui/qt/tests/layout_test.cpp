// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "fixed_clock.h"
#include "ui/control_table.h"
#include "ui/qt/form1.h"
#include "ui/qt/layout_scale.h"

using namespace vadozoz;
using namespace vadozoz::ui;

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Why `text` does not show whole in `control` as it stands, measured with the
// control's own font and the room its style leaves for text; empty when it does.
QString Overflow(QWidget* control, const QString& text) {
    QStyle* style = control->style();
    const auto tooSmall = [&](QSize room, QSize need) {
        if (room.width() >= need.width() && room.height() >= need.height()) return QString();
        return QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
            .arg(control->objectName(), text)
            .arg(need.width())
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    };
    // A line edit scrolls its text unless it fits between its frame and a
    // margin of two pixels either side, with one pixel for the caret.
    const auto lineEdit = [&](QLineEdit* edit) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(2, 0, -2, 0);
        const QFontMetrics metrics = edit->fontMetrics();
        return tooSmall(room.size(), {metrics.horizontalAdvance(text) + 1, metrics.height()});
    };
    if (auto* combo = qobject_cast<QComboBox*>(control)) return lineEdit(combo->lineEdit());  // as placed by the box
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return lineEdit(edit);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QString before = label->text();
        label->setText(text);
        const QString why = tooSmall(label->size(), label->sizeHint());
        label->setText(before);
        return why;
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = text;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect caption = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return tooSmall({box->width() - caption.left(), box->height()}, {caption.right() + 1, caption.bottom() + 1});
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.features = QStyleOptionButton::AutoDefaultButton;
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const QFontMetrics metrics = button->fontMetrics();
        return tooSmall({contents.width() - margin, contents.height()},
                        {metrics.horizontalAdvance(text), metrics.height()});
    }
    return QStringLiteral("%1: no measure for this kind").arg(control->objectName());
}

// Every text the control shows: what it holds now, its list, and for the
// frame a large record count.
QStringList Shown(QWidget* control) {
    QStringList texts;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        texts << combo->currentText();
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        texts << edit->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        texts << label->text();
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        texts << button->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        texts << box->title() << QStringLiteral("100000 record presenti");
    }
    texts.removeAll(QString());
    return texts;
}

QStringList Overflows(QWidget& form) {
    QStringList found;
    for (const ControlSpec& row : kControls) {
        if (row.kind == ControlKind::Picture || row.kind == ControlKind::LogBox) continue;
        QWidget* control = form.findChild<QWidget*>(Q(row.Name()));
        for (const QString& text : Shown(control)) {
            if (const QString why = Overflow(control, text); !why.isEmpty()) found << why;
        }
    }
    return found;
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    QFont defaultFont_;
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<Form1> form_;

    // The window as the program opens it, at `points` of DejaVu Sans.
    Form1& open(int points) {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
        home_ = std::make_unique<QTemporaryDir>();
        form_ = std::make_unique<Form1>(LogLocation::At(std::filesystem::path(home_->path().toStdString()) / "adif"),
                                        FormClock{[] { return testing::kUtc; }, [] { return testing::kLocal; }});
        if (!form_->Load()) qFatal("Load failed");
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("window not exposed");
        return *form_;
    }
    QWidget* get(const char* name) const { return form_->findChild<QWidget*>(QString::fromLatin1(name)); }

private slots:
    void initTestCase() {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"))) {
            QSKIP("DejaVu Sans is not installed (scripts/install-deps installs fonts-dejavu-core)");
        }
        defaultFont_ = QApplication::font();
    }
    void cleanup() {
        form_.reset();
        home_.reset();
        QApplication::setFont(defaultFont_);
    }

    void smallFontKeepsTheDesign() {
        Form1& form = open(7);
        QVERIFY2(Overflows(form).isEmpty(), qPrintable(Overflows(form).join(u'\n')));
        QCOMPARE(form.size(), QSize(865, 256));
        const std::tuple<const char*, QRect> places[] = {
            {"Picture1", {0, 0, 233, 257}}, {"Frame1", {240, 8, 617, 89}},    {"Label1", {16, 24, 57, 17}},
            {"Text1", {8, 48, 81, 21}},     {"Combo2", {168, 48, 81, 21}},    {"Combo5", {464, 48, 65, 21}},
            {"Text4", {240, 104, 617, 57}}, {"Command1", {424, 184, 73, 25}}, {"Command4", {744, 184, 81, 25}},
        };
        for (const auto& [name, rect] : places) QCOMPARE(get(name)->geometry(), rect);
        QCOMPARE(get("Text1")->parentWidget(), get("Frame1"));
        QCOMPARE(get("Text4")->parentWidget(), &form);
        // The photograph at its natural size, cut at the box's inner edges.
        auto* picture = static_cast<QLabel*>(get("Picture1"));
        QCOMPARE(picture->pixmap().size(), QSize(244, 287));
        QCOMPARE(picture->contentsRect(), QRect(2, 2, 229, 253));
        // Enlarging the window moves nothing.
        form.resize(1200, 700);
        QCOMPARE(get("Command4")->geometry(), QRect(744, 184, 81, 25));
    }

    // What users saw before the window followed the font, and the measure finds.
    void theDesignAloneCutsTexts_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("cut");
        QTest::newRow("9 pt, month") << 9 << "Combo2: \"Dicembre\"";
        QTest::newRow("11 pt, button") << 11 << "Command4: \"Genera Log\"";
    }
    void theDesignAloneCutsTexts() {
        QFETCH(int, points);
        QFETCH(QString, cut);
        Form1& form = open(points);
        PlaceControls(form, 1.0 / kTwipsPerPixel);
        const QStringList overflows = Overflows(form);
        QVERIFY2(std::any_of(overflows.begin(), overflows.end(), [&](const QString& o) { return o.startsWith(cut); }),
                 qPrintable(overflows.join(u'\n')));
    }

    void everyTextFitsAtTheDesktopsFont_data() {
        QTest::addColumn<int>("points");
        for (int points : {9, 10, 11, 12}) QTest::addRow("%d pt", points) << points;
    }
    void everyTextFitsAtTheDesktopsFont() {
        QFETCH(int, points);
        Form1& form = open(points);
        QVERIFY2(Overflows(form).isEmpty(), qPrintable(Overflows(form).join(u'\n')));

        // One factor for the whole table: every control, and the window,
        // where the design puts it, enlarged alike.
        const double pixelsPerTwip = form.width() / double(kClientWidth);
        const double factor = pixelsPerTwip * kTwipsPerPixel;
        qInfo("%d pt: factor %.3f, window %dx%d", points, factor, form.width(), form.height());
        QVERIFY(std::abs(form.height() - kClientHeight * pixelsPerTwip) <= 1);
        for (const ControlSpec& row : kControls) {
            const QRect rect = get(row.Name().data())->geometry();
            const double expected[] = {row.left * pixelsPerTwip, row.top * pixelsPerTwip,
                                       (row.left + row.width) * pixelsPerTwip, (row.top + row.height) * pixelsPerTwip};
            const int actual[] = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
            for (int i = 0; i < 4; ++i) {
                QVERIFY2(std::abs(actual[i] - expected[i]) <= 1.0, row.Name().data());
            }
        }
        // The entry row stays inside the frame, below its caption.
        auto* frame = static_cast<QGroupBox*>(get("Frame1"));
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) continue;
            QVERIFY2(frame->contentsRect().contains(child->geometry()), qPrintable(child->objectName()));
        }
        // The photograph grows with the window.
        const QSizeF photo = static_cast<QLabel*>(get("Picture1"))->pixmap().deviceIndependentSize();
        QVERIFY(std::abs(photo.width() - 244 * factor) <= 1 && std::abs(photo.height() - 287 * factor) <= 1);

        // Just enough: a little smaller, and some text would be cut.
        QVERIFY(factor > 1);
        PlaceControls(form, pixelsPerTwip * (factor - 0.02) / factor);
        QVERIFY(!Overflows(form).isEmpty());
    }

    // Where the window fits the screen it keeps the desktop's font; on a
    // small one (LAYOUT_TEST_SMALL_SCREEN, see CMakeLists.txt) layout and font
    // shrink until it fits, with room for a frame, and every control shows
    // whole, its texts uncut, at a font still readable.
    void everyControlOnTheScreen_data() {
        QTest::addColumn<int>("points");
        for (int points : {9, 10, 12}) QTest::addRow("%d pt", points) << points;
    }
    void everyControlOnTheScreen() {
        QFETCH(int, points);
        const bool small = qEnvironmentVariableIsSet("LAYOUT_TEST_SMALL_SCREEN");
        Form1& form = open(points);
        const QRect area = form.screen()->availableGeometry();
        const double textPoints = get("Text1")->font().pointSizeF();
        qInfo("%d pt on %dx%d: window %dx%d, font %.2f pt", points, area.width(), area.height(), form.width(),
              form.height(), textPoints);
        QVERIFY2(Overflows(form).isEmpty(), qPrintable(Overflows(form).join(u'\n')));
        if (!small) {
            QCOMPARE(textPoints, double(points));
            QVERIFY(!form.testAttribute(Qt::WA_SetFont));
            return;
        }
        QVERIFY(textPoints < points);
        QVERIFY(textPoints >= 6.0);
        // Room for a title bar and borders, and not much more.
        QVERIFY(form.width() + 8 <= area.width() && form.height() + 30 <= area.height());
        QVERIFY(form.width() > 0.85 * area.width() || form.height() > 0.85 * area.height());
        for (const ControlSpec& row : kControls) {
            QWidget* control = get(row.Name().data());
            const QRect inWindow(control->mapTo(&form, QPoint(0, 0)), control->size());
            // The design's photograph runs a pixel past the bottom edge.
            QVERIFY2(form.rect().adjusted(0, 0, 1, 1).contains(inWindow), row.Name().data());
            QVERIFY2(control->isVisible(), row.Name().data());
        }
        // The frame's count and the entry row keep inside the frame.
        auto* frame = static_cast<QGroupBox*>(get("Frame1"));
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) continue;
            QVERIFY2(frame->contentsRect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
