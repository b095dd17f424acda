#pragma once

#include <string>

#include "platform/device/simulated_device.h"

namespace dvz {

// Gives `hardware` what a device of the model `machine` (a machine identifier: "iPhone16,1") has
// of the parts that follow the model, from the same model tables the application's tests use:
//   - the cameras: a front and a back wide-angle camera on every iPhone, iPad and iPod, the
//     telephoto and the ultra-wide one where the model has them, and the torch on an iPhone's
//     back camera; no cameras on any other model;
//   - the Action Button on the models that have one, without a ring/silent switch; the switch on
//     the other models that have one.
// A camera of a kind `hardware` already has keeps what the model does not decide (its torch
// off an iPhone, its faults). A profile's own sections are read afterwards, so what it says wins.
void giveModelDefaults(const std::string& machine, SimulatedDevice& hardware);

}  // namespace dvz
