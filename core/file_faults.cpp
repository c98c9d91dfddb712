// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_faults.h"

#include <cstdlib>

namespace vadozoz::fileio {
namespace {

// One thread uses the file layer, so plain globals do.
struct Armed {
    Step step = Step::Fsync;
    int until = 0;  // calls of `step` to go until the first that fails; 0: disarmed
    int times = 0;  // calls that fail from there on
    std::error_code error;
};
Armed armed;
int dieIn = 0;          // steps of any kind to go until the process ends; 0: never
bool watching = false;  // the program never watches, so its list never grows
std::vector<Step> taken;
std::function<void(Step)> hook;
bool noSwaps = false;

}  // namespace

std::string StepName(Step step) {
    switch (step) {
        case Step::Fsync:
            return "fsync";
        case Step::Rename:
            return "rename";
        case Step::Unlink:
            return "unlink";
        case Step::OpenFolder:
            return "open folder";
        case Step::Exchange:
            return "exchange";
        case Step::Lock:
            return "lock";
    }
    return "?";
}

void FailStep(Step step, int nth, std::error_code error, int times) {
    armed = {step, nth, times, error};
    dieIn = 0;
    watching = true;
    taken.clear();
}

void DieAtStep(int nth) {
    armed = {};
    dieIn = nth;
    watching = true;
    taken.clear();
}

void ClearStepFaults() {
    armed = {};
    hook = nullptr;
    noSwaps = false;
    dieIn = 0;
    watching = true;
    taken.clear();
}

void RefuseSwaps() { noSwaps = true; }

void OnEachStep(std::function<void(Step)> each) { hook = std::move(each); }

const std::vector<Step>& StepsTaken() { return taken; }

std::error_code InjectedFault(Step step) {
    if (dieIn > 0 && --dieIn == 0) std::_Exit(kDiedAtStep);
    if (watching) taken.push_back(step);
    if (hook) hook(step);
    if (noSwaps && step == Step::Exchange) return std::make_error_code(std::errc::invalid_argument);
    if (armed.until == 0 || armed.step != step) return {};
    if (armed.until > 1) {
        --armed.until;
        return {};
    }
    if (armed.times == 0) return {};
    --armed.times;
    return armed.error;
}

}  // namespace vadozoz::fileio
