#pragma once

#include <vector>

#include "leaderboard/backend_client_flow.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_input.h"

namespace leaderboard {

// One step of a member's reaction to the backend, in the order written.
template <class Holder>
struct Step {
  enum class Kind { kShow, kHide, kSetLoginSuccess, kGetLeaderboardAroundPlayer };
  Kind kind;
  platform::Ref<platform::GameObject> Holder::*object = nullptr;  // for show and hide
};

template <class Holder>
Step<Holder> Show(platform::Ref<platform::GameObject> Holder::*object) {
  return {Step<Holder>::Kind::kShow, object};
}
template <class Holder>
Step<Holder> Hide(platform::Ref<platform::GameObject> Holder::*object) {
  return {Step<Holder>::Kind::kHide, object};
}
template <class Holder>
Step<Holder> SetLoginSuccess() {
  return {Step<Holder>::Kind::kSetLoginSuccess, nullptr};
}
template <class Holder>
Step<Holder> RequestAroundPlayer() {
  return {Step<Holder>::Kind::kGetLeaderboardAroundPlayer, nullptr};
}

// How a member answers each backend outcome (after the shared log lines).
template <class Holder>
struct Reactions {
  std::vector<Step<Holder>> loginWithName;
  std::vector<Step<Holder>> loginWithoutName;
  std::vector<Step<Holder>> nameAccepted;
  std::vector<Step<Holder>> error;
};

// Glue between a member class and the shared flow: T supplies
// `static const FlowSettings& Flow()` and `static const Reactions<Holder>&
// ReactionTable()`; its objects are reached through the fields it declares
// (`rowsParent`, `rowTemplate`, `nameInput`), when it declares them. Holder
// is the class that declares the fields the reactions name (T itself, or a
// base shared by several screens).
template <class T, class Holder = T, class Base = BackendClientFlow>
class FlowMember : public platform::Behaviour<T, Base> {
 protected:
  const FlowSettings& Settings() const override { return T::Flow(); }

  void OnLoginReply(bool hasDisplayName) override {
    const auto& table = T::ReactionTable();
    Apply(hasDisplayName ? table.loginWithName : table.loginWithoutName);
  }
  void OnNameAccepted() override { Apply(T::ReactionTable().nameAccepted); }
  void OnFailure() override { Apply(T::ReactionTable().error); }

  platform::GameObject* RowsParent() const override {
    if constexpr (requires(const Holder& h) { h.rowsParent; })
      return Self().rowsParent.get();
    else
      return nullptr;
  }
  platform::GameObject* RowTemplate() const override {
    if constexpr (requires(const Holder& h) { h.rowTemplate; })
      return Self().rowTemplate.get();
    else
      return nullptr;
  }
  platform::TextInput* NameInput() const override {
    if constexpr (requires(const Holder& h) { h.nameInput; })
      return Self().nameInput.get();
    else
      return nullptr;
  }

 private:
  const Holder& Self() const { return static_cast<const T&>(*this); }

  void Apply(const std::vector<Step<Holder>>& steps) {
    Holder& self = static_cast<T&>(*this);
    for (const auto& step : steps) {
      switch (step.kind) {
        case Step<Holder>::Kind::kShow:
        case Step<Holder>::Kind::kHide:
          if (auto* o = (self.*step.object).get()) o->SetActive(step.kind == Step<Holder>::Kind::kShow);
          break;
        case Step<Holder>::Kind::kSetLoginSuccess:
          this->loginSuccess = true;
          break;
        case Step<Holder>::Kind::kGetLeaderboardAroundPlayer:
          this->GetLeaderboardAroundPlayer();
          break;
      }
    }
  }
};

}  // namespace leaderboard
