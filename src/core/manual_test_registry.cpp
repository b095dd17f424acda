/*
 * Joins a fixed table of manual tests with a map of start operations registered at run time. A
 * token from a test list is first matched to a row, and the row's name then leads to its start
 * operation. Registration accepts only names from the table, so the map holds no start without a
 * row.
 */
#include "core/manual_test_registry.h"

#include <algorithm>
#include <array>
#include <map>

namespace dvz {
namespace {

// Rows that give only a name keep both flags false.
constexpr std::array<ManualTestRow, 38> kRows{{
    {"Auto Rotation"},
    {"Battery Drain"},
    {"Bluetooth"},
    {"Camera Autofocus"},
    {"Camera Front"},
    {"Camera Front Video"},
    {"Camera Macro"},
    {"Camera Rear"},
    {"Camera Rear Video"},
    {"Camera Ultrawide"},
    {"Carrier Signal"},
    {"Dead Pixel"},
    {"Earphone Socket"},
    {"Earpiece"},
    {"Fingerprint Sensor"},
    {"Flash Light"},
    {"Force Touch"},
    {"GPS"},
    {"Headphone Earpiece"},
    {"Home and Lock Key"},
    {"LCD Backlight", false, true},
    {"Light Sensor"},
    {"Live Call", true, false},
    {"Loud Speaker"},
    {"Microphone"},
    {"Microphone Headset"},
    {"Microphone Rear"},
    {"Microphone Secondary"},
    {"Multitouch"},
    {"Mute Switch"},
    {"NFC"},
    {"Pinch Zoom"},
    {"Proximity Sensor"},
    {"Screen Damage"},
    {"Screen Touch"},
    {"Vibration"},
    {"Volume Keys"},
    {"WiFi"},
}};

// Created on first use, so registration works even during static initialisation. The transparent
// comparator lets find() take a string_view without building a string.
std::map<std::string, ManualTestStart, std::less<>>& starts() {
  static std::map<std::string, ManualTestStart, std::less<>> registry;
  return registry;
}

const ManualTestRow* rowNamed(std::string_view name) {
  const auto it = std::find_if(kRows.begin(), kRows.end(),
                               [&](const ManualTestRow& row) { return row.name == name; });
  return it == kRows.end() ? nullptr : &*it;
}

}  // namespace

std::span<const ManualTestRow> manualTestRows() { return kRows; }

const ManualTestRow* findManualTestRow(const std::string& token, const std::string& liveCallNum) {
  for (const ManualTestRow& row : kRows) {
    // With the number "555" the token "Live Call@555" matches, but plain "Live Call" does not.
    const bool matches = row.takesLiveCallNumber
                             ? token == std::string(row.name) + "@" + liveCallNum
                             : token == row.name;
    if (matches) return &row;
  }
  return nullptr;
}

bool registerManualTestStart(std::string_view rowName, ManualTestStart start) {
  if (rowNamed(rowName) == nullptr) return false;
  starts().insert_or_assign(std::string(rowName), std::move(start));
  return true;
}

ManualTestStart manualTestStart(std::string_view rowName) {
  const auto it = starts().find(rowName);
  // Returns a copy, which a later replacement or reset does not affect. Test it before calling: an
  // empty std::function throws when called.
  return it == starts().end() ? ManualTestStart{} : it->second;
}

void resetManualTestRegistryForTesting() { starts().clear(); }

}  // namespace dvz
