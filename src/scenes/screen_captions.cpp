#include "scenes/screen_captions.h"

#include <cctype>
#include <optional>

#include "core/game_manager.h"
#include "duel/fighter_flags.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "online/online_fighters.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/fighter_clips.h"
#include "scenes/menu_clips.h"
#include "tutorial/tutorial_dummy.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace scenes {
namespace {

using duel::FighterFlags;
using duel::FlagKind;
using duel::Height;

// "HIGH", "MID", "LOW".
std::string Word(Height h) {
  std::string w = duel::WordsOf(h).name;
  for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return w;
}

// Captions are built into kept buffers, which stop growing after the first
// lines: a caption written in a frame takes nothing from the heap.
void Append(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts) out += p;
}
void Compose(std::string& out, std::initializer_list<std::string_view> parts) {
  out.clear();
  Append(out, parts);
}

// Returns the first height in kHeights order whose flag is set, so with two set at once the
// earlier one wins. Empty means that no height of this kind is set.
std::optional<Height> HeightOf(const FighterFlags& f, FlagKind kind) {
  for (Height h : duel::kHeights) {
    if (f.Flag(kind, h)) return h;
  }
  return std::nullopt;
}

bool AnyOf(const FighterFlags& f, std::initializer_list<FlagKind> kinds) {
  for (FlagKind k : kinds) {
    if (HeightOf(f, k)) return true;
  }
  return false;
}

void Write(const platform::Ref<platform::TextLabel>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void ExchangeReadout::Update() {
  duel::Timer* clock = timer.get();
  if (!clock) return;
  const duel::PlayerOneController* player = clock->P1.get();
  const duel::PlayerTwoController* opponent = clock->P2.get();

  // With no matching slot the label keeps its text. The null test matters because an empty slot
  // would otherwise equal a missing opponent and put up its name.
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    if (opponent && opponents[i].get() == opponent) Write(opponentName, opponentNames[i]);
  }
  // The taunt is read while the match is on, not over a fallen or triumphant body.
  const bool over = opponent && AnyOf(*opponent, {FlagKind::kHitDie, FlagKind::kDead, FlagKind::kAttackWon});
  const std::optional<Height> taunt = opponent && !over ? HeightOf(*opponent, FlagKind::kTaunt) : std::nullopt;
  Write(opponentTaunt, taunt ? "TAUNTS " + Word(*taunt) : "");

  // At the strike: what each side swung and how it ended. The outcome flags
  // live from the resolution until the clips clear them.
  std::string mine, theirs, said;
  // Without a clash or hit flag on the player and a selected attack on both sides, the three
  // strings stay empty and the writes below clear the labels. HIGH against LOW with kHit set gives
  // "HIGH", "LOW" and "HIT!"; kDraw makes it "CLASH!" even beside a hit flag.
  if (clock->resultCode01Done && player && opponent) {
    const bool clash = AnyOf(*player, {FlagKind::kDraw});
    const bool hit = AnyOf(*player, {FlagKind::kAttack, FlagKind::kAttackWin, FlagKind::kHit, FlagKind::kHitDie});
    const auto a = HeightOf(*player, FlagKind::kAttackSelected), b = HeightOf(*opponent, FlagKind::kAttackSelected);
    if ((clash || hit) && a && b) {
      mine = Word(*a);
      theirs = Word(*b);
      said = clash ? "CLASH!" : "HIT!";
    }
  }
  Write(playerHeight, mine);
  Write(opponentHeight, theirs);
  Write(verdict, said);

  // The boss is introduced while the first lead-in runs.
  if (!clock->timer00) leadInOver_ = true;
  const auto* gm = core::GameManager::_instance.get(engine());
  // leadInOver_ is set and never cleared, so the introduction cannot come back with a later
  // lead-in.
  const bool boss = gm && gm->bossFight && !leadInOver_;
  if (bossIntro && bossIntro->activeSelf() != boss) bossIntro->SetActive(boss);
  // Reads the name back from the label, so this has to follow the loop that writes it.
  if (boss && opponentName) Write(bossText, "BOSS MATCH: " + opponentName->text);
}

void DojoCoach::Awake() {
  // Room for the longest command and verdict, in the buffers and the labels.
  constexpr std::size_t kLongestLine = 64;
  said_.reserve(kLongestLine);
  verdict_.reserve(kLongestLine);
  for (const auto* label : {&command, &verdict}) {
    if (*label) (*label)->text.reserve(kLongestLine);
  }
}

void OnlineMatchReadout::Awake() {
  platform::GameObject& root = gameObject();
  timer = root.GetComponent<online::Online_Timer>();
  for (auto* label : {&plates[0], &plates[1], &taunts[0], &taunts[1]}) online::AimAtOwnPart(root, *label);
}

void OnlineMatchReadout::Update() {
  const online::Online_Timer* clock = timer.get();
  if (!clock) return;
  const std::size_t mine = clock->LocalIsPlayerOne() ? 0 : 1, theirs = 1 - mine;
  const online::OnlineFighter* fighters[2] = {clock->P1.get(), clock->P2.get()};

  // The opponent's name stands under its hit points already (its own label):
  // its plate stays empty, so that a long name never reaches the banner.
  Write(plates[mine], "YOU");
  Write(plates[theirs], "");
  Write(taunts[mine], "");
  // The taunt is read while the match is on, not over a fallen or triumphant body.
  const online::OnlineFighter* opponent = fighters[theirs];
  const bool over = opponent && AnyOf(*opponent, {FlagKind::kHitDie, FlagKind::kDead, FlagKind::kAttackWon});
  const std::optional<Height> taunt = opponent && !over ? HeightOf(*opponent, FlagKind::kTaunt) : std::nullopt;
  Write(taunts[theirs], taunt ? "TAUNTS " + Word(*taunt) : "");

  platform::Visual* looks[2] = {};
  for (std::size_t i = 0; i < 2; ++i) {
    if (fighters[i]) looks[i] = fighters[i]->gameObject().GetComponent<platform::Visual>();
  }
  if (!looks[0] || !looks[1]) return;
  const bool mirror = looks[0]->look == looks[1]->look;
  looks[mine]->color = platform::Color{};
  looks[theirs]->color = mirror ? opponentColour : platform::Color{};
}

void DojoCoach::Update() {
  tutorial::TutorialMaster* m = master.get();
  if (!m) return;
  const int lesson = m->FirstOpenObjective();  // 1-6, 0 when sparring
  const bool done = m->tutorialComplete;
  // A judgement moves the lesson on at once: while its verdict shows, the
  // command stays the one judged, so the verdict never reads as the next one's.
  const bool judging = m->sayGood != m->sayBaka;
  if (judging && !judged_) judgedLesson_ = lesson_;
  const int shown = judging && judgedLesson_ >= 0 ? judgedLesson_ : lesson;
  if (completeCard && completeCard->activeSelf() != done) completeCard->SetActive(done);

  // The command: lessons 1-3 attack, 4-6 taunt, at the heights high, mid, low.
  // Written into a kept buffer: the caption is set every frame.
  std::string& said = said_;
  said.clear();
  platform::GameObject* wanted = nullptr;
  if (!done && shown == 0) {
    said = "SPAR: STRIKE THE DUMMY";
  } else if (!done) {
    const int bar = shown <= 3 ? 0 : 1;
    const Height h = duel::kHeights[(shown - 1) % 3];
    Compose(said, {bar == 0 ? "ATTACK " : "TAUNT ", Word(h)});
    wanted = toggles[bar][static_cast<std::size_t>(h)].get();
  }
  Write(command, said);
  if (commandStrip && commandStrip->activeSelf() == said.empty()) commandStrip->SetActive(!said.empty());
  if (platform::GameObject* ring = hint.get()) {
    if (wanted && ring->parent() != wanted) {
      ring->SetParent(wanted);
      ring->localPosition = {};
    }
    if (ring->activeSelf() != (wanted != nullptr)) ring->SetActive(wanted != nullptr);
  }

  // The verdict, written once when the master judges, for the lesson judged.
  const tutorial::TutorialPlayerOne* p = m->P1.get();
  const tutorial::TutorialDummy* d = m->P2.get();
  if (!judging) {
    judged_ = false;
    Write(verdict, "");
  } else if (!judged_ && lesson_ >= 0) {
    judged_ = true;
    auto height = [](int h) { return h < 0 ? std::nullopt : std::optional<Height>(duel::kHeights[h]); };
    const auto attack = height(attack_), tauntThen = height(taunt_), theirs = height(theirs_);
    const std::string_view good = m->sayGood ? "GOOD! " : "WRONG! ";
    std::string& line = verdict_;
    Compose(line, {good});
    if (lesson_ >= 1 && lesson_ <= 6) {
      const Height want = duel::kHeights[(lesson_ - 1) % 3];
      const auto chose = lesson_ <= 3 ? attack : tauntThen;
      const std::string_view verb = lesson_ <= 3 ? "ATTACKED " : "TAUNTED ";
      if (m->sayGood && lesson_ <= 3 && theirs)
        Append(line, {Word(want), " BEATS ", Word(*theirs)});
      else if (m->sayGood)
        Append(line, {"YOU ", verb, Word(want)});
      else
        Append(line, {"YOU ", verb, chose ? Word(*chose) : "NOTHING", ", NOT ", Word(want)});
    } else if (attack && theirs) {
      if (m->sayGood)
        Append(line, {Word(*attack), " BEATS ", Word(*theirs)});
      else if (*attack == *theirs)
        Append(line, {"BOTH ", Word(*attack), ": THE BLADES CLASH"});
      else
        Append(line, {"HIS ", Word(*theirs), " BEATS YOUR ", Word(*attack)});
    }
    Write(verdict, line);
  }
  auto index = [](std::optional<Height> h) { return h ? static_cast<int>(*h) : -1; };
  attack_ = p ? index(HeightOf(*p, FlagKind::kAttackSelected)) : -1;
  taunt_ = p ? index(HeightOf(*p, FlagKind::kTaunt)) : -1;
  theirs_ = d ? index(HeightOf(*d, FlagKind::kAttackSelected)) : -1;
  lesson_ = lesson;
}

namespace {
using core::GameManager;
struct Unlock {
  bool GameManager::*flag;
  const char* name;
};
// A row's number is also its slot in before_: characters fill 0-2 and difficulties 3-5, so MAI is
// slot 1 and 10TH DAN slot 4. Another row needs a larger before_ and new loop bounds.
constexpr Unlock kCharacters[] = {{&GameManager::ibaraUnlocked, "IBARA"},
                                  {&GameManager::maiUnlocked, "MAI"},
                                  {&GameManager::nagatomoUnlocked, "NAGATOMO"}};
constexpr Unlock kDifficulties[] = {{&GameManager::fifthDanUnlocked, "5TH DAN"},
                                    {&GameManager::tenthDanUnlocked, "10TH DAN"},
                                    {&GameManager::lifeOrDeathUnlocked, "SHIKATSU"}};
}  // namespace

void ResultFighters::Awake() {
  if (storedOpponent) opponentCode_ = engine().settings().GetInt("resumeP2Character");
}

void ResultFighters::Start() {
  const auto* gm = GameManager::_instance.get(engine());
  const bool won = gm && gm->win;
  auto dress = [](platform::GameObject* o, int code, bool standing) {
    if (!o) return;
    if (code < 1 || code > 5) {
      o->SetActive(false);
      return;
    }
    if (auto* v = o->GetComponent<platform::Visual>())
      v->look = std::string("fighter.") + CharacterName(kAllCharacters[code - 1]);
    if (auto* a = o->GetComponent<platform::Animator>()) a->SetController(PoseClips(standing ? "Victory" : "Fallen"));
  };
  const int own = gm ? core::CharacterCode(*gm) : 0;
  dress(player.get(), own ? own : 1, won);
  dress(opponent.get(), opponentCode_, !won);
}

void UnlockCaptions::Awake() {
  const auto* gm = GameManager::_instance.get(engine());
  if (!gm) return;
  for (std::size_t i = 0; i < 3; ++i) {
    before_[i] = gm->*kCharacters[i].flag;
    before_[3 + i] = gm->*kDifficulties[i].flag;
  }
}

void UnlockCaptions::Update() {
  const auto* gm = GameManager::_instance.get(engine());
  if (!gm) return;
  const bool ranked = core::DifficultyCode(*gm) != 0;
  Write(rankCaption, ranked ? "RANK" : "");
  Write(winsCaption, !ranked ? "" : gm->chaos ? "STREAK" : "WINS");
  // What the run's rewards turned on since this screen was built.
  for (std::size_t i = 0; i < 3; ++i) {
    // The label keeps its text when nothing is new. Two new unlocks of one table share a label and
    // the later row stays: MAI and NAGATOMO together read "NEW FIGHTER: NAGATOMO".
    if (!before_[i] && gm->*kCharacters[i].flag)
      Write(characterText, std::string("NEW FIGHTER: ") + kCharacters[i].name);
    if (!before_[3 + i] && gm->*kDifficulties[i].flag)
      Write(difficultyText, std::string("NEW RANK: ") + kDifficulties[i].name);
  }
}

}  // namespace scenes
