#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/multiplayer_listener.h"

namespace platform {
class GameObject;
}

namespace online {

class Online_PlayerOneController;
class Online_PlayerTwoController;
class Online_PlayerOneTimerController;
class Online_PlayerTwoTimerController;
class Online_Timer;

// The online match's exits: to the results screen once a health reached 0,
// or, when the duel cannot go on, the connection-lost notice and back to
// `mainMenu`. The duel cannot go on when the opponent has left the room for
// good (a player who is only away keeps the slot, and the duel goes on with
// that player's last choice), or when this device lost its own connection
// and could not rejoin the room within `rejoinTime` seconds, or when the
// match has stood for `stallTime` seconds without what its rounds need.
// Player two's device that finds player one gone for good (or cannot get
// back to see) after its own clock felled a fighter records that result
// instead: player one's last stream was lost, and nothing else will come.
class Online_Transition : public platform::Behaviour<Online_Transition>, public platform::MultiplayerListener {
 public:
  static constexpr const char* kTypeName = "Online_Transition";

  Online_Transition() = default;
  Online_Transition(const Online_Transition& other);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void DeactivateObjectes();
  void LoadScene();
  void DeactivateObjectesForMainMenu();
  void LoadMainMenu();
  void GiveUpRejoin();
  void RetryRejoin();
  // After this device recorded the outcome: leave the service, then the
  // exit to the results screen. Player one's device first stays in the room
  // and sends its streams at every tick, since the other device learns the
  // outcome only from them: until the opponent has left (it leaves once it
  // recorded) or for `endGraceTime` seconds.
  void EndMatch();
  void FinishEnding();

  std::weak_ptr<char> ListenerLifetime() const override { return alive_; }
  void OnPlayerLeftRoom(const platform::Player& player) override;
  void OnDisconnected(platform::DisconnectCause cause) override;
  void OnConnectedToMaster() override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(platform::RoomFailure code, const std::string& message) override;

  static void Bind(platform::Binder<Online_Transition>& b);

  float loadTime = 0.5f;
  std::string matchResults;
  std::string mainMenu;
  platform::Ref<Online_Timer> timer;
  platform::Ref<platform::GameObject> screenSwipe;
  platform::Ref<platform::GameObject> connectionLost;
  platform::Ref<Online_PlayerOneController> playerOne;
  platform::Ref<Online_PlayerTwoController> playerTwo;
  platform::Ref<Online_PlayerOneTimerController> playerOneControls;
  platform::Ref<Online_PlayerTwoTimerController> playerTwoControls;
  // How long a device that lost its connection tries to get back into its
  // room; at most the relay's player time-to-live. The relay notices the
  // loss about when the device does and refuses the slot until then, so a
  // refused rejoin is tried again every `rejoinRetryTime` seconds.
  float rejoinTime = 20.0f;
  float rejoinRetryTime = 1.0f;
  bool rejoining = false;
  // How long the match may stand without what its rounds need (the clock,
  // player two's relay, both fighters) before the duel cannot go on either.
  float stallTime = 60.0f;
  float endGraceTime = 4.0f;
  bool ending = false;

 private:
  bool Decided() const;
  void HideMatch();
  void ConnectionLost();
  bool OpponentPresent() const;
  bool RecordOwnResolution(const std::string& why);
  void TakeOwnView();

  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  std::string roomName_;
  bool listening_ = false;
  bool lost_ = false;
  float stalled_ = 0;
  // The clock as this device last had it: a lost connection takes the
  // networked objects with it, and player one's go for good when it leaves.
  struct OwnView {
    bool playerOne = false;
    int playerOneHealth = 1, playerTwoHealth = 1;
    bool matchOver = false;
  };
  std::optional<OwnView> ownView_;
};

}  // namespace online
