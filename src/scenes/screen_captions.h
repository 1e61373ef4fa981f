#pragma once

// Captions that let the duel's screens explain themselves. Each reads the
// game's components and writes labels or shows prepared objects; none of them
// changes the game.

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace duel {
class Timer;
class PlayerTwoController;
}  // namespace duel

namespace tutorial {
class TutorialMaster;
}

namespace online {
class Online_Timer;
}

namespace scenes {

// The arena's readouts: the opponent's name and taunt, both chosen heights and
// "CLASH!" or "HIT!" at the strike, and the boss match's introduction.
class ExchangeReadout : public platform::Behaviour<ExchangeReadout> {
 public:
  static constexpr const char* kTypeName = "ExchangeReadout";

  void Update() override;

  platform::Ref<duel::Timer> timer;
  // The opponent's five characters and the names their plate shows.
  std::array<platform::Ref<duel::PlayerTwoController>, 5> opponents;
  std::array<std::string, 5> opponentNames;
  platform::Ref<platform::TextLabel> opponentName, opponentTaunt;
  // Shown over each fighter and between them while the round is resolved.
  platform::Ref<platform::TextLabel> playerHeight, opponentHeight, verdict;
  // Shown during the boss match's first lead-in.
  platform::Ref<platform::GameObject> bossIntro;
  platform::Ref<platform::TextLabel> bossText;

 private:
  bool leadInOver_ = false;
};

// The online match's plates, laid out as the local duel's on the side of
// each fighter: "YOU" over this device's own, the opponent's name over the
// other with the opponent's taunt beneath. In a mirror match the opponent's
// fighter wears the opponent's colours. A part of the match canvas, whose
// round clock says which side this device plays.
class OnlineMatchReadout : public platform::Behaviour<OnlineMatchReadout> {
 public:
  static constexpr const char* kTypeName = "OnlineMatchReadout";

  // Copied with the canvas template: the labels are the copy's own.
  void Awake() override;
  void Update() override;

  platform::Ref<online::Online_Timer> timer;
  // Over player one's side (the left) and player two's (the right).
  std::array<platform::Ref<platform::TextLabel>, 2> plates, taunts;
  platform::Color opponentColour;
};

// The dojo's coach: the master's command as a caption with its control lit,
// the verdict on each judged round and why, and the closing card.
class DojoCoach : public platform::Behaviour<DojoCoach> {
 public:
  static constexpr const char* kTypeName = "DojoCoach";

  void Awake() override;
  void Update() override;

  platform::Ref<tutorial::TutorialMaster> master;
  platform::Ref<platform::TextLabel> command, verdict;
  platform::Ref<platform::GameObject> commandStrip;  // behind the command, hidden with it
  // The ring that marks the commanded control; [0] the attack bar's
  // toggles, [1] the taunt bar's, high to low.
  platform::Ref<platform::GameObject> hint;
  std::array<std::array<platform::Ref<platform::GameObject>, 3>, 2> toggles;
  platform::Ref<platform::GameObject> completeCard;

 private:
  // The lesson and both sides' choices on the last frame: the judgement
  // moves the lesson on and the dummy takes the next lesson's stance at once.
  int lesson_ = -1;
  int attack_ = -1, taunt_ = -1, theirs_ = -1;  // heights 0-2, -1 none
  int judgedLesson_ = -1;                       // the lesson whose verdict shows
  bool judged_ = false;
  std::string said_, verdict_;
};

// The results screen's notices name what a completed run unlocked.
class UnlockCaptions : public platform::Behaviour<UnlockCaptions> {
 public:
  static constexpr const char* kTypeName = "UnlockCaptions";

  void Awake() override;
  void Update() override;

  platform::Ref<platform::TextLabel> characterText, difficultyText;
  // "RANK" over the difficulty; "WINS" over a run's "n / 3", "STREAK" over
  // a "SHIKATSU" streak; both empty, like the readouts, with no difficulty.
  platform::Ref<platform::TextLabel> rankCaption, winsCaption;

 private:
  std::array<bool, 6> before_{};  // the unlocks as this screen found them
};

// The results screens' fighters: the player's own character and, where the
// screen knows it, the opponent's, one standing in victory and the other
// fallen, as the match ended.
class ResultFighters : public platform::Behaviour<ResultFighters> {
 public:
  static constexpr const char* kTypeName = "ResultFighters";

  // Reads the opponent's character before the results screen clears it.
  void Awake() override;
  void Start() override;

  platform::Ref<platform::GameObject> player, opponent;
  // Whether the opponent's character is the one the local arena stored.
  bool storedOpponent = false;

 private:
  int opponentCode_ = 0;
};

}  // namespace scenes
