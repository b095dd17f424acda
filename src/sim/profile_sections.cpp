#include "sim/profile_sections.h"

#include "platform/biometrics/biometrics_hardware.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/location/location_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/motion/altimeter_hardware.h"
#include "platform/motion/motion_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/radios/bluetooth_hardware.h"
#include "platform/radios/telephony_hardware.h"
#include "platform/radios/wifi_hardware.h"
#include "platform/ui/screen_hardware.h"
#include "platform/ui/touch_hardware.h"
#include "sim/audio_profile.h"
#include "sim/button_profile.h"
#include "sim/camera_names.h"
#include "sim/camera_profile.h"
#include "sim/device_names.h"
#include "sim/profile_bounds.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// The longest time a sensor setting may name, as for the operator's commands: a day.
constexpr std::int64_t kLongestMs = 24LL * 60 * 60 * 1000;
// More memory than any handheld has; a larger number is a typing slip.
constexpr std::uint64_t kMostMemoryBytes = 1ULL << 40;

// Shared by the camera, microphone, location and motion permissions, so a word added here is
// accepted by all four.
const ProfileObject::Names<PermissionAnswer> kAnswers = {
    {"allow", PermissionAnswer::Allow},
    {"deny", PermissionAnswer::Deny},
    {"operator", PermissionAnswer::Operator},
};

void readScreen(ProfileObject& screen, SimulatedDevice& hardware, DeviceInfo& d) {
  // The lower bound is 1, so a screen without width or height is refused.
  screen.readNumber("width", d.screenWidth, 1, 10000);
  screen.readNumber("height", d.screenHeight, 1, 10000);
  // Without this key the object is empty and the four reads change nothing. With just "top" given,
  // the other three insets keep their values.
  ProfileObject insets = screen.object("safeAreaInsets");
  insets.readNumber("top", d.safeAreaInsets.top, 0, 1000);
  insets.readNumber("left", d.safeAreaInsets.left, 0, 1000);
  insets.readNumber("bottom", d.safeAreaInsets.bottom, 0, 1000);
  insets.readNumber("right", d.safeAreaInsets.right, 0, 1000);
  // The outer object knows its own keys and not those inside the insets, so a misspelt "botom"
  // would go unnoticed without this call.
  insets.finish();
  screen.readNumber("topLayoutGuideLength", d.topLayoutGuideLength, 0, 1000);
  // A fraction, unlike the battery's percent: half brightness is 0.5, and 50 is refused.
  screen.readNumber("brightness", hardware.get<ScreenHardware>().brightness, 0, 1);
}

// Writes into the caller's sensor and leaves finish() to the caller, which opened the object.
void readMotionSensor(ProfileObject& sensor, MotionHardware::Sensor& out) {
  sensor.readBool("available", out.available);
  sensor.readName("behaviour", out.behaviour, sensorBehaviourNames());
  // Zero is accepted here; the upper limit is 24 * 60 * 60 * 1000 = 86400000 ms.
  sensor.readWholeNumber("firstSampleMs", out.firstSampleMs, 0, kLongestMs);
  sensor.readWholeNumber("stopsAfterMs", out.stopsAfterMs, 0, kLongestMs);
}

// The altimeter is a hardware piece of its own and not one of the motion streams, but it takes the
// same behaviour names as they do.
void readAltimeter(ProfileObject& altimeter, AltimeterHardware& out) {
  altimeter.readBool("available", out.available);
  altimeter.readName("behaviour", out.behaviour, sensorBehaviourNames());
  altimeter.readNumber("pressure", out.pressure, 0, 200);
  altimeter.readWholeNumber("firstUpdateMs", out.firstUpdateMs, 0, kLongestMs);
  // A repeating update needs time between its turns.
  altimeter.readWholeNumber("updateIntervalMs", out.updateIntervalMs, 1, kLongestMs);
  altimeter.readWholeNumber("stopsAfterMs", out.stopsAfterMs, 0, kLongestMs);
}

void readMotion(ProfileObject& motion, SimulatedDevice& hardware, DeviceInfo&) {
  // Stored with the sensor recorder, whose status and answer come from the "motion" object under
  // "permissions".
  motion.readBool("accelerometerRecordingAvailable",
                  hardware.get<SensorRecorderHardware>().accelerometerRecordingAvailable);
  // The profile's words for the streams; "gyroscope" stands for Gyro. A stream missing from this
  // table could not be set, and its key would be rejected as unread.
  static const std::pair<const char*, CMMotionStream> streams[] = {
      {"accelerometer", CMMotionStream::Accelerometer},
      {"gyroscope", CMMotionStream::Gyro},
      {"magnetometer", CMMotionStream::Magnetometer},
      {"deviceMotion", CMMotionStream::DeviceMotion},
  };
  for (const auto& [key, stream] : streams) {
    ProfileObject sensor = motion.object(key);
    // The reader takes a non-const reference, so the values land in the hardware's own sensor and
    // not in a copy.
    readMotionSensor(sensor, hardware.get<MotionHardware>().sensor(stream));
    sensor.finish();
  }
  ProfileObject altimeter = motion.object("altimeter");
  readAltimeter(altimeter, hardware.get<AltimeterHardware>());
  altimeter.finish();
}

// The level in percent (null: it cannot be read) and how fast it falls, at rest and under load.
void readBattery(ProfileObject& battery, SimulatedDevice& hardware, DeviceInfo&) {
  UIDeviceHardware& device = hardware.get<UIDeviceHardware>();
  battery.readName("state", device.batteryState, batteryStateNames());
  // Null has to be tried first: has() is also true for a key that holds null, and the number
  // reader would then be given the null.
  if (battery.takeNull("level")) {
    device.batteryPercent.reset();
  } else if (battery.has("level")) {
    // The level is optional in the hardware, so it is read into a plain number first. The has()
    // check above keeps this starting 0 from being stored when the key is absent: "level": 55
    // stores 55, and no "level" keeps the old level.
    double percent = 0;
    battery.readNumber("level", percent, 0, 100);
    device.batteryPercent = percent;
  }
  battery.readNumber("drainPerMinute", device.drainPerMinute, 0, 100);
  battery.readNumber("drainPerMinuteUnderLoad", device.drainPerMinuteUnderLoad, 0, 100);
}

void readThermal(ProfileObject& thermal, SimulatedDevice& hardware, DeviceInfo&) {
  thermal.readName("state", hardware.get<UIDeviceHardware>().thermalState, thermalStateNames());
}

// Goes into the device's description and touches no hardware piece. The number is in bytes, so 2
// GiB is written 2147483648, well below the limit of 2^40.
void readMemory(ProfileObject& memory, SimulatedDevice&, DeviceInfo& device) {
  memory.readWholeNumber("physicalBytes", device.physicalMemory, 0, kMostMemoryBytes);
}

// The subscriber's provider; each of its texts may be null (not known).
void readCarrier(ProfileObject& carrier, CTCarrier& out) {
  // For these texts null and absence differ: null clears the text, an absent key keeps it.
  carrier.readTextOrNull("name", out.carrierName);
  carrier.readBool("allowsVOIP", out.allowsVOIP);
  carrier.readTextOrNull("isoCountryCode", out.isoCountryCode);
  // The codes are read as texts, which keeps leading zeros: "01" stays different from "1".
  carrier.readTextOrNull("mobileCountryCode", out.mobileCountryCode);
  carrier.readTextOrNull("mobileNetworkCode", out.mobileNetworkCode);
}

// null: no SIM, or no provider known.
void readCellular(ProfileObject& cellular, SimulatedDevice& hardware, DeviceInfo&) {
  TelephonyHardware& radio = hardware.get<TelephonyHardware>();
  cellular.readNameOrNull("radioAccessTechnology", radio.radioAccessTechnology,
                          radioTechnologyNames());
  // Null drops the whole carrier, and an absent key leaves it alone. An object goes on to change
  // the carrier field by field.
  if (cellular.takeNull("carrier")) {
    radio.carrier.reset();
  } else if (cellular.has("carrier")) {
    // A carrier is created just when there is none. Replacing an existing one would lose the
    // fields the profile does not mention: an object with "name" alone changes the name and keeps
    // the codes.
    if (!radio.carrier) radio.carrier.emplace();
    ProfileObject carrier = cellular.object("carrier");
    readCarrier(carrier, *radio.carrier);
    carrier.finish();
  }
  cellular.readBool("placesCalls", radio.placesCalls);
}

// The radio, the application's authorisation, and the names of the peripherals that advertise
// in range.
void readBluetooth(ProfileObject& bluetooth, SimulatedDevice& hardware, DeviceInfo&) {
  BluetoothHardware& radio = hardware.get<BluetoothHardware>();
  bluetooth.readBool("lowEnergy", radio.lowEnergySupported);
  bluetooth.readBool("poweredOn", radio.poweredOn);
  bluetooth.readName("authorization", radio.authorization,
                     ProfileObject::Names<CBManagerAuthorization>{
                         {"allowedAlways", CBManagerAuthorization::AllowedAlways},
                         {"denied", CBManagerAuthorization::Denied},
                         {"restricted", CBManagerAuthorization::Restricted},
                     });
  bluetooth.readTexts("peripherals", radio.peripherals, kMostPeripherals);
}

// Which sensor the device has follows its model; whether a finger or face is enrolled.
void readBiometrics(ProfileObject& biometrics, SimulatedDevice& hardware, DeviceInfo&) {
  biometrics.readBool("enrolled", hardware.get<BiometricsHardware>().enrolled);
}

// The network the device is joined to (null: none), and whether the platform names it.
void readWiFi(ProfileObject& wifi, SimulatedDevice& hardware, DeviceInfo&) {
  WiFiHardware& radio = hardware.get<WiFiHardware>();
  // The same three cases as for the carrier: null leaves the network, an absent key keeps it, and
  // an object changes the parts it names.
  if (wifi.takeNull("network")) {
    radio.network.reset();
  } else if (wifi.has("network")) {
    // Needed before the fields below are written through the optional; a network already there
    // keeps its name when the profile gives just the access point.
    if (!radio.network) radio.network.emplace();
    ProfileObject network = wifi.object("network");
    network.readText("name", radio.network->name);
    network.readText("accessPoint", radio.network->address);
    network.finish();
  }
  wifi.readBool("networkInfoWithheld", radio.networkInfoWithheld);
}

void readProximity(ProfileObject& proximity, SimulatedDevice& hardware, DeviceInfo&) {
  proximity.readBool("sensor", hardware.get<UIDeviceHardware>().hasProximitySensor);
}

void readStorage(ProfileObject& storage, SimulatedDevice& hardware, DeviceInfo&) {
  // The five switches are independent of one another, so a profile may combine them, for instance
  // a full disk whose reads fail too.
  DiskHardware& disk = hardware.get<DiskHardware>();
  storage.readBool("documentsFolder", disk.hasDocumentsFolder);
  storage.readBool("diskFull", disk.diskFull);
  storage.readBool("readFails", disk.readFails);
  storage.readBool("writesAltered", disk.writesAltered);
  storage.readBool("removeFails", disk.removeFails);
}

void readCameraPermission(ProfileObject& camera, SimulatedDevice& hardware, DeviceInfo&) {
  CaptureHardware& cameras = hardware.get<CaptureHardware>();
  camera.readName("status", cameras.cameraStatus, cameraStatusNames());
  camera.readName("answer", cameras.cameraAnswer, kAnswers);
}

void readMicrophonePermission(ProfileObject& microphone, SimulatedDevice& hardware, DeviceInfo&) {
  AudioHardware& audio = hardware.get<AudioHardware>();
  microphone.readName("status", audio.recordPermission, recordPermissionNames());
  microphone.readName("answer", audio.recordAnswer, kAnswers);
}

void readLocationPermission(ProfileObject& location, SimulatedDevice& hardware, DeviceInfo&) {
  LocationHardware& l = hardware.get<LocationHardware>();
  location.readBool("servicesEnabled", l.locationServicesEnabled);
  location.readName("status", l.authorizationStatus, locationStatusNames());
  // Location has two answers: "answer" is for use while the application is in use, "alwaysAnswer"
  // for the request to use it always.
  location.readName("answer", l.whenInUseAnswer, kAnswers);
  location.readName("alwaysAnswer", l.alwaysAnswer, kAnswers);
}

// The device's position: an object with its latitude and longitude, or null for none.
void readLocation(ProfileObject& location, SimulatedDevice& hardware, DeviceInfo&) {
  LocationHardware& l = hardware.get<LocationHardware>();
  // Null removes the position, and the return keeps the code below from treating the null as an
  // object.
  if (location.readNull("fix")) {
    l.location.reset();
    return;
  }
  if (!location.has("fix")) return;
  ProfileObject fix = location.object("fix");
  // Both are required because the position below starts afresh and not from the old fix.
  // {"latitude": 52.5} alone would otherwise be paired with a longitude nobody gave.
  if (!fix.has("latitude") || !fix.has("longitude")) {
    throw SimError("'" + location.pathOf("fix") + "' needs both latitude and longitude, or null");
  }
  CLLocation position;
  fix.readNumber("latitude", position.coordinate.latitude, -90, 90);
  fix.readNumber("longitude", position.coordinate.longitude, -180, 180);
  fix.finish();
  // Stored last, after the ranges and the keys were checked, so a fix that is refused leaves the
  // former position in place.
  l.location = position;
}

void readMotionPermission(ProfileObject& motion, SimulatedDevice& hardware, DeviceInfo&) {
  SensorRecorderHardware& recorder = hardware.get<SensorRecorderHardware>();
  motion.readName("status", recorder.authorizationStatus, motionStatusNames());
  motion.readName("answer", recorder.answer, kAnswers);
}

// null: as the model has it.
void readTouch(ProfileObject& touch, SimulatedDevice& hardware, DeviceInfo&) {
  TouchHardware& screen = hardware.get<TouchHardware>();
  touch.readNameOrNull("forceTouch", screen.forceTouch,
                       ProfileObject::Names<UIForceTouchCapability>{
                           {"available", UIForceTouchCapability::Available},
                           {"unavailable", UIForceTouchCapability::Unavailable},
                           {"unknown", UIForceTouchCapability::Unknown},
                       });
  // The lower bound is above zero, so a maximum force of 0 is refused.
  touch.readNumber("maximumForce", screen.maximumPossibleForce, 0.001, 1000);
}

// Each privacy-protected service: its starting status and what the user answers when asked.
void readPermissions(ProfileObject& permissions, SimulatedDevice& hardware, DeviceInfo& device) {
  // The table type of the top-level sections serves again one level down, which is why these
  // readers have the same parameters, used or not.
  static const ProfileSection services[] = {
      {"camera", readCameraPermission},
      {"microphone", readMicrophonePermission},
      {"location", readLocationPermission},
      {"motion", readMotionPermission},
  };
  for (const auto& service : services) {
    ProfileObject object = permissions.object(service.key);
    service.read(object, hardware, device);
    // Has to follow the reader: finish() throws for keys not yet read, so calling it earlier would
    // reject a correct object.
    object.finish();
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A new reader needs the signature of ProfileSection::read, with unused parameters left
// unnamed. Its key is the name that the profile file uses.
const std::vector<ProfileSection>& profileSections() {
  static const std::vector<ProfileSection> sections = {
      {"screen", readScreen},
      {"audio", readAudioProfile},
      {"motion", readMotion},
      {"battery", readBattery},
      {"thermal", readThermal},
      {"memory", readMemory},
      {"cellular", readCellular},
      {"bluetooth", readBluetooth},
      {"biometrics", readBiometrics},
      {"wifi", readWiFi},
      {"proximity", readProximity},
      {"storage", readStorage},
      {"location", readLocation},
      {"permissions", readPermissions},
      {"touch", readTouch},
      {"cameras", readCamerasSection},
      {"buttons", readButtonsSection},
  };
  return sections;
}

}  // namespace dvz
