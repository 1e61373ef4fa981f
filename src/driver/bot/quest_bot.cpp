/*
 * Plays a quest by looking up objects by name, reading their labels and animator states, and
 * pressing their buttons. Each frame refreshes the name index if the quest manager changed, then
 * handles one screen: a reward, a battle or the map. Battle play relies on memory kept between
 * frames: who won the last exchange, the round's first stance, whether it changed, and any planned
 * mistake.
 */
#include "driver/bot/quest_bot.h"

#include <cmath>
#include <string>
#include <vector>

#include "driver/bot/shown_height.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "quest/battle/quest_battle_controller.h"
#include "quest/battle/quest_battle_opponent.h"
#include "quest/battle/quest_battle_player.h"
#include "quest/battle/quest_battle_timer.h"
#include "quest/map/node.h"
#include "quest/map/node_starting_point.h"
#include "quest/map/quest_mode_player.h"
#include "quest/progress/quest_mode_manager.h"
#include "quest/rewards/node_level_up.h"

namespace driver::bot {
namespace {

using duel::Height;

constexpr const char* kStanceParams[3] = {"idlehigh", "idlemid", "idlelow"};
// Indexed by the numeric value of a Height, so the order must match that enum.
constexpr const char* kAttackToggles[3] = {"highAttackToggle", "midAttackToggle", "lowAttackToggle"};
constexpr Height kHeights[3] = {Height::kHigh, Height::kMid, Height::kLow};

// The attack a counter-attack stance hides: the inverse of its table.
Height CounteredBy(Height stance) {
  // Entry i of the table is the stance that hides attack kHeights[i], so both must keep the same
  // order. A stance absent from the table comes back unchanged.
  for (int i = 0; i < 3; ++i) {
    if (quest::kCounterStance[i] == stance) return kHeights[i];
  }
  return stance;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Walks all objects once per manager and not once per lookup. Objects created later under the same
// manager are not in the index, and with no manager from the start it stays empty.
void QuestBot::Learn(platform::Engine& engine) {
  auto* manager = quest::QuestModeManager::instance.get(engine);
  if (learnedFor_.get() == manager) return;
  byName_.clear();
  engine.ForEachObject([this](platform::GameObject& o) { byName_[o.name()].emplace_back(&o); });
  learnedFor_ = manager;
}

// Several objects may share a name; the first active one in index order is used.
platform::GameObject* QuestBot::Shown(const char* name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (const auto& ref : it->second) {
    if (ref && ref->activeInHierarchy()) return ref.get();
  }
  return nullptr;
}

bool QuestBot::Tap(const char* name) {
  platform::GameObject* o = Shown(name);
  auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
  return button && button->Press();
}

std::string QuestBot::TextOf(const char* name) const {
  platform::GameObject* o = Shown(name);
  auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
  return label ? label->text : std::string();
}

// A hidden or missing label reads as 0, as does text that does not begin with a number.
int QuestBot::NumberOf(const char* name) const {
  const std::string t = TextOf(name);
  return t.empty() ? 0 : std::atoi(t.c_str());
}

bool QuestBot::Chance(float odds) { return std::uniform_real_distribution<float>(0, 1)(rng_) < odds; }

void QuestBot::BeforeFrame(platform::Engine& engine) {
  if (engine.PendingSceneLoad() || engine.timeScale() == 0) return;
  Learn(engine);
  if (Shown("gameOverScreen") || Shown("pauseScreen")) return;
  if (Shown("levelUpScreen")) {
    TakeReward();
    return;
  }
  if (Shown("battle")) {
    PlayBattle(engine);
    return;
  }
  // Reached only outside a battle, so the last exchange of one fight does not colour the first
  // guess of the next.
  struckLast_ = false;
  PickNode(engine);
}

void QuestBot::TakeReward() {
  // Low on health: heal; otherwise grow, power while it lags the health.
  const int health = NumberOf("playerHealthText");
  // With a maximum of 100, health 49 heals but 50 does not; then power 16 (96 < 100) grows power
  // and 17 (102) grows health.
  const int maxHealth = NumberOf("playerMaxHealthText");
  const int power = NumberOf("playerPowerText");
  if (health * 2 < maxHealth)
    Tap("healButton");
  else if (power * 6 < maxHealth)
    Tap("plusPowButton");
  else
    Tap("plusHealthButton");
}

void QuestBot::PickNode(platform::Engine& engine) {
  for (const char* step : {"swipeStep", "bossIntro", "postBattle", "newMapBanner", "screenSwipe"}) {
    if (Shown(step)) return;
  }
  auto* manager = quest::QuestModeManager::instance.get(engine);
  auto* token = quest::QuestModePlayer::instance.get(engine);
  if (!manager || !token || manager->loadingIn) return;
  const platform::Vec3 p = token->gameObject().localPosition, t = token->targetPoint;
  if (std::fabs(p.x - t.x) > 0.5f || std::fabs(p.y - t.y) > 0.5f) return;  // still walking
  platform::GameObject* map = manager->ActiveMap();
  if (!map || !map->activeInHierarchy()) return;
  // What the icons show: the kind and the glow; a careful player rests when
  // hurt, takes the big fights when strong and avoids them when weak.
  const int health = NumberOf("playerHealthText");
  // The floor of 1 prevents a division by zero when the label cannot be read.
  const int maxHealth = std::max(1, NumberOf("playerMaxHealthText"));
  const float shape = static_cast<float>(health) / static_cast<float>(maxHealth);
  quest::Node* best = nullptr;
  float bestScore = -1e9f;
  // Only glowing nodes compete. At 65% health a rest (3) beats a major fight (2.5); at 80% the
  // major fight wins and rest drops to 0.5; at 50% the order is rest, minor, major. Ties keep the
  // first node found, and a glowing node of another kind scores 0, so it is taken only when
  // nothing better glows.
  for (quest::Node* n : map->GetComponentsInChildren<quest::Node>(false)) {
    platform::Animator* icon = n->anim.get();
    if (!icon) continue;
    const std::string state = icon->CurrentStateName();
    if (state.find("Glow") == std::string::npos) continue;
    float score = 0;
    if (StartsWith(state, "Rest")) score = shape < 0.7f ? 3 : 0.5f;
    if (StartsWith(state, "Minor")) score = 2;
    if (StartsWith(state, "Major")) score = shape > 0.6f ? 2.5f : 1;
    if (score > bestScore) {
      bestScore = score;
      best = n;
    }
  }
  if (!best) return;
  if (auto* button = best->gameObject().GetComponent<platform::Button>()) button->Press();
}

void QuestBot::PlayBattle(platform::Engine& engine) {
  auto* battle = quest::QuestBattleController::instance.get(engine);
  auto* player = battle ? battle->player.get() : nullptr;
  auto* opponent = battle ? battle->opponent.get() : nullptr;
  auto* clock = battle ? battle->timer.get() : nullptr;
  if (!player || !opponent || !clock) return;

  // The critical-hit window: one press, after a moment to react.
  const bool critShown = Shown("critButton");
  // Whether to miss is drawn once, on the frame the button appears; drawing every frame would make
  // a miss far less likely to last.
  if (critShown && !critShown_) critDone_ = Chance(missedCritOdds);
  critShown_ = critShown;
  if (critShown && !critDone_) {
    // A press that does not register leaves the flag clear, so the next frame tries again.
    if (Tap("critButton")) critDone_ = true;
  }

  if (platform::Animator* a = player->anim.get()) {
    const std::string& state = a->CurrentStateName();
    // Other animation states leave the flag alone, which carries the last result into the next
    // round.
    if (StartsWith(state, "Strike")) struckLast_ = true;
    if (StartsWith(state, "Hit") || StartsWith(state, "Clash")) struckLast_ = false;
  }
  if (clock->timer00) {
    inLeadIn_ = true;
    return;
  }
  if (clock->roundResultsTriggered) return;
  const auto stance = ShownHeight(opponent->anim.get(), kStanceParams);
  if (!stance) return;
  // Runs once per round, on the first frame after the lead-in with a readable stance; until then
  // the flag stays set.
  if (inLeadIn_) {
    inLeadIn_ = false;
    firstStance_ = stance;
    changeSeen_ = false;
    slip_.reset();
    // The slip is one of three heights at random, so it can still match the right strike: odds of
    // 0.3 spoil about 0.2 of rounds.
    if (Chance(misreadOdds)) slip_ = kHeights[std::uniform_int_distribution<int>(0, 2)(rng_)];
  }
  // Stays set for the round even if the first stance returns.
  if (stance != firstStance_) changeSeen_ = true;

  const std::string style = TextOf("opponentStyleText");
  const Height s = *stance;
  Height strike;
  if (style == quest::StyleName(0)) {
    strike = duel::Answer(s);  // it strikes where it stands
  } else if (style == quest::StyleName(1)) {
    strike = s;  // its stance is one past its attack, which the stance's height beats
  } else if (changeSeen_) {
    strike = duel::Answer(s);  // a change of mind ends honest
  } else if (struckLast_) {
    // If the shown stance is entry 2 of the counter table, the hidden attack is low and the strike
    // is the answer to low.
    strike = duel::Answer(CounteredBy(s));  // struck, it counters
  } else {
    strike = s;  // honest or tricky unknown: this draws one and beats the other
  }
  if (slip_) strike = *slip_;
  // The strike is worked out anew each frame, so a changed stance moves the selection; a height
  // already selected is not tapped again.
  if (!player->Attacking(strike)) Tap(kAttackToggles[static_cast<int>(strike)]);
}

}  // namespace driver::bot
