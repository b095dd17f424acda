/*
 * Builds the built-in test list as one string of prefixed tokens: the automatic tests, then the
 * manual ones, then the grading items, each in array order.
 */
#include "app/default_test_list.h"

#include "core/settings.h"

namespace dvz {

std::string defaultTestList() {
  static const char* const automatic[] = {
      "Accelerometer Sensor", "Barometer Sensor", "Battery",           "Gravity Sensor",
      "Gyroscope Sensor",     "Internal Memory",  "Magnetometer Sensor", "Orientation Sensor",
      "Processor",            "RAM",              "SIM Card",          "USB"};
  // Read from the settings on each call, so a changed number shows in the next list. The form name
  // + "@" + number is the one findManualTestRow matches for this test.
  const std::string liveCall = "Live Call@" + appSettings().defaultLiveCallNumber;
  // Not static like the other two arrays: it contains liveCall, and a static copy would keep the
  // number of the first call.
  const std::string manual[] = {
      "Auto Rotation",      "Bluetooth",         "Camera Autofocus",  "Camera Front",
      "Camera Front Video", "Camera Macro",      "Camera Rear",       "Camera Rear Video",
      "Camera Ultrawide",   "Carrier Signal",    "Dead Pixel",        "Earphone Socket",
      "Earpiece",           "Fingerprint Sensor", "Flash Light",      "Force Touch",
      "GPS",                "Headphone Earpiece", "Home and Lock Key", "LCD Backlight",
      "Light Sensor",       liveCall,            "Loud Speaker",      "Microphone",
      "Microphone Headset", "Microphone Rear",   "Microphone Secondary", "Multitouch",
      "Mute Switch",        "NFC",               "Pinch Zoom",        "Proximity Sensor",
      "Screen Damage",      "Screen Touch",      "Vibration",         "Volume Keys",
      "WiFi"};
  static const char* const grading[] = {"Charger",     "Earphone",   "Original Packing",
                                        "Back Cover",  "Body Grade", "Display Grade",
                                        "Overall Grading"};
  std::string list;
  // The list thus begins "A_Accelerometer Sensor#A_Barometer Sensor#", and the last token ends in
  // "#" too.
  for (const char* name : automatic) list += std::string("A_") + name + "#";
  for (const std::string& name : manual) list += "M_" + name + "#";
  for (const char* name : grading) list += std::string("G_") + name + "#";
  return list;
}

}  // namespace dvz
