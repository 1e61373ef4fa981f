#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace platform {

// One typed item of an object's state stream.
using StateItem = std::variant<bool, std::int32_t, float>;

// The items an owner writes for one networked object, and that the other
// devices read back in the same order. One stream passes through every
// observed component of the object in turn, so each takes its own items.
class StateStream {
 public:
  static StateStream ForWriting() { return StateStream(true, {}); }
  static StateStream ForReading(std::vector<StateItem> items) { return StateStream(false, std::move(items)); }

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  void Write(bool value) { items_.emplace_back(value); }
  void Write(std::int32_t value) { items_.emplace_back(value); }
  void Write(float value) { items_.emplace_back(value); }

  // The next item. One that is missing or of another type (a peer of another
  // build) reads as false / 0 and marks the stream failed.
  bool ReadBool() { return Next<bool>(false); }
  std::int32_t ReadInt() { return Next<std::int32_t>(0); }
  float ReadFloat() { return Next<float>(0.0f); }

  // Writes `value` or reads into it, as the mode says; a failed read leaves
  // `value` as it was.
  template <class T>
  void Serialize(T& value) {
    if (writing_) {
      Write(value);
    } else if (failed_ || read_ >= items_.size() || !std::holds_alternative<T>(items_[read_])) {
      failed_ = true;
    } else {
      value = std::get<T>(items_[read_++]);
    }
  }

  bool Failed() const { return failed_; }
  // Reading: items left after every component took its own.
  std::size_t Remaining() const { return writing_ ? 0 : items_.size() - read_; }
  const std::vector<StateItem>& items() const { return items_; }
  std::vector<StateItem> TakeItems() { return std::move(items_); }

 private:
  StateStream(bool writing, std::vector<StateItem> items) : writing_(writing), items_(std::move(items)) {}

  template <class T>
  T Next(T fallback) {
    T value = fallback;
    Serialize(value);
    return failed_ ? fallback : value;
  }

  bool writing_;
  std::vector<StateItem> items_;
  std::size_t read_ = 0;
  bool failed_ = false;
};

// A component whose state travels in its object's stream: the service calls
// it at the send rate on the owner's device (writing) and on every receipt
// elsewhere (reading), always on the frame loop between frames.
class StateStreamObserver {
 public:
  virtual ~StateStreamObserver() = default;
  virtual void OnStateStream(StateStream& stream) = 0;
};

}  // namespace platform
