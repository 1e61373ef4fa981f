/*
 * Keeps the choices and results that screens share in one record per engine, which survives scene
 * changes. Awake claims the single place, Start loads the online counts and unlocks from the
 * stored settings, and Update turns the difficulty flags into the text to display. The free
 * functions convert the difficulty and character flags to small codes and back; they read or write
 * the flags only and store nothing themselves.
 */
#include "core/game_manager.h"

#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace core {

void GameManager::Awake() {
  // A second record destroys its own object here, so values gathered by the first are not replaced
  // when a scene brings another.
  if (!_instance.Claim(*this)) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
  auto& s = engine().settings();
  // The counts are overwritten by the stored values, unlike the unlocks below.
  onlineWinStreak = s.GetInt("OnlineWinStreak");
  onlineLifetimeWins = s.GetInt("LifetimeWins");
  onlineLifetimeLosses = s.GetInt("LifetimeLosses");
  // Unlocks only ever go from false to true.
  const std::pair<const char*, bool GameManager::*> unlocks[] = {
      {"tutorialCompleted", &GameManager::tutorialCompleted},
      {"dummyUnlocked", &GameManager::dummyUnlocked},
      {"nagatomoUnlocked", &GameManager::nagatomoUnlocked},
      {"maiUnlocked", &GameManager::maiUnlocked},
      {"ibaraUnlocked", &GameManager::ibaraUnlocked},
      {"lifeOrDeathUnlocked", &GameManager::lifeOrDeathUnlocked},
      {"tenthDanUnlocked", &GameManager::tenthDanUnlocked},
      {"fifthDanUnlocked", &GameManager::fifthDanUnlocked},
  };
  for (const auto& [key, field] : unlocks) {
    // Only a stored 1 unlocks. A missing key or another value leaves the field as it was, so an
    // unlock already set in memory is not lost.
    if (s.HasKey(key) && s.GetInt(key) == 1) this->*field = true;
  }
}

void GameManager::Update() {
  // The tests are not exclusive, so the last set flag wins. With no flag set the previous text
  // stays.
  if (easy) selectedDifficulty = "1ST DAN";
  if (medium) selectedDifficulty = "5TH DAN";
  if (hard) selectedDifficulty = "10TH DAN";
  if (chaos) selectedDifficulty = "SHIKATSU";
}

void GameManager::ClearRun() {
  // selectedDifficulty is not cleared: with all four flags off, Update no longer writes it and the
  // last name remains. The character choice is kept too.
  easy = medium = hard = chaos = false;
  bossFight = false;
  wins = 0;
}

bool IsShikatsuRun(const platform::Engine& engine) {
  const auto* gm = GameManager::_instance.get(engine);
  // False as well when the engine has no record yet.
  return gm && gm->chaos;
}

int DifficultyCode(const GameManager& gm) {
  // The first set flag decides, so the code is only a faithful copy while at most one is set.
  if (gm.easy) return 1;
  if (gm.medium) return 2;
  if (gm.hard) return 3;
  if (gm.chaos) return 4;
  return 0;
}

void SetDifficultyFromCode(GameManager& gm, int code) {
  // Every flag is assigned, so the old choice goes away: code 3 leaves only hard set, and 0 or an
  // unknown code clears all four.
  gm.easy = code == 1;
  gm.medium = code == 2;
  gm.hard = code == 3;
  gm.chaos = code == 4;
}

int CharacterCode(const GameManager& gm) {
  // Works as DifficultyCode does: the first set flag gives the code, and 0 means no character is
  // chosen.
  if (gm.selectedHitori) return 1;
  if (gm.selectedIbara) return 2;
  if (gm.selectedMai) return 3;
  if (gm.selectedNagatomo) return 4;
  if (gm.selectedDummy) return 5;
  return 0;
}

void SetCharacterFromCode(GameManager& gm, int code) {
  // Must use the same numbers as CharacterCode, or a stored choice comes back as another
  // character: code 2 sets selectedIbara there and here.
  gm.selectedHitori = code == 1;
  gm.selectedIbara = code == 2;
  gm.selectedMai = code == 3;
  gm.selectedNagatomo = code == 4;
  gm.selectedDummy = code == 5;
}

void GameManager::Bind(platform::Binder<GameManager>& b) {
  // The strings are separate from the member names, so renaming a member does not change the name
  // it is bound under.
  b.Field("adPlayed", &GameManager::adPlayed)
      .Field("numberOfOnlineMatchesPlayed", &GameManager::numberOfOnlineMatchesPlayed)
      .Field("easy", &GameManager::easy)
      .Field("medium", &GameManager::medium)
      .Field("hard", &GameManager::hard)
      .Field("chaos", &GameManager::chaos)
      .Field("selectedHitori", &GameManager::selectedHitori)
      .Field("selectedIbara", &GameManager::selectedIbara)
      .Field("selectedMai", &GameManager::selectedMai)
      .Field("selectedNagatomo", &GameManager::selectedNagatomo)
      .Field("selectedDummy", &GameManager::selectedDummy)
      .Field("fifthDanUnlocked", &GameManager::fifthDanUnlocked)
      .Field("tenthDanUnlocked", &GameManager::tenthDanUnlocked)
      .Field("lifeOrDeathUnlocked", &GameManager::lifeOrDeathUnlocked)
      .Field("ibaraUnlocked", &GameManager::ibaraUnlocked)
      .Field("maiUnlocked", &GameManager::maiUnlocked)
      .Field("nagatomoUnlocked", &GameManager::nagatomoUnlocked)
      .Field("dummyUnlocked", &GameManager::dummyUnlocked)
      .Field("bossFight", &GameManager::bossFight)
      .Field("win", &GameManager::win)
      .Field("wins", &GameManager::wins)
      .Field("onlineWinStreak", &GameManager::onlineWinStreak)
      .Field("onlineLifetimeWins", &GameManager::onlineLifetimeWins)
      .Field("onlineLifetimeLosses", &GameManager::onlineLifetimeLosses)
      .Field("nameToDisplay", &GameManager::nameToDisplay)
      .Field("selectedDifficulty", &GameManager::selectedDifficulty)
      .Field("tutorialCompleted", &GameManager::tutorialCompleted);
}

}  // namespace core
