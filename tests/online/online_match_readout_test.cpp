// The online match's plates and colours, on each device of one duel.
#include <gtest/gtest.h>

#include <string>

#include "online/online_fighters.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "online_fixture.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/duel_scene_kit.h"

namespace {

using online_testing::OnlineTest;
using online_testing::RelayItems;

class OnlineMatchReadoutTest : public OnlineTest {
 protected:
  // Both fighters here: player one's Hitori, player two's `character` (0 Hitori ... 4 Dummy).
  void Duel(int actor, int character) {
    const char* twos[5] = {"katanaTemplate02", "daggerTemplate02", "longswordTemplate02", "staffTemplate02",
                           "dummyTemplate02"};
    LoadMatch(actor);
    if (actor == 1) {
      auto* relay = Arrive("playerTwoTimerController", 2);
      Stream(*relay, RelayItems(2, 1, character));  // taunting low
      Frames(2);
      NumberCreations();
    } else {
      Arrive("canvas", 1);
      Arrive("katanaTemplate01", 1);
      Arrive(twos[character], 1);
    }
    Frames(2);
  }
  // The label of the canvas copy in play (the template keeps its own).
  std::string Text(const char* name) {
    auto* clock = E().FindFirst<online::Online_Timer>();
    auto* part = E().Find(name, true);
    auto* o = clock && part ? online::OwnPart(clock->gameObject(), part) : nullptr;
    return o ? o->GetComponent<platform::TextLabel>()->text : std::string("missing ") + name;
  }
  template <class Fighter>
  platform::Color ColourOf() {
    auto* f = E().FindFirst<Fighter>();
    return f ? f->gameObject().template GetComponent<platform::Visual>()->color : platform::Color{0, 0, 0, 0};
  }
};

// Each device marks its own fighter "YOU" (the opponent's name stands under
// its hit points, and its plate stays empty so a long name never reaches the
// banner), and writes the opponent's taunt; in a mirror match the
// opponent wears the opponent's colours, and with two characters nobody does.
TEST_F(OnlineMatchReadoutTest, EachDeviceMarksItsOwnFighterAndNamesAndColoursTheOpponent) {
  const platform::Color plain{}, opponent = scenes::duel_kit::kOpponentSide;
  struct Case {
    int actor, character;
    const char *one, *two, *oneTaunt, *twoTaunt;
    platform::Color oneColour, twoColour;
  };
  const Case cases[] = {
      {1, 0, "YOU", "", "", "TAUNTS LOW", plain, opponent},
      {2, 0, "", "YOU", "TAUNTS HIGH", "", opponent, plain},
      {1, 2, "YOU", "", "", "TAUNTS LOW", plain, plain},
      {2, 2, "", "YOU", "TAUNTS HIGH", "", plain, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("actor " + std::to_string(c.actor) + ", player two's character " + std::to_string(c.character));
    Duel(c.actor, c.character);
    auto* one = E().FindFirst<online::Online_PlayerOneController>();
    auto* two = E().FindFirst<online::Online_PlayerTwoController>();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    one->SetTaunt(duel::Height::kHigh);
    Frames(2);
    EXPECT_EQ(Text("playerOnePlate"), c.one);
    EXPECT_EQ(Text("playerTwoPlate"), c.two);
    EXPECT_EQ(Text(c.actor == 1 ? "playerTwoText" : "playerOneText"), c.actor == 1 ? "Ben" : "Aki");
    EXPECT_EQ(Text("playerOneTaunt"), c.oneTaunt);
    EXPECT_EQ(Text("playerTwoTaunt"), c.twoTaunt);
    EXPECT_EQ(ColourOf<online::Online_PlayerOneController>(), c.oneColour);
    EXPECT_EQ(ColourOf<online::Online_PlayerTwoController>(), c.twoColour);
    // A fallen opponent taunts no more.
    (c.actor == 1 ? static_cast<online::OnlineFighter*>(two) : one)->midDead = true;
    Frames(1);
    EXPECT_EQ(Text(c.actor == 1 ? "playerTwoTaunt" : "playerOneTaunt"), "");
    fake.Push(platform::event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
    Load("MainMenu");
  }
}

}  // namespace
