// SPDX-License-Identifier: GPL-3.0-or-later
// The window's costs, as the user meets them: start-up with a log, one
// "Salva", one keystroke in the log box. Each beside the literal way of
// keeping the log box: the whole text set again and recounted on every change.
//
// A Google Benchmark program (names: see bench/support.h); each repetition is
// one start-up, click or keystroke, timed by hand around what the user waits
// for. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_log.h"
#include "bench/support.h"
#include "core/adif_record.h"
#include "core/clock.h"
#include "core/month_names.h"
#include "core/record_count.h"
#include "core/temp_log.h"
#include "ui/box_text.h"
#include "ui/control_table.h"
#include "ui/qt/form1.h"
#include "ui/qt/layout_scale.h"
#include "ui/qt/qt_text.h"

namespace {

using namespace vadozoz;
using namespace vadozoz::bench;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::size_t kSizes[] = {0, 1000, 10000, 100000};
constexpr std::size_t kLineLengths[] = {100000, 1000000};
// A reference figure is only taken where one run should end within this...
constexpr double kReferenceRunBudget = 8.0;
// ...and no figure takes much longer than this for all its runs.
constexpr double kReferenceFigureBudget = 20.0;
// A reference start-up that passes this is given up, whatever was predicted.
constexpr double kReferenceDeadline = 60.0;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Lets the window do what a change left pending (layout, painting), as the
// event loop would before the user sees the result.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void Expect(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

QString Caption(std::size_t count) { return QString::fromStdString(CountCaption(count)); }

template <class T>
T* Get(QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    Expect(control != nullptr, std::string("no control ") + name);
    return control;
}

// Our window's scale at this font, so that the reference's controls are as
// large as ours. The window is only built, never loaded: it touches no file.
double PixelsPerTwip() {
    static const double pixelsPerTwip = [] {
        const ui::Form1 probe(LogLocation::At(fs::temp_directory_path() / "vadozoz-bench-unused"));
        return probe.width() / double(ui::kClientWidth);
    }();
    return pixelsPerTwip;
}

QRect Rect(ui::ControlId id) { return ui::ToQRect(ui::ToPixels(ui::ControlRow(id), PixelsPerTwip())); }

QsoEntry EntryNow() {
    const ClockReading now = UtcNow();
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", now.hour, now.minute);
    return {"IK2ABC",
            std::to_string(now.day),
            std::string(NameOfMonth(now.month)),
            std::to_string(now.year),
            time,
            "10m",
            "SSB",
            "59"};
}

// The literal way: the box itself is the log. Every change sets the whole
// text into it again and counts the whole text; "Salva" also saves. The box
// sits where Text4 sits, in a window of its own or in place of Form1's.
class LiteralBox : public QObject {
public:
    LiteralBox(QWidget* window, QGroupBox* frame, LogLocation location)
        : QObject(window), location_(std::move(location)), frame_(frame), box_(new QPlainTextEdit(window)) {
        box_->setGeometry(Rect(ui::ControlId::Text4));
        box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        connect(box_, &QPlainTextEdit::textChanged, this, &LiteralBox::Typed);
    }

    QPlainTextEdit* box() const { return box_; }
    QString caption() const { return frame_->title(); }
    const std::string& text() const { return text_; }

    // One append per line of the file, each a full re-set and recount.
    // False when the deadline passed first.
    bool LoadLiterally(Clock::time_point deadline) {
        const std::string all = Read();
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = std::min(all.size(), all.find("\r\n", at) + 2);
            text_.append(all, at, end - at);
            at = end;
            Reset();
            if (Clock::now() > deadline) return false;
        }
        return true;
    }

    // The log as a whole, untimed: where a figure needs a box that holds it.
    void LoadAtOnce() {
        text_ = Read();
        Reset();
    }

    void Salva() {
        text_ += BuildAdifRecord(EntryNow()).line;
        Reset();
        Expect(SaveTempLog(location_, text_).status == SaveStatus::Written, "reference save failed");
    }

private:
    std::string Read() {
        LoadOutcome loaded = LoadTempLog(location_);
        Expect(loaded.status != LoadStatus::Failed, "reference load failed");
        return std::move(loaded.text);
    }

    void Reset() {
        const QSignalBlocker quiet(box_);
        box_->setPlainText(ui::Q16(ui::BoxTextOf(text_)));
        frame_->setTitle(Caption(PlainCount(text_)));
        QTextCursor end = box_->textCursor();
        end.movePosition(QTextCursor::End);
        box_->setTextCursor(end);
    }

    void Typed() {
        const QString typed = box_->toPlainText();
        text_ = ui::LogTextOf(ui::U16(typed));
        Reset();
    }

    LogLocation location_;
    std::string text_;
    QGroupBox* frame_;
    QPlainTextEdit* box_;
};

// The reference's window for "Salva" and the keystrokes: the caption, the
// box and the button.
class ReferenceWindow : public QWidget {
public:
    explicit ReferenceWindow(LogLocation location) {
        resize(ui::ToQSize(ui::ClientSize(PixelsPerTwip())));
        auto* frame = new QGroupBox(Caption(0), this);
        frame->setGeometry(Rect(ui::ControlId::Frame1));
        literal_ = new LiteralBox(this, frame, std::move(location));
        button_ = new QPushButton(QStringLiteral("Salva"), this);
        button_->setGeometry(Rect(ui::ControlId::Command1));
        connect(button_, &QPushButton::clicked, literal_, &LiteralBox::Salva);
    }

    LiteralBox& literal() const { return *literal_; }
    QPushButton* button() const { return button_; }

private:
    LiteralBox* literal_;
    QPushButton* button_;
};

// The logs the window is measured on.
enum class LogKind { Records, Accented, LongLine };

std::string MakeLog(LogKind kind, std::size_t size) {
    switch (kind) {
        case LogKind::Records:
            return MakeBenchLog(size);
        case LogKind::Accented:
            return MakeAccentedBenchLog(size);
        case LogKind::LongLine:
            return MakeLongLine(size);
    }
    return {};
}

// A log folder holding the log in log.ziz: record logs as the program saves
// them, the long line as it came, without a line end.
struct LogHome {
    LogHome(LogKind kind, std::size_t size) : location(LogLocation::At(scratch.path() / "adif")) {
        fs::create_directory(location.folder);
        const std::string log = MakeLog(kind, size);
        std::ofstream(location.TempLog(), std::ios::binary)
            << log << (kind == LogKind::LongLine || log.empty() ? "" : "\r\n");
    }
    ScratchFolder scratch;
    LogLocation location;
};

std::unique_ptr<ui::Form1> Open(const LogLocation& location) {
    auto form = std::make_unique<ui::Form1>(location);
    Expect(form->Load(), "Load failed");
    form->show();
    Settle();
    return form;
}

void ExpectCounted(ui::Form1& form) {
    const std::size_t count = CountRecords(form.Log().GetText());
    Expect(Get<QGroupBox>(&form, "Frame1")->title() == Caption(count), "the caption is not the count");
}

// The windows one log is measured in, each opened when first needed: ours,
// and the reference's with the log already in its box. Only one is open at
// a time, so that neither's pending work (our window's quiet save of the
// log box, its lock on the folder) falls into the other's figures.
class Scene {
public:
    Scene(LogKind kind, std::size_t size) : kind_(kind), size_(size), home_(kind, size) {}

    bool Is(LogKind kind, std::size_t size) const { return kind == kind_ && size == size_; }
    const LogLocation& location() const { return home_.location; }

    ui::Form1& Ours() {
        if (!ours_) {
            Close();
            ours_ = Open(home_.location);
            Get<QLineEdit>(ours_.get(), "Text1")->setText(QStringLiteral("IK2ABC"));
        }
        return *ours_;
    }

    ReferenceWindow& Reference() {
        if (!reference_) {
            Close();
            reference_ = std::make_unique<ReferenceWindow>(home_.location);
            reference_->show();
            reference_->literal().LoadAtOnce();
            Settle();
        }
        return *reference_;
    }

    void Close() {
        ours_.reset();
        reference_.reset();
        Settle();
    }

private:
    LogKind kind_;
    std::size_t size_;
    LogHome home_;
    std::unique_ptr<ui::Form1> ours_;
    std::unique_ptr<ReferenceWindow> reference_;
};

// The one scene alive; its windows must go before the application does.
std::unique_ptr<Scene>& CurrentScene() {
    static std::unique_ptr<Scene> scene;
    return scene;
}

Scene& SceneOf(LogKind kind, std::size_t size) {
    std::unique_ptr<Scene>& scene = CurrentScene();
    if (!scene || !scene->Is(kind, size)) {
        scene.reset();
        scene = std::make_unique<Scene>(kind, size);
    }
    return *scene;
}

// Where the caret is put, untimed, before a keystroke, as the user would by
// a click: the end of the log (where every change leaves it), its middle, or
// the end of its first line.
enum class Caret { End, Middle, EndOfFirstLine };

void PutCaret(QPlainTextEdit* box, Caret where) {
    QTextCursor caret = box->textCursor();
    if (where == Caret::Middle) {
        caret.setPosition(box->document()->characterCount() / 2);
    } else if (where == Caret::EndOfFirstLine) {
        caret.setPosition(box->document()->firstBlock().length() - 1);
    } else {
        return;
    }
    box->setTextCursor(caret);
    Settle();
}

double TimedKeystroke(ui::Form1& form, QPlainTextEdit* box) {
    const std::size_t before = form.Log().GetText().size();
    const auto t0 = Clock::now();
    QTest::keyClick(box, Qt::Key_A);
    Settle();
    const double seconds = Seconds(t0);
    Expect(form.Log().GetText().size() == before + 1, "the keystroke did not reach the log");
    ExpectCounted(form);
    return seconds;
}

double TimedKeystroke(LiteralBox& w) {
    const std::size_t before = w.text().size();
    const auto t0 = Clock::now();
    QTest::keyClick(w.box(), Qt::Key_A);
    Settle();
    const double seconds = Seconds(t0);
    Expect(w.text().size() == before + 1, "the keystroke did not reach the reference");
    Expect(w.caption() == Caption(CountRecords(w.text())), "the reference miscounted");
    return seconds;
}

// From creating the window to the end of Load(), shown, its events done.
double Startup(Scene& scene) {
    scene.Close();
    const auto t0 = Clock::now();
    auto form = std::make_unique<ui::Form1>(scene.location());
    Expect(form->Load(), "Load failed");
    form->show();
    Settle();
    const double seconds = Seconds(t0);
    ExpectCounted(*form);
    return seconds;
}

// Our window as it opens with an empty log (the same fixed cost as ours),
// its log box replaced by the literal one, into which the log is then read
// and put line by line.
std::optional<double> ReferenceStartup(Scene& scene) {
    scene.Close();
    ScratchFolder empty;
    const auto t0 = Clock::now();
    auto form = std::make_unique<ui::Form1>(LogLocation::At(empty.path() / "adif"));
    Expect(form->Load(), "Load failed");
    form->show();
    Get<QPlainTextEdit>(form.get(), "Text4")->hide();
    LiteralBox reference(form.get(), Get<QGroupBox>(form.get(), "Frame1"), scene.location());
    reference.box()->show();
    const auto deadline =
        t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kReferenceDeadline));
    const bool done = reference.LoadLiterally(deadline);
    Settle();
    const double seconds = Seconds(t0);
    if (!done) return std::nullopt;
    return seconds;
}

// "Salva", with its silent save.
double Salva(Scene& scene) {
    ui::Form1& form = scene.Ours();
    const std::size_t before = form.Log().RecordCount();
    const auto t0 = Clock::now();
    QTest::mouseClick(Get<QPushButton>(&form, "Command1"), Qt::LeftButton);
    Settle();
    const double seconds = Seconds(t0);
    Expect(form.Log().RecordCount() == before + 1, "Salva added no record");
    ExpectCounted(form);
    return seconds;
}

std::optional<double> ReferenceSalva(Scene& scene) {
    ReferenceWindow& w = scene.Reference();
    const auto t0 = Clock::now();
    QTest::mouseClick(w.button(), Qt::LeftButton);
    Settle();
    return Seconds(t0);
}

std::function<double(Scene&)> Keystroke(Caret where) {
    return [where](Scene& scene) {
        ui::Form1& form = scene.Ours();
        auto* box = Get<QPlainTextEdit>(&form, "Text4");
        box->setFocus();
        PutCaret(box, where);
        return TimedKeystroke(form, box);
    };
}

std::function<std::optional<double>(Scene&)> ReferenceKeystroke(Caret where) {
    return [where](Scene& scene) {
        LiteralBox& w = scene.Reference().literal();
        w.box()->setFocus();
        PutCaret(w.box(), where);
        return std::optional(TimedKeystroke(w));
    };
}

// One line of the table: how it is measured on our window and on the
// reference, and how the reference's time grows with the log.
struct Operation {
    const char* name;
    LogKind log;
    bool squareReference;  // each line sets the whole text so far, or wraps a word anew
    std::function<double(Scene&)> ours;
    std::function<std::optional<double>(Scene&)> reference;
};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations{
        {"startup", LogKind::Records, true, Startup, ReferenceStartup},
        {"salva", LogKind::Records, false, Salva, ReferenceSalva},
        {"keystroke_end", LogKind::Records, false, Keystroke(Caret::End), ReferenceKeystroke(Caret::End)},
        {"keystroke_middle", LogKind::Records, false, Keystroke(Caret::Middle), ReferenceKeystroke(Caret::Middle)},
        {"keystroke_accented_end", LogKind::Accented, false, Keystroke(Caret::End), ReferenceKeystroke(Caret::End)},
        {"keystroke_accented_middle", LogKind::Accented, false, Keystroke(Caret::Middle),
         ReferenceKeystroke(Caret::Middle)},
        {"load_long_line", LogKind::LongLine, true, Startup, ReferenceStartup},
        {"keystroke_long_line", LogKind::LongLine, true, Keystroke(Caret::EndOfFirstLine),
         ReferenceKeystroke(Caret::EndOfFirstLine)},
    };
    return operations;
}

// How long one reference run at `size` should take, from the mean run at
// the last size: in proportion to the size, or to its square. Zero for the
// smallest size, which always runs; none when the last size was not run.
std::optional<double> Predict(bool ran, double previous, std::size_t previousSize, std::size_t size, bool square) {
    if (previousSize == 0) return 0.0;
    if (!ran) return std::nullopt;
    const double growth = static_cast<double>(size) / static_cast<double>(previousSize);
    return previous * (square ? growth * growth : growth);
}

// The reference of one operation is only run where it ends in reasonable
// time: not at all when one run would pass kReferenceRunBudget, and fewer
// times than repeated when all runs would pass kReferenceFigureBudget. The
// runs left out are skipped with the reason, which the report shows.
class ReferenceBudget {
public:
    void Run(benchmark::State& state, const Operation& operation, std::size_t size, const char* unit, Scene& scene) {
        if (!started_ || size != size_) Start(operation, size, unit);
        for (auto _ : state) {
            if (!skip_.empty()) {
                state.SkipWithError(skip_.c_str());
                break;
            }
            if (taken_ >= allowed_) {
                state.SkipWithError(limit_.c_str());
                break;
            }
            const std::optional<double> seconds = operation.reference(scene);
            if (!seconds) {
                skip_ = prefix_ + " not run: one run passed the deadline";
                state.SkipWithError(skip_.c_str());
                break;
            }
            if (taken_++ == 0 && *seconds > kReferenceRunBudget) {
                // Far beyond the prediction: the further runs would be as slow.
                allowed_ = 1;
                limit_ = prefix_ + ": one run only (over the budget)";
            }
            total_ += *seconds;
            state.SetIterationTime(*seconds);
        }
    }

private:
    void Start(const Operation& operation, std::size_t size, const char* unit) {
        const std::size_t previousSize = started_ ? size_ : 0;
        const bool ran = taken_ > 0;
        const double previous = ran ? total_ / static_cast<double>(taken_) : 0;
        started_ = true;
        size_ = size;
        taken_ = 0;
        total_ = 0;
        skip_.clear();
        prefix_ = std::string(operation.name) + " reference at " + std::to_string(size) + ' ' + unit;
        const auto predicted = Predict(ran, previous, previousSize, size, operation.squareReference);
        if (!predicted) {
            skip_ = prefix_ + " not run: the smaller log was already beyond the budget";
        } else if (*predicted > kReferenceRunBudget) {
            char why[120];
            std::snprintf(why, sizeof why, " not run: one run would take about %.0f s (budget %.0f s)", *predicted,
                          kReferenceRunBudget);
            skip_ = prefix_ + why;
        } else {
            allowed_ = *predicted <= 0 ? std::numeric_limits<long>::max()
                                       : std::max(3L, static_cast<long>(kReferenceFigureBudget / *predicted));
            limit_ = prefix_ + ": " + std::to_string(allowed_) + " runs, to stay in the budget";
        }
    }

    bool started_ = false;
    std::size_t size_ = 0;
    long allowed_ = 0;
    long taken_ = 0;
    double total_ = 0;
    std::string prefix_, skip_, limit_;
};

void Measure(benchmark::State& state, const Operation& operation, std::size_t size, Side side) {
    const char* unit = operation.log == LogKind::LongLine ? "characters" : "records";
    try {
        Scene& scene = SceneOf(operation.log, size);
        if (side == Side::Reference) {
            static std::map<std::string, ReferenceBudget> budgets;
            budgets[operation.name].Run(state, operation, size, unit, scene);
            return;
        }
        for (auto _ : state) state.SetIterationTime(operation.ours(scene));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void RegisterAll() {
    const auto add = [](const Operation& operation, std::size_t size) {
        for (const Side side : {Side::Ours, Side::Reference}) {
            benchmark::RegisterBenchmark(NameOf({operation.name, side, size}).c_str(), Measure, operation, size, side)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    };
    for (const std::size_t records : kSizes) {
        for (const Operation& operation : Operations()) {
            if (operation.log != LogKind::LongLine) add(operation, records);
        }
    }
    for (const std::size_t chars : kLineLengths) {
        for (const Operation& operation : Operations()) {
            if (operation.log == LogKind::LongLine) add(operation, chars);
        }
    }
}

// The first window of a process pays for fonts, styles and the image
// plug-ins; a user's window pays it too, but it is no cost of the log.
void WarmUp() {
    Scene scene(LogKind::Records, 10);
    scene.Ours();
    scene.Reference();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        WarmUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_bench: %s\n", e.what());
        return 1;
    }
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    CurrentScene().reset();
    benchmark::Shutdown();
    return 0;
}
