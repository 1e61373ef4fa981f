#include "driver/bot/dojo_bot.h"

#include "driver/bot/shown_height.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "tutorial/tutorial_dummy.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace driver::bot {
namespace {

using duel::FlagKind;
using duel::Height;

constexpr const char* kCommandParams[3] = {"commandHigh", "commandMid", "commandLow"};

int Index(Height h) { return static_cast<int>(h); }

bool Shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void DojoBot::BeforeFrame(platform::Engine& engine) {
  auto* master = engine.FindFirst<tutorial::TutorialMaster>();
  auto* player = engine.FindFirst<tutorial::TutorialPlayerOne>();
  if (!master || !player || !master->anim || engine.timeScale() == 0 || engine.PendingSceneLoad()) return;
  if (master_.get() != master) {  // a new visit: nothing commanded yet
    master_ = master;
    command_.reset();
  }
  const platform::Animator& says = *master->anim;
  if (says.GetBool("tutorialComplete")) return;
  // A judged round has used up its command; the next one (or the same one
  // again, after a scolding) comes with the next instruction.
  if (says.GetBool("sayGood") || says.GetBool("sayBaka")) command_.reset();
  if (auto c = ShownHeight(master->anim.get(), kCommandParams)) command_ = *c;

  auto choose = [&](FlagKind kind, Height h) {
    if (player->Flag(kind, h)) return;
    const bool attack = kind == FlagKind::kAttackSelected;
    const platform::Ref<platform::GameObject>* toggles[3] = {
        attack ? &player->highAttackToggle : &player->highTauntToggle,
        attack ? &player->midAttackToggle : &player->midTauntToggle,
        attack ? &player->lowAttackToggle : &player->lowTauntToggle};
    platform::GameObject* toggle = toggles[Index(h)]->get();
    auto* button = toggle ? toggle->GetComponent<platform::Button>() : nullptr;
    if (button && button->Press()) ++taps_;
  };

  const bool attacks = Shown(master->attackBar), taunts = Shown(master->tauntBar);
  if (attacks && taunts) {
    // Sparring: any taunt will do; the attack answers the dummy's stance,
    // looked at again every frame because a reading dummy answers late.
    auto* dummy = engine.FindFirst<tutorial::TutorialDummy>();
    if (auto seen = dummy ? ShownHeight(dummy->anim.get(), kTauntParams) : std::nullopt) {
      choose(FlagKind::kAttackSelected, duel::Answer(*seen));
    }
  } else if (command_ && attacks) {
    choose(FlagKind::kAttackSelected, *command_);
  } else if (command_ && taunts) {
    choose(FlagKind::kTaunt, *command_);
  }
}

}  // namespace driver::bot
