#pragma once

#include <functional>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The game's ordered scene list and the builder of each scene. Each scene's
// builder registers itself beside its own code:
//   const bool kRegistered = SceneCatalog::Register("Arena", &BuildArena);
// A name registered twice is an error (std::logic_error) that names both
// places. The game sets the order once (scene names are part of the game).
class SceneCatalog {
 public:
  using Builder = std::function<void(Engine&)>;

 private:
  struct Entry {
    Builder builder;
    std::source_location where;
  };

 public:
  static bool Register(std::string name, Builder builder, std::source_location where = std::source_location::current());
  static bool SetOrder(std::vector<std::string> names);

  static const std::vector<std::string>& Order();
  // -1 when the name is not in the list.
  static int IndexOf(std::string_view name);
  static const Builder* BuilderFor(std::string_view name);

  // A test's stand-in for a scene, for as long as this lives: the real
  // builder (or none) is back afterwards, so no stub outlives its test.
  class ScopedOverride {
   public:
    ScopedOverride(std::string name, Builder builder, std::source_location where = std::source_location::current());
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;
    ~ScopedOverride();

   private:
    std::string name_;
    std::optional<Entry> previous_;  // empty when the name had no builder
  };

 private:
  struct Data {
    std::vector<std::string> order;
    std::map<std::string, Entry, std::less<>> builders;
  };
  static Data& Get();
};

}  // namespace platform
