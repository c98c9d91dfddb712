// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <system_error>
#include <vector>

// A seam in the file layer for the tests: it makes the n-th call of one kind
// of step fail, so that what a failure leaves behind can be checked at every
// step of a save and of an export. The program itself never arms it.
namespace vadozoz::fileio {

enum class Step { Fsync, Rename, Unlink, OpenFolder };

std::string StepName(Step step);

// Fails the `nth` call of `step` from now on (1: the next one) and the
// `times` - 1 calls after it with `error`. Clears the steps taken so far.
void FailStep(Step step, int nth, std::error_code error, int times = 1);

// Disarms the seam and clears the steps taken so far. Steps are only kept
// once one of these two has been called.
void ClearStepFaults();

// The steps the file layer has taken since the last FailStep or
// ClearStepFaults, in order.
const std::vector<Step>& StepsTaken();

// Called by the file layer before each step: the error to fail it with, or
// none to go on.
std::error_code InjectedFault(Step step);

}  // namespace vadozoz::fileio
