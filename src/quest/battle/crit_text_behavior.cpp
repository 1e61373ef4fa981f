/*
 * Lifts a label from its home position every frame and deactivates it once its timer passes the
 * limit; enabling it restores the home position and a zero timer.
 */
#include "quest/battle/crit_text_behavior.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace quest {

void Replay(platform::GameObject* popUp) {
  if (!popUp) return;
  popUp->SetActive(false);
  popUp->SetActive(true);
}

// A repeated call must not take a position the label has already risen to as home.
void CritTextBehavior::Awake() {
  if (homeKept_) return;
  homePosition = gameObject().localPosition;
  homeKept_ = true;
}

void CritTextBehavior::OnEnable() {
  gameObject().localPosition = homePosition;
  resetTimer = 0;
}

void CritTextBehavior::Update() {
  const float dt = engine().deltaTime();
  resetTimer += dt;
  // Up the screen: y grows downward.
  gameObject().localPosition.y -= moveSpeed * dt;
  if (resetTimer > resetTime) gameObject().SetActive(false);
}

void CritTextBehavior::Bind(platform::Binder<CritTextBehavior>& b) {
  b.Field("resetTimer", &CritTextBehavior::resetTimer)
      .Field("resetTime", &CritTextBehavior::resetTime)
      .Field("moveSpeed", &CritTextBehavior::moveSpeed);
}

}  // namespace quest
