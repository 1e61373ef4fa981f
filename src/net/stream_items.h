#pragma once

// Typed items of a state stream: what an owner's components write, in order,
// and what the other devices read back in the same order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace net {

using StreamItem = std::variant<bool, std::int32_t, float>;

// Wire tags of one item: a bool is its tag alone, an int32 or a float32 the
// tag and four little-endian bytes.
enum class ItemTag : std::uint8_t { kFalse = 0, kTrue = 1, kInt32 = 2, kFloat32 = 3 };

// Appends items of one object's stream.
class StreamWriter {
 public:
  void WriteBool(bool value) { items_.emplace_back(value); }
  void WriteInt(std::int32_t value) { items_.emplace_back(value); }
  void WriteFloat(float value) { items_.emplace_back(value); }
  const std::vector<StreamItem>& items() const { return items_; }
  std::vector<StreamItem> Take() { return std::move(items_); }

 private:
  std::vector<StreamItem> items_;
};

// Reads one object's items back in order. A read past the end or of another
// type than was written gives nothing and marks the reader failed, so a
// component never takes a value from the wrong slot.
class StreamReader {
 public:
  explicit StreamReader(const std::vector<StreamItem>& items) : items_(items) {}
  std::optional<bool> ReadBool() { return Next<bool>(); }
  std::optional<std::int32_t> ReadInt() { return Next<std::int32_t>(); }
  std::optional<float> ReadFloat() { return Next<float>(); }
  bool failed() const { return failed_; }
  std::size_t remaining() const { return items_.size() - next_; }

 private:
  template <class T>
  std::optional<T> Next() {
    if (failed_ || next_ >= items_.size() || !std::holds_alternative<T>(items_[next_])) {
      failed_ = true;
      return std::nullopt;
    }
    return std::get<T>(items_[next_++]);
  }

  const std::vector<StreamItem>& items_;
  std::size_t next_ = 0;
  bool failed_ = false;
};

}  // namespace net
