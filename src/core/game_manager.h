#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"

namespace core {

// The one game-state record that outlives every scene change: screens hand
// their choices and results to each other through its fields.
class GameManager : public platform::Behaviour<GameManager> {
 public:
  static constexpr const char* kTypeName = "GameManager";

  // The single live record (empty before the first one is created).
  static inline platform::PerEngine<GameManager> _instance;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Bind(platform::Binder<GameManager>& b);

  bool adPlayed = false;
  int numberOfOnlineMatchesPlayed = 0;
  bool easy = false, medium = false, hard = false, chaos = false;
  bool selectedHitori = false, selectedIbara = false, selectedMai = false, selectedNagatomo = false,
       selectedDummy = false;
  bool fifthDanUnlocked = false, tenthDanUnlocked = false, lifeOrDeathUnlocked = false;
  bool ibaraUnlocked = false, maiUnlocked = false, nagatomoUnlocked = false, dummyUnlocked = false;
  bool bossFight = false;
  bool win = false;
  int wins = 0;
  int onlineWinStreak = 0;
  int onlineLifetimeWins = 0;
  int onlineLifetimeLosses = 0;
  std::string nameToDisplay;
  std::string selectedDifficulty;
  bool tutorialCompleted = false;

  // Ends the local run: the four difficulty flags and `bossFight` cleared,
  // `wins` back to 0 (every exit and back path does this).
  void ClearRun();
};

// The run in play is a "SHIKATSU" run: the engine's record has the chaos flag.
bool IsShikatsuRun(const platform::Engine& engine);

// Difficulty codes as stored under "resumeDifficulty" (1-4; 0 = none).
int DifficultyCode(const GameManager& gm);
void SetDifficultyFromCode(GameManager& gm, int code);
// Character codes as stored under "resumeP1Character" (1-5; 0 = none).
int CharacterCode(const GameManager& gm);
void SetCharacterFromCode(GameManager& gm, int code);

}  // namespace core
