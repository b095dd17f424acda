#pragma once

#include <string>

#include "core/device_model.h"
#include "platform/ui/color.h"

namespace dvz {

// The colour of title bars, buttons and running states, and that of passed results.
inline constexpr UIColor themeBlue() { return UIColor(0.09, 0.36, 0.63, 1); }
inline constexpr UIColor passGreen() { return UIColor(0.3, 0.73, 0.09, 1); }

// Whether the model takes the tablet layout: its name contains "iPad".
bool modelIsIPad();

// Sizes in points for a given device, without the process-wide cache.
double infoFontSizeFor(const std::string& model);
double bodyFontSizeFor(const std::string& model, double screenHeight);
double titleFontSizeFor(const std::string& model);
double rowImageSizeFor(const std::string& model);

// Process-wide values, each computed at its first read and then kept, also when the interface
// rotates later. The sizes use modelName() and screenHeight().
double screenWidth();
double screenHeight();
double infoFontSize();
double bodyFontSize();
double titleFontSize();
double rowImageSize();

// Test-only: forgets every cached value above and modelName(), so that a test or the simulator can
// set up a device before the application reads them again.
void resetDeviceConstantsForTesting();

}  // namespace dvz
