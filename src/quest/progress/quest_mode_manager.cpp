/*
 * Keeps the player's progress through the quest and moves it between memory, the stored settings
 * and the map's labels. Awake reads whether a quest is to be resumed; Start then restores the
 * saved map, position and statistics, or draws a random map. Maps are drawn from availableMaps, a
 * shrinking copy of maps, and currentMapNumber indexes that copy, not maps. The active map's
 * starting point reports the map's ID, which is what a resume goes by. Update rewrites the labels
 * when a statistic differs from what they show.
 */
#include "quest/progress/quest_mode_manager.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_label.h"
#include "quest/map/node.h"
#include "quest/map/node_starting_point.h"
#include "quest/map/quest_mode_player.h"
#include "quest/progress/quest_ui.h"

namespace quest {

void QuestModeManager::Awake() {
  instance.Set(*this);
  loadingIn = engine().settings().GetInt("QuestResume") == 1;
}

void QuestModeManager::Start() {
  auto& s = engine().settings();
  availableMaps.assign(maps.begin(), maps.end());
  questOpponentsDefeated = s.GetInt("QuestOpponentsDefeated");
  // StartFresh draws an index from 0 to size - 1, which needs at least one map.
  if (maps.empty()) {
    engine().Log("Quest has no maps: nothing to play");
    loadingIn = false;
    return;
  }
  if (s.GetInt("QuestResume") == 1) {
    const int savedId = s.GetInt("SavedCurrentMapID");
    if (savedId < 0 || savedId >= static_cast<int>(maps.size())) {
      // A save from a game with other maps, or a damaged one: a new quest is
      // better than none. The statistics and every other key stay as stored.
      engine().Log("Saved quest map " + std::to_string(savedId) + " is not one of the " + std::to_string(maps.size()) +
                   " maps: starting a fresh quest");
      loadingIn = false;
      StartFresh();
    } else {
      savedNodeComplete = s.GetInt("SavedNodeComplete") == 1;
      currentMapID = savedId;
      currentMap = s.GetInt("SavedCurrentMap");
      // The pool is a full copy here, so the saved ID serves as the index, provided each map's
      // mapID equals its position in maps. The saved map number would not do: with A, B, C and A
      // finished, B has ID 1 but number 0.
      currentMapNumber = savedId;
      ActivateMap(currentMapNumber);
      LoadPlayerPosition();
      LoadPlayerStats();
      if (!TokenStandsOnAPlace()) ResumeAtStartingPoint();
    }
  } else {
    StartFresh();
  }
  // Covers a token that was not placed, as when the map has no starting point; its target could
  // otherwise still be the default.
  if (auto* token = QuestModePlayer::instance.get(engine())) token->targetPoint = token->gameObject().localPosition;
  UpdateUI();
  if (auto* holder = mapUIHolder.get()) holder->SetActive(true);
}

// Leaves the statistics as they are, so ResumeAtStartingPoint can call this after they were
// loaded. currentMapID is not set here; the starting point does that when its map is enabled.
void QuestModeManager::StartFresh() {
  currentMapNumber = engine().random().RangeExclusive(0, static_cast<int>(availableMaps.size()));
  ActivateMap(currentMapNumber);
  if (platform::GameObject* start = StartingPointOfActiveMap()) {
    if (auto* token = QuestModePlayer::instance.get(engine())) token->PlaceAt(start->WorldPosition());
  }
}

bool QuestModeManager::TokenStandsOnAPlace() const {
  auto* token = QuestModePlayer::instance.get(engine());
  platform::GameObject* map = ActiveMap();
  if (!token || !map) return false;
  auto* mine = token->gameObject().GetComponent<platform::Collider2D>();
  // A token without a collider cannot be tested and counts as off every place, which sends the
  // resume to the starting point.
  if (!mine) return false;
  // The triggers that end a resume: a node's or the starting point's.
  for (platform::Collider2D* c : map->GetComponentsInChildren<platform::Collider2D>(true)) {
    const platform::GameObject& o = c->gameObject();
    if ((o.GetComponent<Node>() || o.GetComponent<NodeStartingPoint>()) && mine->Overlaps(*c)) return true;
  }
  return false;
}

void QuestModeManager::ResumeAtStartingPoint() {
  auto* token = QuestModePlayer::instance.get(engine());
  const platform::Vec3 at = token ? token->gameObject().localPosition : platform::Vec3{};
  platform::GameObject* start = StartingPointOfActiveMap();
  // A damaged or old save: the player keeps the statistics and the map but
  // walks it again from its start, rather than waiting for a node forever.
  engine().Log("Saved quest position (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ") is on no place of map " + std::to_string(currentMapID) +
               (start ? ": resuming at its starting point" : ": starting a fresh quest"));
  loadingIn = false;
  savedNodeComplete = false;
  if (!start) {
    // Must come before StartFresh, which overwrites the index ActiveMap relies on. The map stays
    // in the pool and may be drawn again.
    if (platform::GameObject* map = ActiveMap()) map->SetActive(false);
    StartFresh();
    return;
  }
  if (token) token->PlaceAt(start->WorldPosition());
}

// Turns a map on without turning any other off, so callers that switch maps must deactivate the
// old one first. An index outside the pool is ignored.
void QuestModeManager::ActivateMap(int index) {
  if (index < 0 || index >= static_cast<int>(availableMaps.size())) return;
  if (platform::GameObject* map = availableMaps[static_cast<std::size_t>(index)].get()) map->SetActive(true);
}

platform::GameObject* QuestModeManager::ActiveMap() const {
  if (currentMapNumber < 0 || currentMapNumber >= static_cast<int>(availableMaps.size())) return nullptr;
  return availableMaps[static_cast<std::size_t>(currentMapNumber)].get();
}

platform::GameObject* QuestModeManager::StartingPointOfActiveMap() const {
  platform::GameObject* map = ActiveMap();
  if (!map) return nullptr;
  auto points = map->GetComponentsInChildren<NodeStartingPoint>(true);
  return points.empty() ? nullptr : &points.front()->gameObject();
}

// The map ID is not written here because NodeStartingPoint stores it when its map is enabled.
// Without a token the position keys keep their earlier values.
void QuestModeManager::Save() {
  auto& s = engine().settings();
  s.SetInt("QuestResume", 1);
  SaveMapDetails();
  if (auto* token = QuestModePlayer::instance.get(engine())) WritePlayerPosition(token->gameObject().localPosition);
  SavePlayerStats();
  s.Save();
}

void QuestModeManager::SaveMapDetails() {
  auto& s = engine().settings();
  s.SetInt("SavedCurrentMap", currentMap);
  s.SetInt("SavedCurrentMapNumber", currentMapNumber);
}

void QuestModeManager::WritePlayerPosition(platform::Vec3 p) {
  auto& s = engine().settings();
  s.SetFloat("PlayerPositionX", p.x);
  s.SetFloat("PlayerPositionY", p.y);
  s.SetFloat("PlayerPositionZ", p.z);
}

void QuestModeManager::SavePlayerPosition(platform::Vec3 position) {
  WritePlayerPosition(position);
  engine().settings().Save();
}

void QuestModeManager::SavePlayerStats() {
  auto& s = engine().settings();
  s.SetInt("PlayerLevel", playerLevel);
  s.SetInt("PlayerMaxHealth", playerMaxHealth);
  s.SetInt("PlayerCurrentHealth", playerCurrentHealth);
  s.SetInt("PlayerPow", playerPower);
  s.SetInt("CurrentEXP", currentEXP);
  s.SetInt("EXPNeeded", expNeeded);
}

// The keys must match those of SavePlayerStats. Labels are not refreshed here; Update notices the
// change.
void QuestModeManager::LoadPlayerStats() {
  auto& s = engine().settings();
  playerLevel = s.GetInt("PlayerLevel");
  playerMaxHealth = s.GetInt("PlayerMaxHealth");
  playerCurrentHealth = s.GetInt("PlayerCurrentHealth");
  playerPower = s.GetInt("PlayerPow");
  currentEXP = s.GetInt("CurrentEXP");
  expNeeded = s.GetInt("EXPNeeded");
}

void QuestModeManager::LoadPlayerPosition() {
  auto& s = engine().settings();
  const platform::Vec3 p{s.GetFloat("PlayerPositionX"), s.GetFloat("PlayerPositionY"), s.GetFloat("PlayerPositionZ")};
  if (auto* token = QuestModePlayer::instance.get(engine())) token->PlaceAt(p);
}

// UpdateUI pairs these with its labels by index, so both lists must change together.
std::array<int, QuestModeManager::kStats> QuestModeManager::Statistics() const {
  return {playerLevel, playerCurrentHealth, playerMaxHealth, playerPower, currentEXP, expNeeded};
}

void QuestModeManager::UpdateUI() {
  // The labels in the order of Statistics().
  platform::TextLabel* const labels[kStats] = {playerLevelText.get(), playerHealthText.get(), playerMaxHealthText.get(),
                                               playerPowerText.get(), currentEXPText.get(),   expNeededText.get()};
  shown_ = Statistics();
  shownOnce_ = true;
  for (std::size_t i = 0; i < kStats; ++i) ShowNumber(labels[i], shown_[i]);
}

void QuestModeManager::Update() {
  // The shown values start as zeros, so without shownOnce_ six zero statistics would not be
  // displayed. The flag also covers Start returning early when there are no maps.
  if (!shownOnce_ || Statistics() != shown_) UpdateUI();
}

// Current and maximum health rise together, so the missing amount stays the same: 7 of 10 becomes
// 8 of 11. The experience fields are not touched.
void QuestModeManager::LevelUpHealth() {
  ++playerLevel;
  ++playerCurrentHealth;
  ++playerMaxHealth;
  UpdateUI();
}

void QuestModeManager::LevelUpPower() {
  ++playerLevel;
  ++playerPower;
  UpdateUI();
}

// Takes the finished map out of the pool and draws the next, so no entry repeats until the pool is
// used up. With three maps and number 1 finished, two remain and the draw is 0 or 1. When the last
// one is removed the pool refills, and the map just finished may come up again.
void QuestModeManager::SelectNewMap() {
  numberOfLevelNodes = 0;
  ++currentMap;
  if (currentMapNumber >= 0 && currentMapNumber < static_cast<int>(availableMaps.size())) {
    if (platform::GameObject* done = availableMaps[static_cast<std::size_t>(currentMapNumber)].get()) {
      done->SetActive(false);
    }
    // Later entries shift down, so currentMapNumber is stale until the draw below; the map had to
    // be switched off before its entry went.
    availableMaps.erase(availableMaps.begin() + currentMapNumber);
  }
  if (availableMaps.empty()) availableMaps.assign(maps.begin(), maps.end());
  currentMapNumber = engine().random().RangeExclusive(0, static_cast<int>(availableMaps.size()));
  ActivateMap(currentMapNumber);
  if (platform::GameObject* start = StartingPointOfActiveMap()) {
    // Placed outright, so the token does not glide across from the old map.
    if (auto* token = QuestModePlayer::instance.get(engine())) token->PlaceAt(start->WorldPosition());
  }
}

void QuestModeManager::Bind(platform::Binder<QuestModeManager>& b) {
  b.Op("Save", &QuestModeManager::Save)
      .Op("SaveMapDetails", &QuestModeManager::SaveMapDetails)
      .Op("SavePlayerStats", &QuestModeManager::SavePlayerStats)
      .Op("LoadPlayerStats", &QuestModeManager::LoadPlayerStats)
      .Op("LoadPlayerPosition", &QuestModeManager::LoadPlayerPosition)
      .Op("UpdateUI", &QuestModeManager::UpdateUI)
      .Op("LevelUpHealth", &QuestModeManager::LevelUpHealth)
      .Op("LevelUpPower", &QuestModeManager::LevelUpPower)
      .Op("SelectNewMap", &QuestModeManager::SelectNewMap);
  b.Field("loadingIn", &QuestModeManager::loadingIn)
      .Field("savedNodeComplete", &QuestModeManager::savedNodeComplete)
      .Field("playerLevel", &QuestModeManager::playerLevel)
      .Field("playerCurrentHealth", &QuestModeManager::playerCurrentHealth)
      .Field("playerMaxHealth", &QuestModeManager::playerMaxHealth)
      .Field("playerPower", &QuestModeManager::playerPower)
      .Field("currentEXP", &QuestModeManager::currentEXP)
      .Field("expNeeded", &QuestModeManager::expNeeded)
      .Field("currentMapNumber", &QuestModeManager::currentMapNumber)
      .Field("currentMap", &QuestModeManager::currentMap)
      .Field("currentMapID", &QuestModeManager::currentMapID)
      .Field("numberOfLevelNodes", &QuestModeManager::numberOfLevelNodes)
      .Field("questOpponentsDefeated", &QuestModeManager::questOpponentsDefeated);
}

}  // namespace quest
