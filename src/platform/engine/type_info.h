#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

class Component;

// "<file>:<line>", the way a registration's place is reported.
std::string DescribePlace(const std::source_location& where);

// What the engine knows of a component class: its name, its operations
// callable by name (controls, clip events, scheduled calls, the driver) and
// its readable fields. Built once per class from the class's own Bind().
// A name registered twice is an error (std::logic_error) that names both
// places, never a silent overwrite.
class TypeInfo {
 public:
  using Operation = std::function<void(Component&)>;

  struct Field {
    enum class Kind { kBool, kInt, kFloat, kString };
    Kind kind;
    std::function<std::string(const Component&)> read;
    // Parses and writes; false when the text does not fit the field's kind.
    std::function<bool(Component&, std::string_view)> write;
  };

  explicit TypeInfo(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const Operation* FindOperation(std::string_view op) const;
  const Field* FindField(std::string_view field) const;
  bool HasOperation(std::string_view op) const { return FindOperation(op) != nullptr; }

  void AddOperation(std::string name, Operation op, std::source_location where = std::source_location::current());
  void AddField(std::string name, Field field, std::source_location where = std::source_location::current());

 private:
  // Where each name was registered, for the duplicate's error.
  void Claim(std::map<std::string, std::source_location, std::less<>>& places, const char* what,
             const std::string& name, const std::source_location& where) const;

  std::string name_;
  std::map<std::string, Operation, std::less<>> operations_;
  std::map<std::string, Field, std::less<>> fields_;
  std::map<std::string, std::source_location, std::less<>> operationPlaces_;
  std::map<std::string, std::source_location, std::less<>> fieldPlaces_;
};

// Formats a field value the way the driver prints it: true/false, decimal
// integers, floats with three decimals, strings as they are.
std::string FormatFieldValue(bool v);
std::string FormatFieldValue(int v);
std::string FormatFieldValue(float v);
std::string FormatFieldValue(const std::string& v);
bool ParseFieldValue(std::string_view text, bool& out);
bool ParseFieldValue(std::string_view text, int& out);
bool ParseFieldValue(std::string_view text, float& out);
bool ParseFieldValue(std::string_view text, std::string& out);

template <class T, class V>
constexpr TypeInfo::Field::Kind FieldKindOf() {
  if constexpr (std::is_same_v<V, bool>)
    return TypeInfo::Field::Kind::kBool;
  else if constexpr (std::is_same_v<V, int>)
    return TypeInfo::Field::Kind::kInt;
  else if constexpr (std::is_same_v<V, float>)
    return TypeInfo::Field::Kind::kFloat;
  else
    return TypeInfo::Field::Kind::kString;
}

// Handed to T::Bind(Binder<T>&) once: registers operations and fields by name.
// Members of a base or mixin of T are accepted (the fighter flag set, the
// sound-cue relays), so shared pieces register themselves once for all carriers.
template <class T>
class Binder {
 public:
  explicit Binder(TypeInfo& info) : info_(info) {}

  template <class U>
  Binder& Op(std::string name, void (U::*fn)(), std::source_location where = std::source_location::current()) {
    static_assert(std::is_base_of_v<U, T>, "operation must belong to the class or a base");
    info_.AddOperation(
        std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }, where);
    return *this;
  }

  template <class U, class V>
  Binder& Field(std::string name, V U::*member, std::source_location where = std::source_location::current()) {
    static_assert(std::is_base_of_v<U, T>, "field must belong to the class or a base");
    TypeInfo::Field f;
    f.kind = FieldKindOf<T, V>();
    f.read = [member](const Component& c) { return FormatFieldValue(static_cast<const T&>(c).*member); };
    f.write = [member](Component& c, std::string_view text) {
      V value{};
      if (!ParseFieldValue(text, value)) return false;
      static_cast<T&>(c).*member = value;
      return true;
    };
    info_.AddField(std::move(name), std::move(f), where);
    return *this;
  }

 private:
  TypeInfo& info_;
};

// The one TypeInfo of class T, built on first use from T::kTypeName and T::Bind.
template <class T>
const TypeInfo& TypeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo built{std::string(T::kTypeName)};
    Binder<T> binder(built);
    T::Bind(binder);
    return built;
  }();
  return info;
}

}  // namespace platform
