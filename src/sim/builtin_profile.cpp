/*
 * Supplies a complete device profile as JSON text held in the program itself, so a device can be
 * described without opening a file. The text is split into sections; "cameras" and "buttons", for
 * example, have the shape that readCamerasSection and readButtonsSection take in. Words such as
 * "wideAngle", "back" and "ok" are the ones in the name tables of camera_names.cpp, so renaming a
 * word there means changing it here as well. Numbers must also keep to the readers' ranges:
 * captureLatencyMs is 200, and the cameras reader passes 0 to 10000 as its bounds.
 */
#include "sim/device_profile.h"

namespace dvz {

// Kept equal to resources/devices/default.json (a test compares them).
const char* builtInProfileText() {
  // The raw string starts directly at the opening brace and ends with a line break after the last
  // one. A comment put inside it would become part of the JSON. The literal lives as long as the
  // program, so callers neither free nor copy it. Some values depend on each other: muteSwitch is
  // given as true, so turning actionButton to true alone makes readButtonsSection throw. There is
  // no telephoto entry, so on this device `camera telephoto working` adds a new camera instead of
  // changing one.
  return R"json({
  "description": "A 6.1-inch phone with a notch and a current system: the built-in device",
  "model": "iPhone14,5",
  "systemVersion": "17.5",
  "screen": {
    "width": 390,
    "height": 844,
    "safeAreaInsets": { "top": 47, "left": 0, "bottom": 34, "right": 0 },
    "topLayoutGuideLength": 20,
    "brightness": 0.5
  },
  "audio": {
    "outputVolume": 0.5,
    "volumeSlider": true,
    "inputs": [ { "name": "iPhone Microphone", "dataSources": ["Bottom", "Front", "Back"] } ],
    "outputs": ["Receiver", "Speaker"],
    "microphones": {
      "bottom": "working", "front": "working", "back": "working", "headset": "working"
    },
    "headset": { "plugged": false },
    "failures": {
      "category": false,
      "activate": false,
      "deactivate": false,
      "preferredDataSource": false,
      "outputOverride": false,
      "recorder": false,
      "player": false
    }
  },
  "motion": {
    "accelerometerRecordingAvailable": true,
    "accelerometer": {
      "available": true, "behaviour": "working", "firstSampleMs": 10, "stopsAfterMs": 500
    },
    "gyroscope": {
      "available": true, "behaviour": "working", "firstSampleMs": 10, "stopsAfterMs": 500
    },
    "magnetometer": {
      "available": true, "behaviour": "working", "firstSampleMs": 10, "stopsAfterMs": 500
    },
    "deviceMotion": {
      "available": true, "behaviour": "working", "firstSampleMs": 10, "stopsAfterMs": 500
    },
    "altimeter": {
      "available": true,
      "behaviour": "working",
      "pressure": 101.325,
      "firstUpdateMs": 100,
      "updateIntervalMs": 1000,
      "stopsAfterMs": 500
    }
  },
  "battery": {
    "state": "unplugged",
    "level": 80,
    "drainPerMinute": 0.3,
    "drainPerMinuteUnderLoad": 0.8
  },
  "thermal": { "state": "nominal" },
  "memory": { "physicalBytes": 4294967296 },
  "cellular": {
    "radioAccessTechnology": "LTE",
    "carrier": {
      "name": "Devezo Mobile",
      "allowsVOIP": true,
      "isoCountryCode": "us",
      "mobileCountryCode": "310",
      "mobileNetworkCode": "260"
    },
    "placesCalls": true
  },
  "bluetooth": {
    "lowEnergy": true,
    "poweredOn": true,
    "authorization": "allowedAlways",
    "peripherals": ["Devezo Bench Beacon"]
  },
  "biometrics": { "enrolled": true },
  "wifi": {
    "network": { "name": "Devezo Lab", "accessPoint": "a4:2b:8c:10:00:01" },
    "networkInfoWithheld": false
  },
  "proximity": { "sensor": true },
  "storage": {
    "documentsFolder": true,
    "diskFull": false,
    "readFails": false,
    "writesAltered": false,
    "removeFails": false
  },
  "location": {
    "fix": null
  },
  "cameras": {
    "devices": [
      { "type": "wideAngle", "position": "front", "torch": false, "inputFault": null, "torchLockFault": null },
      { "type": "wideAngle", "position": "back", "torch": true, "inputFault": null, "torchLockFault": null },
      { "type": "ultraWide", "position": "back", "torch": false, "inputFault": null, "torchLockFault": null }
    ],
    "microphone": true,
    "captureLatencyMs": 200,
    "capture": "ok"
  },
  "permissions": {
    "camera": { "status": "notDetermined", "answer": "allow" },
    "microphone": { "status": "undetermined", "answer": "allow" },
    "location": {
      "servicesEnabled": true,
      "status": "notDetermined",
      "answer": "allow",
      "alwaysAnswer": "allow"
    },
    "motion": { "status": "notDetermined", "answer": "allow" }
  },
  "touch": { "forceTouch": null, "maximumForce": 6.666666666666667 },
  "buttons": { "muteSwitch": true, "actionButton": false, "silentMode": false }
}
)json";
}

}  // namespace dvz
