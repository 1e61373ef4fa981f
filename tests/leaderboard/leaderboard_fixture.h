#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "support/game_test.h"

namespace leaderboard_test {

using Kind = platform::FakeBackendService::Kind;

// A game with the fake backend installed; the test answers every request.
class LeaderboardTest : public testing_support::GameTest {
 protected:
  // The fake is registered twice: once as the service that game code asks for, and once for
  // polling, so that the engine delivers its waiting replies as frames run.
  LeaderboardTest() {
    E().Provide<platform::BackendService>(&backend);
    E().AddPolledService(&backend);
  }

  platform::FakeBackendService backend;

  // Loads a scene and runs its first frame (the login goes out there).
  void Open(const std::string& scene) {
    Load(scene);
    Frames(1);
  }

  // The lookup includes inactive objects. Otherwise a hidden window could not be told from a
  // missing one, and Shown would throw where it should return false.
  platform::GameObject& Object(const std::string& name) {
    platform::GameObject* o = E().Find(name, true);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
  // A tap on the named button; false when it did nothing.
  bool Press(const std::string& name) {
    auto* button = Object(name).GetComponent<platform::Button>();
    return button && button->Press();
  }

  // Types `name` into the screen's name field, as a player would.
  void TypeName(const std::string& name) {
    auto* field = Object("nameInput").GetComponent<platform::TextInput>();
    if (!field) throw std::runtime_error("nameInput is not a text field");
    field->text = name;
  }

  core::GameManager& GM() { return *core::GameManager::_instance.get(E()); }

  // The index refers to the list of recorded calls, and the fake's Succeed and Fail functions take
  // it to choose the request they answer.
  std::size_t Last(Kind kind) {
    auto index = backend.LastCall(kind);
    if (!index) throw std::runtime_error(std::string("no request ") + platform::FakeBackendService::RequestName(kind));
    return *index;
  }
  std::size_t Count(Kind kind) const {
    return static_cast<std::size_t>(std::count_if(backend.calls().begin(), backend.calls().end(),
                                                  [kind](const auto& c) { return c.kind == kind; }));
  }

  // Three cases can be built: a profile with a name, a profile whose name is std::nullopt, and no
  // profile at all when withProfile is false.
  static platform::LoginResult Account(std::string id, std::optional<std::string> name, bool withProfile = true) {
    platform::LoginResult r;
    r.accountId = std::move(id);
    if (withProfile) r.profile = platform::PlayerProfile{std::move(name)};
    return r;
  }
  // Status 0 marks a request that got no answer from a server.
  static platform::BackendError Unreachable() {
    return platform::BackendError("", 0, "ConnectionError", "could not reach the backend");
  }
  static platform::LeaderboardEntry Entry(int position, std::string id, std::optional<std::string> name, int value) {
    platform::LeaderboardEntry e;
    e.position = position;
    e.accountId = std::move(id);
    e.displayName = std::move(name);
    e.statValue = value;
    return e;
  }

  // Answers the pending login and delivers it (one frame).
  void AnswerLogin(const platform::LoginResult& result) {
    backend.SucceedLogin(Last(Kind::kLogin), result);
    Frames(1);
  }
  void FailLogin() {
    backend.Fail(Last(Kind::kLogin), Unreachable());
    Frames(1);
  }

  std::vector<std::string> LogSince(std::size_t from) const {
    // The start is clamped to the log's size, so asking from 5 with 2 lines logged gives an empty
    // list instead of an iterator past the end.
    const auto& all = device.LogLines();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  // Only whole lines count as a match, not parts of a line.
  std::size_t LogCount(const std::string& line) const {
    return static_cast<std::size_t>(std::count(device.LogLines().begin(), device.LogLines().end(), line));
  }
};

// An empty scene that navigation tests load instead of screens built elsewhere.
inline const bool kTargetScene = platform::SceneCatalog::Register("LeaderboardTestTarget", [](platform::Engine&) {});

}  // namespace leaderboard_test
