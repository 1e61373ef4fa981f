#pragma once

#include <array>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace quest {

class Node;
class QuestModePlayer;

// The keeper of the player's quest progress: the six statistics, the maps and
// which one is active, the node the token stands on and the opponents beaten
// in this run. It saves at every completed node and resumes from the last one.
class QuestModeManager : public platform::Behaviour<QuestModeManager> {
 public:
  static constexpr const char* kTypeName = "QuestModeManager";

  static inline platform::PerEngine<QuestModeManager> instance;

  void Awake() override;
  void Start() override;
  // Keeps the stat panel a view of the statistics (see UpdateUI).
  void Update() override;

  // Every key of a completed node, then one flush: a crash never pairs a new
  // position with old statistics.
  void Save();
  void SaveMapDetails();
  // Writes the position and flushes (on its own; Save flushes once at its end).
  void SavePlayerPosition(platform::Vec3 position);
  void SavePlayerStats();
  void LoadPlayerStats();
  void LoadPlayerPosition();
  // The one place that writes the map's six stat labels, from the six
  // statistics. The every-frame step calls it whenever a statistic differs
  // from what the labels show, whoever changed it (a blow in battle, a
  // reward, a rest), so the panel never shows a stale value.
  void UpdateUI();
  void LevelUpHealth();
  void LevelUpPower();
  void SelectNewMap();

  // The active map's starting point, if the map has one.
  platform::GameObject* StartingPointOfActiveMap() const;
  platform::GameObject* ActiveMap() const;

  static void Bind(platform::Binder<QuestModeManager>& b);

  bool loadingIn = true;
  bool savedNodeComplete = false;
  int playerLevel = 1;
  int playerCurrentHealth = 10;
  int playerMaxHealth = 10;
  int playerPower = 2;
  int currentEXP = 0;
  int expNeeded = 4;
  platform::Ref<platform::TextLabel> playerLevelText, playerHealthText, playerMaxHealthText, playerPowerText,
      currentEXPText, expNeededText;
  platform::Ref<Node> currentNode;
  std::vector<platform::Ref<platform::GameObject>> maps;
  std::vector<platform::Ref<platform::GameObject>> availableMaps;
  int currentMapNumber = 0;
  int currentMap = 1;
  int currentMapID = 0;
  platform::Ref<platform::GameObject> mapUIHolder;
  int numberOfLevelNodes = 0;
  int questOpponentsDefeated = 0;

 private:
  static constexpr std::size_t kStats = 6;
  std::array<int, kStats> Statistics() const;
  // What the labels show; empty until the first UpdateUI.
  std::array<int, kStats> shown_{};
  bool shownOnce_ = false;

  void StartFresh();
  // Whether the token overlaps a node or the starting point of the active map.
  bool TokenStandsOnAPlace() const;
  void ResumeAtStartingPoint();
  void ActivateMap(int index);
  void WritePlayerPosition(platform::Vec3 position);
};

// The exp needed for the level after reaching `level`.
inline int ExpNeededFor(int level) { return 2 * level + 2; }

}  // namespace quest
