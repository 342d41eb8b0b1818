/*
 * Keeps the last status of all ports in one number, with 10000 added for a warning: 12922 % 10000
 * gives back 2922.
 */
#include "comm/port/async_status.h"

namespace vlm {
namespace {

constexpr int kWarning = 10000;

int statusNumber = 0;

}  // namespace

PortStatus Async_Status() { return static_cast<PortStatus>(statusNumber % kWarning); }

int Async_StatusNumber() { return statusNumber; }

void Async_SetStatus(PortStatus status) { statusNumber = static_cast<int>(status); }

// Every code is below 10000, so the sum can be split again.
void Async_SetWarning(PortStatus status) { statusNumber = static_cast<int>(status) + kWarning; }

}  // namespace vlm
