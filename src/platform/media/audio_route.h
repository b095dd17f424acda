#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"

namespace dvz {

// Port types, compared as exact strings.
using AVAudioSessionPort = std::string;
inline const AVAudioSessionPort AVAudioSessionPortBuiltInMic = "MicrophoneBuiltIn";
inline const AVAudioSessionPort AVAudioSessionPortHeadsetMic = "MicrophoneWired";
inline const AVAudioSessionPort AVAudioSessionPortLineIn = "LineIn";
inline const AVAudioSessionPort AVAudioSessionPortBuiltInReceiver = "Receiver";
inline const AVAudioSessionPort AVAudioSessionPortBuiltInSpeaker = "Speaker";
inline const AVAudioSessionPort AVAudioSessionPortHeadphones = "Headphones";
inline const AVAudioSessionPort AVAudioSessionPortLineOut = "LineOut";
inline const AVAudioSessionPort AVAudioSessionPortHDMI = "HDMIOutput";
inline const AVAudioSessionPort AVAudioSessionPortBluetoothA2DP = "BluetoothA2DPOutput";
inline const AVAudioSessionPort AVAudioSessionPortBluetoothHFP = "BluetoothHFP";
inline const AVAudioSessionPort AVAudioSessionPortBluetoothLE = "BluetoothLE";
inline const AVAudioSessionPort AVAudioSessionPortUSBAudio = "USBAudio";

// One microphone of a built-in input port ("Bottom", "Front", "Back" on an iPhone).
class AVAudioSessionDataSourceDescription {
 public:
  AVAudioSessionDataSourceDescription(unsigned id, std::string name)
      : dataSourceID_(id), dataSourceName_(std::move(name)) {}
  unsigned dataSourceID() const { return dataSourceID_; }
  const std::string& dataSourceName() const { return dataSourceName_; }

 private:
  unsigned dataSourceID_;
  std::string dataSourceName_;
};
using AVAudioSessionDataSourceDescriptionPtr = std::shared_ptr<AVAudioSessionDataSourceDescription>;

// One input or output of the device as a route or the list of available inputs reports it. A
// description is a snapshot; choosing a data source on it changes the device.
class AVAudioSessionPortDescription {
 public:
  AVAudioSessionPortDescription(AVAudioSessionPort type, std::string name, std::string uid,
                                std::optional<std::vector<AVAudioSessionDataSourceDescriptionPtr>>
                                    dataSources = std::nullopt,
                                AVAudioSessionDataSourceDescriptionPtr selected = nullptr)
      : portType_(std::move(type)),
        portName_(std::move(name)),
        UID_(std::move(uid)),
        dataSources_(std::move(dataSources)),
        selectedDataSource_(std::move(selected)) {}

  const AVAudioSessionPort& portType() const { return portType_; }
  const std::string& portName() const { return portName_; }
  const std::string& UID() const { return UID_; }
  // None for a port without selectable microphones. A copy: hold it in a variable to walk it.
  std::optional<std::vector<AVAudioSessionDataSourceDescriptionPtr>> dataSources() const {
    return dataSources_;
  }
  const AVAudioSessionDataSourceDescriptionPtr& selectedDataSource() const {
    return selectedDataSource_;
  }
  const AVAudioSessionDataSourceDescriptionPtr& preferredDataSource() const {
    return preferredDataSource_;
  }
  // Makes `source` (one of this port's, or none for the device's choice) the microphone the port
  // records from. Fails for a source the port does not have, or when the device refuses.
  bool setPreferredDataSource(const AVAudioSessionDataSourceDescriptionPtr& source,
                              NSErrorPtr* error = nullptr);

 private:
  AVAudioSessionPort portType_;
  std::string portName_;
  std::string UID_;
  std::optional<std::vector<AVAudioSessionDataSourceDescriptionPtr>> dataSources_;
  AVAudioSessionDataSourceDescriptionPtr selectedDataSource_;
  AVAudioSessionDataSourceDescriptionPtr preferredDataSource_;
};
using AVAudioSessionPortDescriptionPtr = std::shared_ptr<AVAudioSessionPortDescription>;

// The inputs and outputs that sound goes through now.
class AVAudioSessionRouteDescription {
 public:
  AVAudioSessionRouteDescription(std::vector<AVAudioSessionPortDescriptionPtr> inputs,
                                 std::vector<AVAudioSessionPortDescriptionPtr> outputs)
      : inputs_(std::move(inputs)), outputs_(std::move(outputs)) {}
  // Copies, so that `for (auto& port : session->currentRoute()->outputs())` walks a list that
  // lives as long as the loop.
  std::vector<AVAudioSessionPortDescriptionPtr> inputs() const { return inputs_; }
  std::vector<AVAudioSessionPortDescriptionPtr> outputs() const { return outputs_; }

 private:
  std::vector<AVAudioSessionPortDescriptionPtr> inputs_;
  std::vector<AVAudioSessionPortDescriptionPtr> outputs_;
};
using AVAudioSessionRouteDescriptionPtr = std::shared_ptr<AVAudioSessionRouteDescription>;

// Why the route changed: the value under AVAudioSessionRouteChangeReasonKey in the notification's
// user information, stored as an `unsigned long`.
enum AVAudioSessionRouteChangeReason : unsigned long {
  AVAudioSessionRouteChangeReasonUnknown = 0,
  AVAudioSessionRouteChangeReasonNewDeviceAvailable = 1,
  AVAudioSessionRouteChangeReasonOldDeviceUnavailable = 2,
  AVAudioSessionRouteChangeReasonCategoryChange = 3,
  AVAudioSessionRouteChangeReasonOverride = 4,
  AVAudioSessionRouteChangeReasonWakeFromSleep = 6,
  AVAudioSessionRouteChangeReasonNoSuitableRouteForCategory = 7,
  AVAudioSessionRouteChangeReasonRouteConfigurationChange = 8,
};

inline const std::string AVAudioSessionRouteChangeNotification =
    "AVAudioSessionRouteChangeNotification";
inline const std::string AVAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
// The route before the change, an AVAudioSessionRouteDescriptionPtr.
inline const std::string AVAudioSessionRouteChangePreviousRouteKey =
    "AVAudioSessionRouteChangePreviousRouteKey";

enum class AVAudioSessionPortOverride { None, Speaker };

}  // namespace dvz
