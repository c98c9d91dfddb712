// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's log box, as the user meets it, under Wine: a start
// with a log, one "Salva", one keystroke at the end and in the middle of
// the log. Each beside the bare edit control doing the same job in the same
// run: the text set into it, the record or the character inserted, the
// caret put at the end, the window painted.
//
// A Google Benchmark program (names: see bench/support.h); each iteration is
// one start, click or keystroke, timed by hand around what the user waits
// for. It shows windows, so it runs on a display.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_log.h"
#include "bench/support.h"
#include "core/adif_record.h"
#include "ui/box_text.h"
#include "ui/win32/tests/box_host.h"

namespace {

using namespace vadozoz;
using namespace vadozoz::bench;
using namespace vadozoz::ui::win32;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSizes[] = {0, 1000, 10000, 100000};
constexpr std::u16string_view kEnd = u"\r\n";

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

std::string Record() { return BuildAdifRecord({"IK2ABC", "5", "Marzo", "2015", "12:34", "20m", "SSB", "59"}).line; }

// The bare control, as the log box creates it, in a window of the same size
// below the log box's (a window that another covers paints otherwise).
class BareHost {
public:
    BareHost() {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW type{};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = instance;
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        type.lpszClassName = L"VadozozBareHost";
        RegisterClassW(&type);
        window_ = CreateWindowExW(0, type.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW, 40, 400, 900, 300, nullptr,
                                  nullptr, instance, nullptr);
        box_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 240,
                               104, 617, 57, window_, nullptr, instance, nullptr);
        font_ = MessageFont();
        SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
    ~BareHost() { DestroyWindow(window_); }
    BareHost(const BareHost&) = delete;
    BareHost& operator=(const BareHost&) = delete;

    HWND Window() const { return window_; }
    HWND Box() const { return box_; }

    void CaretToEnd() {
        const int end = GetWindowTextLengthW(box_);
        SendMessageW(box_, EM_SETSEL, end, end);
        SendMessageW(box_, EM_SCROLLCARET, 0, 0);
    }

private:
    HWND window_ = nullptr;
    HWND box_ = nullptr;
    OwnedFont font_;  // goes after the window that uses it
};

// Ours: the log box with its buffer, in its host.
struct OurBox {
    LogBuffer log;
    BoxHost host{log};
};

// Lets the window do what is pending, untimed.
void Settle(HWND window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UpdateWindow(window);
}

// One loaded box of each side for the size being measured: loading 100,000
// records takes the control half a minute, so the click and keystroke
// figures of a size share it.
template <class Box>
Box& Loaded(std::size_t records);

template <>
OurBox& Loaded<OurBox>(std::size_t records) {
    static std::pair<std::size_t, std::unique_ptr<OurBox>> loaded;
    if (!loaded.second || loaded.first != records) {
        loaded.second.reset();
        loaded = {records, std::make_unique<OurBox>()};
        loaded.second->log.SetText(MakeBenchLog(records));
        Settle(loaded.second->host.Window());
    }
    return *loaded.second;
}

template <>
BareHost& Loaded<BareHost>(std::size_t records) {
    static std::pair<std::size_t, std::unique_ptr<BareHost>> loaded;
    if (!loaded.second || loaded.first != records) {
        loaded.second.reset();
        loaded = {records, std::make_unique<BareHost>()};
        SetWindowTextW(loaded.second->Box(), Wide(ui::BoxTextOf(MakeBenchLog(records), kEnd)));
        loaded.second->CaretToEnd();
        Settle(loaded.second->Window());
    }
    return *loaded.second;
}

void StartOurs(benchmark::State& state, std::size_t records) {
    const std::string text = MakeBenchLog(records);
    for (auto _ : state) {
        OurBox box;
        Settle(box.host.Window());
        const auto from = Clock::now();
        box.log.SetText(text);
        UpdateWindow(box.host.Window());
        state.SetIterationTime(Seconds(from));
    }
}

void StartReference(benchmark::State& state, std::size_t records) {
    const std::u16string text = ui::BoxTextOf(MakeBenchLog(records), kEnd);
    for (auto _ : state) {
        BareHost box;
        Settle(box.Window());
        const auto from = Clock::now();
        SetWindowTextW(box.Box(), Wide(text));
        box.CaretToEnd();
        UpdateWindow(box.Window());
        state.SetIterationTime(Seconds(from));
    }
}

// Where the keyboard is: in the box for a keystroke, elsewhere for "Salva"
// (the button has it). A box with the focus also moves its caret on screen.
void Focus(HWND window, HWND control) {
    SetForegroundWindow(window);
    SetFocus(control);
    Settle(window);
}

void SalvaOurs(benchmark::State& state, std::size_t records) {
    OurBox& box = Loaded<OurBox>(records);
    Focus(box.host.Window(), box.host.Window());
    const std::string record = Record();
    for (auto _ : state) {
        const auto from = Clock::now();
        box.log.Append(record);
        UpdateWindow(box.host.Window());
        state.SetIterationTime(Seconds(from));
        Settle(box.host.Window());
    }
}

void SalvaReference(benchmark::State& state, std::size_t records) {
    BareHost& box = Loaded<BareHost>(records);
    Focus(box.Window(), box.Window());
    const std::u16string record = ui::BoxTextOf(Record(), kEnd);
    for (auto _ : state) {
        const auto from = Clock::now();
        box.CaretToEnd();
        SendMessageW(box.Box(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(record)));
        box.CaretToEnd();
        UpdateWindow(box.Window());
        state.SetIterationTime(Seconds(from));
        Settle(box.Window());
    }
}

// The caret at the end or in the middle, then one character typed there.
void Keystroke(benchmark::State& state, HWND box, HWND window, bool middle, const std::function<void()>& after) {
    Focus(window, box);
    for (auto _ : state) {
        const int length = GetWindowTextLengthW(box);
        const int at = middle ? length / 2 : length;
        SendMessageW(box, EM_SETSEL, at, at);
        Settle(window);
        const auto from = Clock::now();
        SendMessageW(box, WM_CHAR, 'x', 1);
        after();
        UpdateWindow(window);
        state.SetIterationTime(Seconds(from));
        Settle(window);
    }
}

void KeystrokeOurs(benchmark::State& state, std::size_t records, bool middle) {
    OurBox& box = Loaded<OurBox>(records);
    Keystroke(state, box.host.Box(), box.host.Window(), middle, [] {});
}

void KeystrokeReference(benchmark::State& state, std::size_t records, bool middle) {
    BareHost& box = Loaded<BareHost>(records);
    Keystroke(state, box.Box(), box.Window(), middle, [&] { box.CaretToEnd(); });
}

void Register(const FigureName& figure, std::function<void(benchmark::State&)> run, int repetitions, int iterations) {
    benchmark::RegisterBenchmark(NameOf(figure).c_str(), std::move(run))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->Iterations(iterations);
}

// The first windows of a run pay for what Wine and the font set up once;
// that is paid here, so that neither side's first figure carries it.
void WarmUp() {
    OurBox ours;
    BareHost bare;
    for (int i = 0; i < 20; ++i) {
        ours.log.Append(Record());
        SendMessageW(ours.host.Box(), WM_CHAR, 'x', 1);
        bare.CaretToEnd();
        SendMessageW(bare.Box(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(ui::BoxTextOf(Record(), kEnd))));
        SendMessageW(bare.Box(), WM_CHAR, 'x', 1);
        Settle(ours.host.Window());
        Settle(bare.Window());
    }
}

}  // namespace

int main(int argc, char** argv) {
    WarmUp();
    for (const std::size_t size : kSizes) {
        // A start with 100,000 records takes the control half a minute.
        const int starts = size >= 100000 ? 1 : size >= 10000 ? 3 : 5;
        const int repetitions = size >= 100000 ? 3 : 5;
        Register(
            {"wine_start", Side::Ours, size}, [size](auto& s) { StartOurs(s, size); }, starts, 1);
        Register(
            {"wine_start", Side::Reference, size}, [size](auto& s) { StartReference(s, size); }, starts, 1);
        Register(
            {"wine_salva", Side::Ours, size}, [size](auto& s) { SalvaOurs(s, size); }, repetitions, 5);
        Register(
            {"wine_salva", Side::Reference, size}, [size](auto& s) { SalvaReference(s, size); }, repetitions, 5);
        for (const bool middle : {false, true}) {
            const std::string operation = middle ? "wine_keystroke_middle" : "wine_keystroke_end";
            Register(
                {operation, Side::Ours, size}, [=](auto& s) { KeystrokeOurs(s, size, middle); }, repetitions, 10);
            Register(
                {operation, Side::Reference, size}, [=](auto& s) { KeystrokeReference(s, size, middle); }, repetitions,
                10);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
