#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/state_stream.h"

namespace platform {
class GameObject;
}

namespace online {

class Online_Timer;
class Online_Transition;

// Player one's input relay, created by player one's device: its controls
// reach player one's fighter through the round clock. It streams nothing.
class Online_PlayerOneTimerController : public platform::Behaviour<Online_PlayerOneTimerController> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerOneTimerController";

  void Start() override;
  void Update() override;

  void P1TauntHigh();
  void P1TauntMid();
  void P1TauntLow();
  void P1SelectHighAttack();
  void P1SelectMidAttack();
  void P1SelectLowAttack();

  static void Bind(platform::Binder<Online_PlayerOneTimerController>& b);

  platform::Ref<Online_Timer> timer;
  platform::Ref<platform::GameObject> p1Controls;
};

// Player two's input relay, created by player two's device and streamed from
// there: player two's choice and character reach player one's device through
// it, and on player two's device it starts the end of the match.
class Online_PlayerTwoTimerController : public platform::Behaviour<Online_PlayerTwoTimerController>,
                                        public platform::StateStreamObserver {
 public:
  static constexpr const char* kTypeName = "Online_PlayerTwoTimerController";

  void Start() override;
  void Update() override;
  void OnStateStream(platform::StateStream& stream) override;

  void P2TauntHigh();
  void P2TauntMid();
  void P2TauntLow();
  void P2SelectHighAttack();
  void P2SelectMidAttack();
  void P2SelectLowAttack();
  void LoadMatchResults();

  static void Bind(platform::Binder<Online_PlayerTwoTimerController>& b);

  platform::Ref<Online_Timer> timer;
  platform::Ref<platform::GameObject> p2Controls;
  platform::Ref<Online_Transition> transition;
  bool endMatchTriggered = false;
  bool P2Katana = false, P2Daggers = false, P2Longsword = false, P2Staff = false, P2Dummy = false;
  bool tauntHigh = false, tauntMid = false, tauntLow = false;
  bool attackHigh = false, attackMid = false, attackLow = false;
};

}  // namespace online
