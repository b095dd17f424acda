/*
 * Turns the device's screen size and model name into the point sizes used for layout. The ...For
 * functions work from their arguments alone, while the cached values call them with the current
 * device and keep the first answer. One cache may fill another: the body font size reads the
 * cached screen height. A reset drops the sizes and the model name together, so the next read
 * describes the new device.
 */
#include "core/screen_constants.h"

#include <mutex>
#include <optional>

#include "platform/device/device_info.h"

namespace dvz {

namespace {

struct ScreenBounds {
  double width, height;
};

// The main screen's bounds in points; the only place that knows where they come from.
ScreenBounds mainScreenBounds() {
  const DeviceInfo& device = currentDeviceInfo();
  return {device.screenWidth, device.screenHeight};
}

bool isIPad(const std::string& model) { return model.find("iPad") != std::string::npos; }

// A value computed once at its first read; reset() exists for tests only. Constant-initialised,
// so a read from another file's static initialiser still finds it ready.
class OnceValue {
 public:
  constexpr explicit OnceValue(double (*compute)()) : compute_(compute) {}

  double get() {
    // The lock is held while compute_ runs, so two threads cannot both compute. A compute function
    // must not read its own OnceValue, because std::mutex is not recursive.
    std::lock_guard lock(mutex_);
    if (!value_) value_ = compute_();
    return *value_;
  }

  void reset() {
    std::lock_guard lock(mutex_);
    value_.reset();
  }

 private:
  double (*compute_)();
  std::mutex mutex_;
  std::optional<double> value_;
};

constinit OnceValue cachedScreenWidth{[] { return mainScreenBounds().width; }};
constinit OnceValue cachedScreenHeight{[] { return mainScreenBounds().height; }};
constinit OnceValue cachedInfoFontSize{[] { return infoFontSizeFor(modelName()); }};
constinit OnceValue cachedBodyFontSize{[] { return bodyFontSizeFor(modelName(), screenHeight()); }};
constinit OnceValue cachedTitleFontSize{[] { return titleFontSizeFor(modelName()); }};
constinit OnceValue cachedRowImageSize{[] { return rowImageSizeFor(modelName()); }};

}  // namespace

bool modelIsIPad() { return isIPad(modelName()); }

double infoFontSizeFor(const std::string& model) { return isIPad(model) ? 22 : 18; }

double bodyFontSizeFor(const std::string& model, double height) {
  // Height is tested before the model, so it decides up to 667 points: 568 gives 15 and 667 gives
  // 16. Above that, a phone gets 17 and an iPad 20.
  if (height < 667) return 15;
  if (height == 667) return 16;
  return isIPad(model) ? 20 : 17;
}

double titleFontSizeFor(const std::string& model) {
  switch (deviceClassFor(model)) {
    case DeviceClass::SmallIPhone: return 19;
    case DeviceClass::IPad: return 25;
    case DeviceClass::Other: break;
  }
  return 22;
}

double rowImageSizeFor(const std::string& model) {
  switch (deviceClassFor(model)) {
    case DeviceClass::SmallIPhone: return 24;
    case DeviceClass::IPad: return 32;
    case DeviceClass::Other: break;
  }
  return 28;
}

double screenWidth() { return cachedScreenWidth.get(); }
double screenHeight() { return cachedScreenHeight.get(); }
double infoFontSize() { return cachedInfoFontSize.get(); }
double bodyFontSize() { return cachedBodyFontSize.get(); }
double titleFontSize() { return cachedTitleFontSize.get(); }
double rowImageSize() { return cachedRowImageSize.get(); }

void resetDeviceConstantsForTesting() {
  // Each value is reset under its own lock, not all in one step, so no other thread should read
  // sizes meanwhile.
  for (OnceValue* value : {&cachedScreenWidth, &cachedScreenHeight, &cachedInfoFontSize,
                           &cachedBodyFontSize, &cachedTitleFontSize, &cachedRowImageSize}) {
    value->reset();
  }
  resetModelNameForTesting();
}

}  // namespace dvz
