#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The game's ordered scene list and the builder of each scene. Each scene's
// builder registers itself beside its own code:
//   const bool kRegistered = SceneCatalog::Register("Arena", &BuildArena);
// The game sets the order once (scene names are part of the game).
class SceneCatalog {
 public:
  using Builder = std::function<void(Engine&)>;

  static bool Register(std::string name, Builder builder);
  static bool SetOrder(std::vector<std::string> names);

  static const std::vector<std::string>& Order();
  // -1 when the name is not in the list.
  static int IndexOf(std::string_view name);
  static const Builder* BuilderFor(std::string_view name);

 private:
  struct Data {
    std::vector<std::string> order;
    std::map<std::string, Builder, std::less<>> builders;
  };
  static Data& Get();
};

}  // namespace platform
