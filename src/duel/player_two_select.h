#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// Chooses the computer opponent's character: a random unlocked one for the
// first two matches of a run, the difficulty's boss for the third, or the
// stored opponent of an interrupted match.
class PlayerTwoSelect : public platform::Behaviour<PlayerTwoSelect> {
 public:
  static constexpr const char* kTypeName = "PlayerTwoSelect";

  void Start() override;

  void P2SelectHitori();
  void P2SelectIbara();
  void P2SelectMai();
  void P2SelectNagatomo();
  void P2SelectDummy();

  static void Bind(platform::Binder<PlayerTwoSelect>& b);

  platform::Ref<platform::GameObject> p2Hitori, p2Ibara, p2Mai, p2Nagatomo, p2Dummy;
  // Scene data: names of this component's own choice operations, Hitori,
  // Ibara, Mai, Nagatomo first (the draws pick among the first two to four).
  std::array<std::string, 5> p2Characters;

 private:
  void Show(int code);
  void Choose(int code);
  void ScheduleAmong(int count);
};

}  // namespace duel
