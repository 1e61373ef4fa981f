#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace quest {

class Node;
class QuestBattlePlayer;
class QuestBattleOpponent;
class QuestBattleTimer;

// The referee of a quest battle: starts it clean on every use (music, climate,
// fighters, the opponent's values), compares the attacks when the clock runs
// out, applies damage by power and ends the battle either way.
class QuestBattleController : public platform::Behaviour<QuestBattleController> {
 public:
  static constexpr const char* kTypeName = "QuestBattleController";

  static inline platform::PerEngine<QuestBattleController> instance;

  void Awake() override;
  void OnEnable() override;

  void ChoosePlayer();
  void ChooseOpponent();
  void UpdateUI();
  void RoundResult();
  void EndBattle();
  void LoadMainMenu();
  void PlayerTakesDamage(int damage);
  void OpponentTakesDamage(int damage);
  // Count a health label down one point at a time, never below 0.
  void UpdatePlayerHealthOverTime(int damage, int currentPlayerHealth);
  void UpdateOpponentHealthOverTime(int damage, int currentOpponentHealth);
  void PauseButton();
  void ResumeButton();
  void ExitButton();

  static void Bind(platform::Binder<QuestBattleController>& b);

  std::vector<platform::Ref<platform::GameObject>> playerCharacters, opponentCharacters, climates;
  int opponentLevel = 1, opponentHealth = 1, opponentPower = 1;
  platform::Ref<platform::TextLabel> playerLevelText, playerHealthText, playerPowerText, opponentLevelText,
      opponentHealthText, opponentPowerText;
  // The opponent's style in words, so a player can read the stance by it.
  platform::Ref<platform::TextLabel> opponentStyleText;
  platform::Ref<QuestBattlePlayer> player;
  platform::Ref<QuestBattleOpponent> opponent;
  platform::Ref<QuestBattleTimer> timer;
  platform::Ref<platform::GameObject> gameOverScreen, playerCrit, opponentCrit, pauseScreen;
  // The game-over card's account of the run that ended: the map it reached,
  // the opponents it beat and the level the player had.
  platform::Ref<platform::TextLabel> runMapText, runDefeatedText, runLevelText;

 private:
  static void CountDown(platform::TextLabel* label, int damage, int health);
};

// The style words shown for opponentDifficulty 0-2.
const char* StyleName(int opponentDifficulty);

}  // namespace quest
