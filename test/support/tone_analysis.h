#pragma once

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "platform/media/audio_file.h"

namespace dvz::apptest {

// The amplitude of the `hz` component of `sound` between `from` and `to` seconds (Goertzel).
inline double toneAmplitude(const PcmSound& sound, double hz, double from, double to) {
  const auto begin = static_cast<std::size_t>(std::max(0.0, from) * sound.sampleRate);
  const auto end = std::min(sound.samples.size(), static_cast<std::size_t>(to * sound.sampleRate));
  if (end <= begin) return 0;
  const double w = 2 * std::numbers::pi * hz / sound.sampleRate;
  const double coefficient = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const double s0 = sound.samples[i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(end - begin);
}

// The loudest sample of `sound` (0 for silence).
inline double peak(const PcmSound& sound) {
  double most = 0;
  for (float s : sound.samples) most = std::max(most, static_cast<double>(std::fabs(s)));
  return most;
}

// A file decoded at `rate`, or none (with the reason as a test failure message).
inline std::optional<PcmSound> decode(const std::string& path, int rate = 12000) {
  std::string error;
  return readAudioFile(path, rate, &error);
}

}  // namespace dvz::apptest
