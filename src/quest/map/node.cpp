/*
 * Runs one stop on the quest map from its draw to its completion. Enabling a node leads to
 * ResetNode, which draws its type, steps and opponent; the token touching its trigger calls Enter,
 * and NextStep then swaps one step for the next. After the last step the node opens its
 * successors, or asks for a new map if it is a boss, and saves. The manager's currentNode ties
 * this together, since battles and screens reach the node through CurrentNode.
 */
#include "quest/map/node.h"

#include "core/sound_cue_relays.h"
#include "leaderboard/quest_scorely_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_label.h"
#include "quest/map/quest_map_guide.h"
#include "quest/map/quest_mode_player.h"
#include "quest/progress/quest_mode_manager.h"

namespace quest {
namespace {

void ShowAtOrigin(platform::GameObject* step) {
  if (!step) return;
  step->localPosition = {0, 0, 0};
  step->SetActive(true);
}

}  // namespace

void Node::Awake() {
  trigger_ = gameObject().GetComponent<platform::Collider2D>();
  // SelectNodeType swaps the steps of a rest node for a single level-up step, so the fight list is
  // kept once, before any draw, to be put back later.
  if (!fightStepsKept_) {
    fightSteps_ = steps;
    fightStepsKept_ = true;
  }
}

// The draw comes 0.1 seconds after each enable; until then the node holds its earlier values.
void Node::OnEnable() { Invoke("ResetNode", 0.1f); }

void Node::Update() {
  // Only a node the token may reach needs its trigger: the one picked or
  // stood on, a lit one, or any while a resume looks for where it stands.
  if (platform::Collider2D* t = trigger_.get()) {
    auto* manager = QuestModeManager::instance.get(engine());
    t->enabled = selectable || (manager && (manager->loadingIn || manager->currentNode.get() == this));
  }
  static constexpr const char* kNames[] = {"selectable", "minor", "major", "rest"};
  const bool values[] = {selectable, minor, major, rest};
  icon_.Push(anim.get(), kNames, values);
}

void Node::ResetNode() {
  auto* manager = QuestModeManager::instance.get(engine());
  auto* token = QuestModePlayer::instance.get(engine());
  if (isFirstNode && manager && token) {
    platform::GameObject* start = manager->StartingPointOfActiveMap();
    // An entry node is opened here only if the token stands exactly on the starting point.
    if (start && token->gameObject().localPosition == start->WorldPosition()) selectable = true;
  }
  completed = false;
  playerWon = false;
  SelectNodeType();
  ActivateIcon(nodeType);
  currentStep = 0;
  // Counted after SelectNodeType, which may have replaced the list.
  numberOfSteps = static_cast<int>(steps.size());
  if (nodeType == kMinor || nodeType == kMajor) {
    CalculateOpponentLevel();
    CalculateEXPToGive();
  }
  if (nodeType == kMajor) {
    // Replaces the difficulty CalculateOpponentLevel copied from the type: major nodes are
    // adaptive, minor ones honest or tricky on an even draw.
    opponentDifficulty = 2;
  } else if (nodeType == kMinor) {
    opponentDifficulty = engine().random().Range(0, 1) == 1 ? 0 : 1;
  }
}

void Node::SelectNodeType() {
  auto* manager = QuestModeManager::instance.get(engine());
  auto& random = engine().random();
  if (!customNode) nodeType = random.RangeExclusive(0, 3);
  // Once two rest nodes have been counted, the type is drawn again from 0 and 1 only. A custom
  // node keeps its type but still counts if it is a rest node.
  if (manager && manager->numberOfLevelNodes >= 2 && !customNode) nodeType = random.RangeExclusive(0, 2);
  if (nodeType == kRest) {
    if (manager) ++manager->numberOfLevelNodes;
    steps.clear();
    steps.push_back(levelUpNode);
  } else {
    steps = fightSteps_;
  }
}

void Node::CalculateOpponentLevel() {
  opponentDifficulty = nodeType;
  auto* manager = QuestModeManager::instance.get(engine());
  const int m = manager ? manager->currentMap : 1;
  // Map 1 adds 1, and later maps add 5 for each map before them: node level 2 on map 3 becomes 2 +
  // 10 = 12, with 11 points to share out.
  const int bonus = m <= 1 ? 1 : 5 * (m - 1);
  opponentLevel = nodeLevel + bonus;
  pointsToDistribute = opponentLevel - 1;
  if (opponentLevel > 1) DistributePoints(opponentLevel - 1);
}

// Each point goes to power or health on an even draw, so the two together grow by exactly
// `points`.
void Node::DistributePoints(int points) {
  for (int i = 0; i < points; ++i) {
    if (engine().random().Range(0, 1) == 1)
      ++opponentPower;
    else
      ++opponentHealth;
  }
}

void Node::CalculateEXPToGive() {
  auto* manager = QuestModeManager::instance.get(engine());
  const int m = manager ? manager->currentMap : 1;
  // Node level 2 on map 3 gives (2 + 3) * 3 = 15 for a minor node and (2 + 6) * 3 = 24 for a major
  // one.
  if (nodeType == kMinor)
    expToGive = (nodeLevel + 3) * m;
  else if (nodeType == kMajor)
    expToGive = (nodeLevel + 6) * m;
  else
    expToGive = 0;
}

void Node::ActivateIcon(int type) {
  minor = type == kMinor;
  major = type == kMajor;
  rest = type != kMinor && type != kMajor;
}

void Node::UpdatePlayerPosition() {
  if (!selectable) return;
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  if (!isFirstNode) {
    // Picking one way on closes the others that lead from the current node.
    if (Node* current = manager->currentNode.get()) {
      for (auto& next : current->nextNodes) {
        if (Node* n = next.get()) n->selectable = false;
      }
    }
  }
  manager->currentNode = this;
  if (auto* token = QuestModePlayer::instance.get(engine())) token->UpdatePosition();
  // The loop above may have closed this node too; it stays open until Enter closes it.
  selectable = true;
}

void Node::OnTriggerEnter2D(platform::Collider2D& other) {
  if (IsToken(other)) Enter();
}

void Node::Enter() {
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  if (auto* token = QuestModePlayer::instance.get(engine())) token->PlaceAt(gameObject().WorldPosition());
  manager->currentNode = this;
  // A resume only finds where the token stands: the successors open, the steps are skipped, and
  // the flag drops so the next entry is a normal one.
  if (manager->loadingIn) {
    for (auto& next : nextNodes) {
      if (Node* n = next.get()) n->selectable = true;
    }
    manager->loadingIn = false;
    return;
  }
  engine().settings().SetInt("SavedNodeComplete", 0);
  manager->savedNodeComplete = false;
  if (auto* guide = QuestMapGuide::instance.get(engine())) guide->NodeEntered();
  if (nodeType == kMinor || nodeType == kMajor) {
    if (auto* holder = manager->mapUIHolder.get()) holder->SetActive(false);
  }
  selectable = false;
  // Entry nodes are pickable only from the starting point: once one is
  // entered, the others of its map close.
  if (isFirstNode && gameObject().parent()) {
    for (Node* sibling : gameObject().parent()->GetComponentsInChildren<Node>(true)) {
      if (sibling != this && sibling->isFirstNode) sibling->selectable = false;
    }
  }
  if (numberOfSteps == 0) {
    NextStep();
    return;
  }
  ShowAtOrigin(steps[0].get());
}

void Node::NextStep() {
  // A repeated call after completion must not save or ask for a new map again.
  if (completed) return;
  // With three steps, the first two calls each show the following step, and the third hides the
  // last one and falls through to completion.
  if (currentStep < numberOfSteps) {
    if (platform::GameObject* step = steps[static_cast<std::size_t>(currentStep)].get()) step->SetActive(false);
    ++currentStep;
    if (currentStep < numberOfSteps) {
      ShowAtOrigin(steps[static_cast<std::size_t>(currentStep)].get());
      return;
    }
  }
  auto* manager = QuestModeManager::instance.get(engine());
  if (bossNode) {
    if (manager) manager->SelectNewMap();
  } else {
    for (auto& next : nextNodes) {
      if (Node* n = next.get()) n->selectable = true;
    }
  }
  completed = true;
  // Written even without a manager; the leaderboard and the save need one.
  engine().settings().SetInt("SavedNodeComplete", 1);
  if (!manager) return;
  manager->savedNodeComplete = true;
  // Sent after every completed node, rest nodes included, with the running total.
  if (auto* scorely = leaderboard::QuestScorelyManager::instance.get(engine())) {
    scorely->SendLeaderboard(manager->questOpponentsDefeated);
  }
  manager->Save();
}

void Node::Bind(platform::Binder<Node>& b) {
  b.Op("ResetNode", &Node::ResetNode)
      .Op("SelectNodeType", &Node::SelectNodeType)
      .Op("CalculateOpponentLevel", &Node::CalculateOpponentLevel)
      .Op("CalculateEXPToGive", &Node::CalculateEXPToGive)
      .Op("UpdatePlayerPosition", &Node::UpdatePlayerPosition)
      .Op("NextStep", &Node::NextStep);
  b.Field("currentStep", &Node::currentStep)
      .Field("numberOfSteps", &Node::numberOfSteps)
      .Field("customNode", &Node::customNode)
      .Field("nodeLevel", &Node::nodeLevel)
      .Field("nodeType", &Node::nodeType)
      .Field("nodeClimate", &Node::nodeClimate)
      .Field("selectable", &Node::selectable)
      .Field("minor", &Node::minor)
      .Field("major", &Node::major)
      .Field("rest", &Node::rest)
      .Field("completed", &Node::completed)
      .Field("opponentDifficulty", &Node::opponentDifficulty)
      .Field("opponentLevel", &Node::opponentLevel)
      .Field("opponentHealth", &Node::opponentHealth)
      .Field("opponentPower", &Node::opponentPower)
      .Field("pointsToDistribute", &Node::pointsToDistribute)
      .Field("expToGive", &Node::expToGive)
      .Field("playerWon", &Node::playerWon)
      .Field("bossNode", &Node::bossNode)
      .Field("isFirstNode", &Node::isFirstNode);
}

// Null without a manager or while it has no current node, so callers need a fallback.
Node* CurrentNode(const platform::Engine& engine) {
  auto* manager = QuestModeManager::instance.get(engine);
  return manager ? manager->currentNode.get() : nullptr;
}

void AdvanceCurrentNode(const platform::Engine& engine) {
  if (Node* node = CurrentNode(engine)) node->NextStep();
}

}  // namespace quest
