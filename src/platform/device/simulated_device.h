#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

namespace dvz {

// The hardware of the simulated phone: one piece per service, each a plain struct declared in a
// header of its own beside its service (location/location_hardware.h, ...). Only that service's
// source, src/sim and the test suites include such a header; the application reaches the
// hardware only through the service.
//
// A piece comes into being, default-constructed, the first time it is asked for, so adding a
// service never touches this file. A device is copyable: the simulator reads a profile into one
// and installs a copy; a test starts from a fresh one.
class SimulatedDevice {
 public:
  SimulatedDevice() = default;
  SimulatedDevice(const SimulatedDevice& other) { *this = other; }
  SimulatedDevice& operator=(const SimulatedDevice& other) {
    if (this == &other) return *this;
    pieces_.clear();
    for (const auto& [type, piece] : other.pieces_) pieces_.emplace(type, piece->clone());
    return *this;
  }
  SimulatedDevice(SimulatedDevice&&) noexcept = default;
  SimulatedDevice& operator=(SimulatedDevice&&) noexcept = default;

  template <class Hardware>
  Hardware& get() {
    auto it = pieces_.find(typeid(Hardware));
    if (it == pieces_.end()) {
      it = pieces_.emplace(typeid(Hardware), std::make_unique<Piece<Hardware>>()).first;
    }
    return static_cast<Piece<Hardware>&>(*it->second).value;
  }
  // A piece not made yet reads as a fresh one.
  template <class Hardware>
  const Hardware& get() const {
    auto it = pieces_.find(typeid(Hardware));
    if (it != pieces_.end()) return static_cast<const Piece<Hardware>&>(*it->second).value;
    static const Hardware fresh{};
    return fresh;
  }

  // Becomes a copy of `wanted`, except for what the platform recorded in this device itself. A
  // piece that records something (its call log, a folder it made) says what with a member
  // `void keepRecorded(Hardware& live)`, which takes it over from the piece it replaces; a piece
  // `wanted` does not have comes back fresh, keeping the same.
  void adopt(const SimulatedDevice& wanted);

  // The device the services read. install() makes a device current, as for the main queue; with
  // none installed, a process-wide fresh device serves (the executable installs its own).
  static SimulatedDevice& current();
  static void install(SimulatedDevice* device);

 private:
  struct AnyPiece {
    virtual ~AnyPiece() = default;
    virtual std::unique_ptr<AnyPiece> clone() const = 0;
    virtual std::unique_ptr<AnyPiece> fresh() const = 0;
    virtual void keepRecorded(AnyPiece& live) = 0;
  };
  template <class Hardware>
  struct Piece final : AnyPiece {
    Piece() = default;
    explicit Piece(const Hardware& h) : value(h) {}
    std::unique_ptr<AnyPiece> clone() const override { return std::make_unique<Piece>(value); }
    std::unique_ptr<AnyPiece> fresh() const override { return std::make_unique<Piece>(); }
    void keepRecorded(AnyPiece& live) override {
      if constexpr (requires(Hardware & h) { value.keepRecorded(h); }) {
        value.keepRecorded(static_cast<Piece&>(live).value);
      }
    }
    Hardware value{};
  };

  std::map<std::type_index, std::unique_ptr<AnyPiece>> pieces_;
};

// The current device's piece of hardware of one kind.
template <class Hardware>
Hardware& simulatedHardware() {
  return SimulatedDevice::current().get<Hardware>();
}

}  // namespace dvz
