// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <system_error>
#include <vector>

// A seam in the file layer for the tests: it makes the n-th call of one kind
// of step fail, or ends the process at the n-th step of any kind as a crash
// would, so that what a failure or a crash leaves behind can be checked at
// every step of a save and of an export. Only the test build defines
// VADOZOZ_FAULT_SEAM: elsewhere each step's check is an empty inline that the
// compiler drops, so the shipped programs hold none of this.
namespace vadozoz::fileio {

enum class Step { Fsync, Rename, Unlink, OpenFolder, Exchange, Lock };

#ifdef VADOZOZ_FAULT_SEAM

std::string StepName(Step step);

// Fails the `nth` call of `step` from now on (1: the next one) and the
// `times` - 1 calls after it with `error`. Clears the steps taken so far.
void FailStep(Step step, int nth, std::error_code error, int times = 1);

// The status a process ended by DieAtStep exits with.
inline constexpr int kDiedAtStep = 86;

// Ends the process with kDiedAtStep just before its `nth` step from now on,
// of any kind, running nothing of its own on the way out (no destructor, no
// buffer flushed), as a kill would. For a child process of a test.
void DieAtStep(int nth);

// Disarms the seam and clears the steps taken so far. Steps are only kept
// once one of these has been called.
void ClearStepFaults();

// The steps the file layer has taken since the last FailStep, DieAtStep or
// ClearStepFaults, in order.
const std::vector<Step>& StepsTaken();

// Runs `hook` before every step of the file layer, with the step, until it
// is disarmed: another program's work at each step (a writer appending to
// the log), with no timing. Armed with FailStep, DieAtStep or on its own.
void OnEachStep(std::function<void(Step)> hook);

// Makes every swap of two names fail as a file system without one refuses
// it (EINVAL: FAT, exFAT, some network shares), until ClearStepFaults.
void RefuseSwaps();

// Called by the file layer before each step: the error to fail it with, or
// none to go on.
std::error_code InjectedFault(Step step);

#else

inline std::error_code InjectedFault(Step) { return {}; }

#endif

}  // namespace vadozoz::fileio
