#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace dvz {

// How many times what the screen shows may have changed: every change of the UI model that the
// text rendering of the screen can show (texts, titles, images, values, visibility, the view
// hierarchy, presentation, alerts, permission prompts, device state on show) counts one. Frames
// alone do not count: they change the reading order of the rendering, never what it says. Those
// who look at the screen (the operator's console, a waiting command) look again only when the
// count moved. It only grows.
std::uint64_t screenChangeCount();
void noteScreenChange();

// A plain field of the UI model that the screen shows: assigning it a different value counts as a
// change. Reads as the value itself.
template <class T>
class Shown {
 public:
  Shown() = default;
  Shown(T value) : value_(std::move(value)) {}  // NOLINT: a field initialised from its value
  Shown(const Shown&) = default;
  Shown& operator=(const Shown& other) { return *this = other.value_; }
  Shown& operator=(T value) {
    if (!(value == value_)) {
      value_ = std::move(value);
      noteScreenChange();
    }
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT: reads as the value
  const T& get() const { return value_; }
  // Member access through a pointer-like value (an image).
  const T& operator->() const { return value_; }
  explicit operator bool() const
    requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, const T&>)
  {
    return static_cast<bool>(value_);
  }

  template <class U>
    requires(!std::is_same_v<U, Shown>) && requires(const T& t, const U& u) { t == u; }
  friend bool operator==(const Shown& a, const U& b) {
    return a.value_ == b;
  }
  friend bool operator==(const Shown& a, const Shown& b) { return a.value_ == b.value_; }

 private:
  T value_{};
};

}  // namespace dvz
