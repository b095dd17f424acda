#include "sim/screen_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/biometrics/biometrics_hardware.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/dispatch/background_queue.h"
#include "platform/foundation/string_encoding.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/player_hardware.h"
#include "platform/media/silent_switch_hardware.h"
#include "platform/media/system_sound_hardware.h"
#include "platform/radios/nfc_hardware.h"
#include "platform/ui/application.h"
#include "platform/ui/driver.h"
#include "platform/ui/render.h"
#include "platform/ui/screen.h"
#include "platform/ui/screen_changes.h"
#include "sim/device_names.h"

namespace dvz {
namespace {

// A screen that shows no text shows its colour: "screen filled with red".
std::string fillLine(bool treeShowsText) {
  if (treeShowsText) return {};
  auto screen = topScreenController();
  auto view = screen ? screen->viewIfLoaded() : nullptr;
  if (!view || !view->backgroundColor) return {};
  return "screen filled with " + view->backgroundColor->description() + "\n";
}

bool torchLit() {
  const auto& cameras = simulatedHardware<CaptureHardware>().cameras;
  return std::any_of(cameras.begin(), cameras.end(), [](const SimulatedCamera& camera) {
    return camera.torchMode != AVCaptureTorchMode::Off;
  });
}

// What the device shows besides the application's views: "device: brightness 0.50", and what
// a person holding it notices: the torch, the processor working hard.
std::string deviceLine() {
  char level[32];
  std::snprintf(level, sizeof level, "brightness %.2f", UIScreen::mainScreen().brightness());
  std::string line = std::string("device: ") + level;
  auto window = UIApplication::sharedApplication().keyWindow();
  if (window && window->statusBarHidden()) line += ", status bar hidden";
  if (window && window->homeIndicatorHidden()) line += ", home indicator hidden";
  if (torchLit()) line += ", torch on";
  if (BackgroundQueue::global().busy()) line += ", processor load running";
  return line + "\n";
}

// While the application watches the battery: "battery: 80%, unplugged, thermal nominal".
std::string batteryLine() {
  if (!UIDevice::currentDevice().isBatteryMonitoringEnabled()) return {};
  const UIDeviceHardware& battery = simulatedHardware<UIDeviceHardware>();
  std::string line = "battery: ";
  if (battery.batteryPercent) {
    line += std::to_string(static_cast<int>(std::floor(*battery.batteryPercent + 1e-9))) + "%";
  } else {
    line += "unreadable";
  }
  for (const auto& [word, state] : batteryStateNames()) {
    if (state == battery.batteryState) line += ", " + std::string(word);
  }
  for (const auto& [word, state] : thermalStateNames()) {
    if (state == battery.thermalState) line += ", thermal " + std::string(word);
  }
  return line + "\n";
}

// What the device's sound is set to: "sound: volume 0.50, mute switch off"; an Action Button
// device shows its silent mode instead, a device with neither only the volume.
std::string soundLine() {
  char volume[32];
  std::snprintf(volume, sizeof volume, "volume %.2f",
                static_cast<double>(simulatedHardware<AudioHardware>().outputVolume));
  std::string line = std::string("sound: ") + volume;
  const SilentSwitchHardware& silentSwitch = simulatedHardware<SilentSwitchHardware>();
  const char* state = silentSwitch.silent ? " on" : " off";
  if (silentSwitch.muteSwitch) line += std::string(", mute switch") + state;
  if (silentSwitch.actionButton) line += std::string(", silent mode") + state;
  return line + "\n";
}

}  // namespace

std::string renderPermissionPrompt(const PermissionPrompt& prompt) {
  const std::vector<std::string> lines = {prompt.title, "[Allow] [Don't Allow]"};
  std::size_t width = 0;
  // Characters, not bytes: prompt titles hold curly quotes.
  for (const auto& l : lines) width = std::max(width, utf8Length(l));
  const std::string edge = "+" + std::string(width + 2, '=') + "+\n";
  std::string out = edge;
  for (const auto& l : lines) out += "| " + l + std::string(width - utf8Length(l), ' ') + " |\n";
  return out + edge;
}

std::string renderOpenedPage(const std::string& url) {
  const bool call = url.rfind("tel:", 0) == 0;
  if (call) {
    // The number dialled, as the call screen shows it.
    std::string number = url.substr(4);
    if (number.rfind("//", 0) == 0) number.erase(0, 2);
    return "== Phone ==\nCalling " + number + "\n" +
           "(the application is in the background; foreground ends the call and returns to it)\n";
  }
  return "== Settings ==\nSettings page " + url + "\n" +
         "(the application is in the background; foreground returns to it)\n";
}

const std::string& operatorScreen() {
  // Whoever looks first after a change draws the screen; the others read that drawing.
  static std::optional<std::uint64_t> drawnAt;
  static std::string drawn;
  if (drawnAt == screenChangeCount()) return drawn;
  drawnAt = screenChangeCount();
  if (const auto& opened = UIApplication::sharedApplication().openedURL()) {
    drawn = renderOpenedPage(*opened);
  } else {
    bool treeShowsText = false;
    drawn = renderScreen(&treeShowsText);
    if (const std::string fill = fillLine(treeShowsText); !fill.empty()) {
      drawn.insert(drawn.find('\n') + 1, fill);
    }
  }
  drawn += deviceLine();
  drawn += batteryLine();
  drawn += soundLine();
  // The system's sheet over the application while an NFC reader session scans.
  if (auto sheet = NFCHardware::sheetText()) drawn += "NFC reader sheet: " + *sheet + "\n";
  // The system's fingerprint or Face ID sheet while an evaluation waits.
  if (auto sheet = BiometricsHardware::sheetText()) drawn += *sheet + "\n";
  // What the device's speakers and microphones are doing, as a person near it notices.
  for (const std::string& line : audioActivityLines()) drawn += "~ " + line + " ~\n";
  for (const std::string& line : systemSoundActivityLines()) drawn += "~ " + line + " ~\n";
  // What the cameras record and the screen plays.
  for (const std::string& line : cameraActivityLines()) drawn += "~ " + line + " ~\n";
  for (const std::string& line : videoActivityLines()) drawn += "~ " + line + " ~\n";
  for (const PermissionPrompt& prompt : PermissionPrompts::allPending()) {
    drawn += renderPermissionPrompt(prompt);
  }
  return drawn;
}

namespace {
constexpr std::string_view kScreenShown = "; the screen shows:\n";
}  // namespace

std::string screenShownNow() { return std::string(kScreenShown) + operatorScreen(); }

std::string withoutScreenShown(const std::string& message) {
  return message.substr(0, message.find(kScreenShown));
}

bool screenShowsText(const std::string& text) {
  const std::string& screen = operatorScreen();
  // The first line, "== ClassName ==", names no visible text.
  for (std::size_t at = screen.find('\n'); at != std::string::npos && ++at < screen.size();) {
    const std::size_t end = std::min(screen.find('\n', at), screen.size());
    if (std::string_view(screen).substr(at, end - at).find(text) != std::string_view::npos) {
      return true;
    }
    at = end;
  }
  return false;
}

}  // namespace dvz
