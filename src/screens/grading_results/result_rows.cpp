/*
 * Turns a result record and the device model into what a results row shows: its text parts, the
 * colour of its word, its icon and its height. parseResultRecord cuts out the icon key;
 * resultIconName then picks one of three tables by the key's two-character prefix and looks up the
 * rest in it. The tables are built on first use and don't change afterwards. The list of image
 * names is drawn from those same tables, so an entry added to one reaches the asset registration
 * too.
 */
#include "screens/grading_results/result_rows.h"

#include <map>
#include <string_view>
#include <vector>

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "platform/ui/animation.h"

namespace dvz {

// In "M_GPS#Skip" the first "#" is at 5: the key is characters 0 to 4, the name starts at 2 and is
// 5 - 2 = 3 long, and the word runs from 6 to the end.
ResultRecordParts parseResultRecord(const std::string& record) {
  const std::size_t hash = record.find('#');
  ResultRecordParts parts;
  // Without a "#", hash is npos and the whole record becomes the key, while the word stays empty.
  parts.iconKey = record.substr(0, hash);
  // Guards the substr below, which throws when its start lies past the end of the string.
  if (record.size() > 2) {
    const std::size_t nameEnd = record.find('#', 2);
    parts.name = record.substr(2, nameEnd == std::string::npos ? std::string::npos : nameEnd - 2);
  }
  if (hash != std::string::npos) {
    // A second "#" ends the word, so "M_GPS#Skip#x" still gives "Skip" and the rest is dropped.
    const std::size_t second = record.find('#', hash + 1);
    parts.word = record.substr(hash + 1,
                               second == std::string::npos ? std::string::npos : second - hash - 1);
  }
  return parts;
}

UIColor resultWordColor(const std::string& word) {
  if (word == "Pass" || word == "Yes" || word == "A+" || word == "A") {
    return passGreen();
  }
  if (word == "NA" || word == "Skip") return UIColor::lightGrayColor();
  if (word == "Fail" || word == "No" || word == "C") return UIColor::redColor();
  // Whatever isn't listed above ends here: "B", an empty word, or "pass" in lower case.
  return UIColor::orangeColor();
}

bool resultsHasFaceIDFor(const std::string& model) {
  // Families match as substrings, so "iPhone X" covers "iPhone XR" and "iPhone 12" covers "iPhone
  // 12 mini".
  for (std::string_view family : {"iPhone X", "iPhone 11", "iPhone 12", "iPhone 13"}) {
    if (model.find(family) != std::string::npos) return true;
  }
  static const std::string_view ipads[] = {
      "iPad Air 4",
      "iPad Air 3",
      "iPad Pro 11 Inch",
      "iPad Pro 11 Inch 2nd Generation",
      "iPad Pro 11 Inch 3rd Generation",
      "iPad Pro 11 inch 2nd Generation",
      "iPad Pro 12.9 Inch 3rd Generation",
      "iPad Pro 12.9 Inch 2nd Generation",
      "iPad Pro 12.9 Inch 4th Generation",
      "iPad Pro 12.9 Inch 5th Generation",
  };
  // iPads are compared whole, unlike the iPhones. That is why each generation has its own entry
  // and why "Inch" and "inch" are separate ones.
  for (std::string_view name : ipads) {
    if (model == name) return true;
  }
  return false;
}

bool resultsHasFaceID() { return resultsHasFaceIDFor(modelName()); }

namespace {

using IconSection = std::map<std::string, std::string, std::less<>>;

// The keys are the record names without their prefix and must match them exactly, or the row falls
// back to the default icon.
const IconSection& automaticIcons() {
  static const IconSection icons = {
      {"Accelerometer Sensor", "accelerometer96"},
      {"Barometer Sensor", "Barometer96"},
      {"Battery", "battery96"},
      {"Gravity Sensor", "gravity96"},
      {"Gyroscope Sensor", "gyroscope96"},
      {"Internal Memory", "memory96"},
      {"Magnetometer Sensor", "magnetometer96"},
      {"Orientation Sensor", "orientation_sensor96"},
      {"Processor", "processor96"},
      {"RAM", "ram96"},
      {"SIM Card", "sim-card96"},
      {"USB", "usb96"},
  };
  return icons;
}

// "Fingerprint Sensor" is missing here: its icon depends on the device.
const IconSection& manualIcons() {
  static const IconSection icons = {
      {"Auto Rotation", "Auto_Rotation120"},
      {"Bluetooth", "Bluetooth_120"},
      {"Camera Autofocus", "Autofocus"},
      {"Camera Macro", "camera_macro"},
      {"Camera Front", "Camera_Front120"},
      {"Camera Front Video", "video_front"},
      {"Camera Rear", "Camera_Back120"},
      {"Camera Rear Video", "video_rear"},
      {"Camera Ultrawide", "ultrawide120"},
      {"Carrier Signal", "carrier_signal"},
      {"Dead Pixel", "DeadPixel"},
      {"Earphone Socket", "headphonejack96"},
      {"Earpiece", "Earpiece"},
      {"Flash Light", "Flashlight"},
      {"Force Touch", "forcetouch"},
      {"GPS", "GPS"},
      {"Headphone Earpiece", "headphone_earpiece"},
      {"Home and Lock Key", "phonelockNotDetect"},
      {"LCD Backlight", "brightness"},
      {"Light Sensor", "light_sensor"},
      {"Live Call", "Live_call"},
      {"Loud Speaker", "loud-speaker120"},
      {"Microphone", "microphone"},
      {"Microphone Headset", "HeadSet_Microphone"},
      {"Microphone Rear", "camera_mic"},
      {"Microphone Secondary", "microphone"},
      {"Multitouch", "multitouch120"},
      {"Mute Switch", "unmute_state"},
      {"Action Button", "unmute_state"},
      {"NFC", "NFC_icon"},
      {"Pinch Zoom", "pinch_zoom"},
      {"Proximity Sensor", "proximity"},
      {"Screen Damage", "screen-damage120"},
      {"Screen Touch", "touchscreen120"},
      {"Vibration", "vibration120"},
      {"Volume Keys", "volume_up_down"},
      {"WiFi", "wifi"},
  };
  return icons;
}

const IconSection& gradingIcons() {
  static const IconSection icons = {
      {"Charger", "Charger120"},
      {"Earphone", "Earphone120"},
      {"Original Packing", "Orginal_Packaging120"},
      {"Back Cover", "Back_Cover120"},
      {"Body Grade", "Body_grade120"},
      {"Display Grade", "Display_grade120"},
      {"Overall Grading", "Overall_grading120"},
  };
  return icons;
}

constexpr const char* kFallbackIcon = "Logo";

}  // namespace

// "M_GPS" splits into "M_" and "GPS" and is found in the manual table. "A_GPS" gives the fallback,
// because the name is looked up in the table of its own prefix alone.
std::string resultIconName(const std::string& key, bool hasFaceID) {
  // Taking two characters of a shorter key is allowed and gives what there is; an empty key thus
  // matches no prefix. The views point into key, which outlives them here.
  const std::string_view prefix = std::string_view(key).substr(0, 2);
  const std::string_view name = key.size() > 2 ? std::string_view(key).substr(2) : "";
  const IconSection* section = prefix == "A_"   ? &automaticIcons()
                               : prefix == "M_" ? &manualIcons()
                               : prefix == "G_" ? &gradingIcons()
                                                : nullptr;
  if (!section) return kFallbackIcon;
  // Comes before the lookup because the manual table has no such entry and the search would end at
  // the fallback.
  if (prefix == "M_" && name == "Fingerprint Sensor") {
    return hasFaceID ? "face_id120" : "fingerprint";
  }
  // The map's transparent comparator, std::less<>, lets find take the string_view without building
  // a string.
  auto it = section->find(name);
  return it == section->end() ? kFallbackIcon : it->second;
}

std::shared_ptr<UIImage> resultIconImage(const std::string& key) {
  return UIImage::imageNamed(resultIconName(key, resultsHasFaceID()));
}

const std::vector<std::string>& resultIconNames() {
  static const std::vector<std::string> names = [] {
    // Starts with the three names that the tables don't hold. Images shared by several entries,
    // such as "microphone", appear more than once.
    std::vector<std::string> all = {kFallbackIcon, "face_id120", "fingerprint"};
    for (const IconSection* s : {&automaticIcons(), &manualIcons(), &gradingIcons()}) {
      for (const auto& [name, image] : *s) all.push_back(image);
    }
    return all;
  }();
  return names;
}

double resultRowHeight() {
  switch (deviceClassFor(modelName())) {
    case DeviceClass::SmallIPhone:
      return 38;
    case DeviceClass::IPad:
      return 52;
    case DeviceClass::Other:
      break;
  }
  return 45;
}

void tabColorPulse(UIView& view) {
  auto pulse = CABasicAnimation::animationWithKeyPath("backgroundColor");
  pulse->fromValue = UIColor::darkGrayColor();
  // Read at the moment of the call, so the view must have its final colour before the pulse
  // starts. The view's own backgroundColor isn't written.
  pulse->toValue = view.backgroundColor;
  pulse->duration = 0.25;
  addLayerAnimation(view, pulse, "ColorPulse");
}

}  // namespace dvz
