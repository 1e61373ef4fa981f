#pragma once

#include <optional>

#include "duel/round_clock.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/state_stream.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace online {

class Online_PlayerOneController;
class Online_PlayerTwoController;
class Online_PlayerOneTimerController;
class Online_PlayerTwoTimerController;

// The online round clock: the shared clock, run on both devices, standing
// still until player two's input relay exists here. It relays player two's
// choices to player two's fighter and shows both players' names. Player
// one's device streams the countdown and both healths; the other device
// takes them over at every update, so player one's outcome holds.
class Online_Timer : public platform::Behaviour<Online_Timer>,
                     public duel::RoundClock,
                     public platform::StateStreamObserver {
 public:
  static constexpr const char* kTypeName = "Online_Timer";

  // Copied from the canvas template: its display, markers and labels are
  // taken from the copy itself.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnStateStream(platform::StateStream& stream) override;

  void RoundResults() override;
  void SetPlayerHealth();
  void UpdateHealth();

  // Player one's choices, written into player one's fighter.
  void P1TauntHigh();
  void P1TauntMid();
  void P1TauntLow();
  void P1SelectHighAttack();
  void P1SelectMidAttack();
  void P1SelectLowAttack();
  // Player two's choices, written into player two's fighter here at once.
  void P2TauntHigh();
  void P2TauntMid();
  void P2TauntLow();
  void P2SelectHighAttack();
  void P2SelectMidAttack();
  void P2SelectLowAttack();

  static void Bind(platform::Binder<Online_Timer>& b);

  platform::Ref<platform::GameObject> canvas;
  platform::Ref<Online_PlayerOneController> P1;
  platform::Ref<Online_PlayerTwoController> P2;
  platform::Ref<Online_PlayerOneTimerController> P1TimerController;
  platform::Ref<Online_PlayerTwoTimerController> P2TimerController;
  platform::Ref<platform::TextLabel> playerOneText, playerTwoText;
  bool p2HighTaunt = false, p2MidTaunt = false, p2LowTaunt = false;
  bool p2AttackHigh = false, p2AttackMid = false, p2AttackLow = false;
  bool matchOver = false;

  // The healths that decide the match on this device: its own on player
  // one's device, and on the other device the last ones player one's device
  // streamed. The other device also resolves each round for itself, a little
  // earlier, from a choice of player one's that may be late; its own result
  // shows until the stream replaces it but never ends the match.
  int DecidingHealthOfPlayerOne() const;
  int DecidingHealthOfPlayerTwo() const;
  bool Decided() const { return DecidingHealthOfPlayerOne() <= 0 || DecidingHealthOfPlayerTwo() <= 0; }
  // Player two's relay and both fighters are here: the rounds can run.
  bool CanRun() const { return P2TimerController && P1 && P2; }
  // On the other device, once player one's device has left for good after
  // this device's own resolution felled a fighter: player one's last stream
  // was lost and nothing else will come, so this device's healths decide.
  // False (and nothing changes) when its own resolution left both standing.
  bool TakeOwnResolution();
  // This device's side, kept from when both players were in the room: once
  // player one's device has left for good the other device is the room's
  // lowest actor, yet it played player two.
  bool LocalIsPlayerOne() const;

 private:
  void CopyPlayerTwosChoice();

  int streamedPlayerOneHealth_ = 0, streamedPlayerTwoHealth_ = 0;
  std::optional<bool> playerOne_;
};

}  // namespace online
