/*
 * Plays the lobby scene against a fake multiplayer service and a fake backend. A test calls the
 * lobby or presses a button, reads the requests the fake recorded, pushes the service's answer as
 * an event and runs a frame so that the lobby handles it; then it checks the panels and texts
 * shown. Connecting takes two answers in order, ConnectedToMaster and then JoinedLobby. Tests that
 * loop over cases keep one engine and one pair of fakes, so each round ends its connection before
 * the next loads the scene again.
 */
#include "online/online_launcher.h"

#include <gtest/gtest.h>

#include "online/room_button.h"
#include "online_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace {

using online_testing::OnlineTest;
namespace event = platform::event;
namespace request = platform::request;
using platform::RoomInfo;

class OnlineLauncherTest : public OnlineTest {
 protected:
  // Looked up at each call, so that no test keeps a reference to the lobby of a scene loaded
  // earlier. The lobby scene must be loaded first, as the result is not checked for null.
  online::Online_Launcher& Lobby() { return *online::Online_Launcher::instance.get(E()); }
  std::string Loading() { return Lobby().loadingText->text; }
  // The lobby scene, connected and in the service's lobby.
  void EnterLobby() {
    PlaceManagers();
    Load("ConnectMenu");
    // The lobby asks for its connection during this frame, so the answers below come after the
    // request.
    Frames(1);
    fake.Push(event::ConnectedToMaster{});
    Frames(1);
    fake.Push(event::JoinedLobby{});
    Frames(1);
  }
  // The room names the player can see, in the order of the lobby's list; empty slots and hidden
  // buttons are passed over.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (auto& b : Lobby().allRoomButtons) {
      if (b && b->gameObject().activeInHierarchy()) names.push_back(b->buttonText->text);
    }
    return names;
  }
};

TEST_F(OnlineLauncherTest, ConnectsJoinsTheLobbyAndShowsTheMenuWithTheSelectedWeapon) {
  PlaceManagers();
  // Set before the scene loads, because the menu shows the weapon of the character selected by
  // then: code 3 gives the longsword and not the katana.
  core::SetCharacterFromCode(GM(), 3);
  Load("ConnectMenu");
  Frames(1);
  EXPECT_EQ(fake.Count<request::Connect>(), 1u);
  EXPECT_TRUE(Shown("loadingScreen"));
  EXPECT_EQ(Loading(), "CONNECTING TO NETWORK...");
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  EXPECT_EQ(Loading(), "JOINING LOBBY...");
  EXPECT_TRUE(fake.AutomaticallySyncScene());
  fake.Push(event::JoinedLobby{});
  Frames(1);
  EXPECT_FALSE(Shown("loadingScreen"));
  EXPECT_TRUE(Shown("menuButtons"));
  EXPECT_TRUE(Shown("longsword"));
  EXPECT_FALSE(Shown("katana"));
}

// Back from a match whose disconnect is still under way, the lobby connects
// once it has ended instead of waiting on "CONNECTING TO NETWORK..." forever.
TEST_F(OnlineLauncherTest, ConnectsOnceTheMatchsDisconnectHasEnded) {
  PlaceManagers();
  EnterRoom(1);
  // The request is made but its Disconnected event is held back, which leaves the old connection
  // still ending while the lobby loads.
  fake.Disconnect();
  Load("ConnectMenu");
  Frames(1);
  // EnterRoom cleared its own Connect from the record, so a count of 0 means that the lobby itself
  // has not asked yet.
  EXPECT_EQ(fake.Count<request::Connect>(), 0u);
  fake.Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
  Frames(1);
  EXPECT_EQ(fake.Count<request::Connect>(), 1u);
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  EXPECT_EQ(Loading(), "JOINING LOBBY...");
}

// Calls each operation by its name, as a lookup in the lobby's type, and expects exactly one
// request from it.
TEST_F(OnlineLauncherTest, TheWaysToAnOpponent) {
  struct Case {
    const char* op;
    const char* loading;  // empty: the menu stays
  };
  const Case cases[] = {{"QuickMatch", "FINDING OPPONENT..."},
                        {"CreateRoom", "FINDING OPPONENT..."},
                        {"QuickJoin", "Creating Room"},
                        {"FindOrCreateRoom", ""}};
  std::vector<platform::MultiplayerRequest> sent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    EnterLobby();
    fake.ClearRequests();
    Lobby().Type().FindOperation(c.op)->operator()(Lobby());
    EXPECT_EQ(fake.requests().size(), 1u);
    // Kept over the rounds, so that the request at an index belongs to the case at the same index.
    sent.insert(sent.end(), fake.requests().begin(), fake.requests().end());
    if (*c.loading) {
      EXPECT_TRUE(Shown("loadingScreen"));
      EXPECT_EQ(Loading(), c.loading);
    } else {
      EXPECT_TRUE(Shown("menuButtons"));
    }
    // The next round connects from the start, so this connection has to be asked to end and then
    // reported as ended.
    fake.Disconnect();
    fake.Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
  }
  // An assertion and not an expectation, because the lines below index the four requests.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<request::JoinRandomRoom>(sent[0]));
  const auto& create = std::get<request::CreateRoom>(sent[1]);
  EXPECT_FALSE(create.name.has_value());
  EXPECT_EQ(create.options.maxPlayers, 2);
  // QuickJoin creates a room named "Test" and does not look for one, which is why its loading text
  // speaks of creating.
  EXPECT_EQ(std::get<request::CreateRoom>(sent[2]).name, "Test");
  EXPECT_EQ(std::get<request::JoinRandomOrCreate>(sent[3]).options.roomOptions, std::nullopt);
}

// The random joins go by the player's rating on the backend's board: none
// (the service counts the player as unrated) before it is known, while the
// player has none and when the board could not be read.
TEST_F(OnlineLauncherTest, RandomJoinsGoByTheRatingTheBackendHolds) {
  struct Case {
    const char* what;
    std::optional<platform::LeaderboardResult> reply;
    std::optional<int> rating;
  };
  // A row holds the position, the name, the account and the rating. The player is "acc": a rating
  // of 0 counts as none, a board without that account gives none, and in the last case 1720 is
  // taken from the second row and not 1600 from the first.
  const Case cases[] = {
      {"failed", std::nullopt, std::nullopt},
      {"not rated yet", platform::LeaderboardResult{{{0, "Ben", "acc", 0}}}, std::nullopt},
      {"only another player's", platform::LeaderboardResult{{{0, "Aki", "other", 1600}}}, std::nullopt},
      {"rated", platform::LeaderboardResult{{{3, "Aki", "other", 1600}, {4, "Ben", "acc", 1720}}}, 1720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterLobby();
    AnswerRatingBoard(c.reply);
    fake.ClearRequests();
    Lobby().QuickMatch();
    ASSERT_EQ(fake.Count<request::JoinRandomRoom>(), 1u);
    EXPECT_EQ(fake.Requests<request::JoinRandomRoom>()[0].rating, c.rating);
    // Joining and leaving a room brings the lobby back on the same connection, so the second kind
    // of join is tested with the rating from the same single answer. One player of two does not
    // fill the room, so no match starts.
    fake.Push(event::JoinedRoom{{"r", 2, true, true, 1, {{1, "Ben", false}}, ""}, 1, true});
    Frames(1);
    fake.LeaveRoom(false);
    fake.Push(event::LeftRoom{});
    Frames(1);
    fake.ClearRequests();
    Lobby().FindOrCreateRoom();
    ASSERT_EQ(fake.Count<request::JoinRandomOrCreate>(), 1u);
    EXPECT_EQ(fake.Requests<request::JoinRandomOrCreate>()[0].rating, c.rating);
    fake.Disconnect();
    fake.Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
  }
}

TEST_F(OnlineLauncherTest, AFailedQuickMatchCreatesATwoPlayerRoom) {
  EnterLobby();
  Lobby().QuickMatch();
  // While the service looks there is nothing to go back from.
  EXPECT_TRUE(Shown("loadingScreen"));
  // The back button comes with the room of the player's own, once the search has failed.
  EXPECT_FALSE(Shown("loadingScreenBackButton"));
  fake.Push(event::RoomRequestFailed{event::RequestKind::kJoinRandom, platform::RoomFailure::kNoMatch, "none"});
  Frames(1);
  ASSERT_EQ(fake.Count<request::CreateRoom>(), 1u);
  EXPECT_EQ(fake.Requests<request::CreateRoom>()[0].options.maxPlayers, 2);
  EXPECT_TRUE(Shown("loadingScreenBackButton"));
}

TEST_F(OnlineLauncherTest, TheBrowserListsOpenRoomsWithSpaceAndJoinsTheChosenOne) {
  EnterLobby();
  Lobby().OpenRoomBrowser();
  // The true marks a full list, the false further down an update. Of the three rooms, "full" has 2
  // of 2 players and is left out.
  fake.Push(event::RoomList{{{"a", 1, 2}, {"full", 2, 2}, {"b", 1, 2}}, true});
  Frames(1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(Shown("theRoomButton"));
  // An update brings only what changed.
  RoomInfo gone{"a", 0, 2};
  // Removal is told by this flag, and the room's button has to go while "b", which the update does
  // not mention, stays.
  gone.removedFromList = true;
  fake.Push(event::RoomList{{gone, {"c", 1, 2}}, false});
  Frames(1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "c"}));
  // After the update the list is "b", "c", so index 1 is the room that came last; the request
  // below shows that the button carries its own room's name.
  ASSERT_TRUE(Lobby().allRoomButtons[1]->gameObject().GetComponent<platform::Button>()->Press());
  ASSERT_EQ(fake.Count<request::JoinRoom>(), 1u);
  EXPECT_EQ(fake.Requests<request::JoinRoom>()[0].name, "c");
  EXPECT_EQ(Loading(), "FINDING OPPONENT...");
}

TEST_F(OnlineLauncherTest, ACreateFailureShowsTheServicesMessage) {
  EnterLobby();
  Lobby().CreateRoom();
  fake.Push(event::RoomRequestFailed{event::RequestKind::kCreate, platform::RoomFailure::kNameTaken, "taken"});
  Frames(1);
  EXPECT_TRUE(Shown("errorScreen"));
  // The lobby puts its own words in front and passes the service's message on unchanged.
  EXPECT_EQ(Lobby().errorText->text, "Failed to Create Room: taken");
  Lobby().CloseErrorScreen();
  EXPECT_TRUE(Shown("menuButtons"));
}

// A connection the service turns down or loses reaches the error panel in
// words, with TRY AGAIN instead of OK: that signs in anew and connects again.
TEST_F(OnlineLauncherTest, ARefusedOrLostConnectionSaysWhyAndOffersToTryAgain) {
  using platform::DisconnectCause;
  // One way to lose the connection and a part of the text it must lead to; the panel may say more
  // around it.
  struct Case {
    DisconnectCause cause;
    bool inLobby;  // lost from the lobby's menu, not while connecting
    const char* words;
  };
  const Case cases[] = {
      {DisconnectCause::kNotAuthenticated, false, "YOUR SIGN-IN WAS NOT ACCEPTED"},
      {DisconnectCause::kBackendUnavailable, false, "ONLINE SIGN-IN IS NOT ANSWERING"},
      {DisconnectCause::kConnectFailed, false, "COULD NOT REACH THE GAME SERVER"},
      {DisconnectCause::kVersionMismatch, false, "PLEASE UPDATE THE GAME"},
      {DisconnectCause::kRefused, false, "TURNED THIS DEVICE AWAY"},
      {DisconnectCause::kServerFull, false, "THE GAME SERVER IS FULL"},
      {DisconnectCause::kTimeout, true, "LOST THE CONNECTION TO THE GAME SERVER"},
      {DisconnectCause::kServerClosed, true, "LOST THE CONNECTION TO THE GAME SERVER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::DisconnectCauseName(c.cause));
    if (c.inLobby) {
      EnterLobby();
    } else {
      PlaceManagers();
      Load("ConnectMenu");
      Frames(1);
    }
    // Holds for both ways in, and in later rounds only because the end of the loop clears the
    // record.
    ASSERT_EQ(fake.Count<request::Connect>(), 1u);
    fake.Disconnect();
    fake.Push(event::Disconnected{c.cause});
    Frames(1);
    EXPECT_TRUE(Shown("errorScreen"));
    EXPECT_FALSE(Shown("loadingScreen"));
    EXPECT_FALSE(Shown("menuButtons"));
    EXPECT_NE(Lobby().errorText->text.find(c.words), std::string::npos) << Lobby().errorText->text;
    EXPECT_TRUE(Shown("retryButton"));
    EXPECT_FALSE(Shown("closeErrorButton"));

    // The backend's calls are not cleared between rounds, so the new sign-in is counted against
    // the number before the press.
    const std::size_t logins = backend.calls().size();
    fake.ClearRequests();
    ASSERT_TRUE(E().Find("retryButton", true)->GetComponent<platform::Button>()->Press());
    EXPECT_EQ(fake.Count<request::Connect>(), 1u);
    EXPECT_EQ(backend.calls().size(), logins + 1);
    EXPECT_EQ(backend.calls().back().kind, platform::FakeBackendService::Kind::kLogin);
    EXPECT_TRUE(Shown("loadingScreen"));
    EXPECT_EQ(Loading(), "CONNECTING TO NETWORK...");
    EXPECT_FALSE(Shown("errorScreen"));
    // Goes on to the menu, to show that the retry leads to a working lobby and not just to another
    // loading screen.
    fake.Push(event::ConnectedToMaster{});
    Frames(1);
    fake.Push(event::JoinedLobby{});
    Frames(1);
    EXPECT_TRUE(Shown("menuButtons"));
    fake.Disconnect();
    fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
    Frames(1);
    // Drops this round's requests, or the next round would count two Connects.
    fake.ClearRequests();
  }
}

// A connection that never comes to anything is given up after the lobby's
// wait, and said so; a room failure keeps its OK.
TEST_F(OnlineLauncherTest, NoConnectWaitsForEver) {
  PlaceManagers();
  Load("ConnectMenu");
  Frames(1);
  const float wait = Lobby().connectWaitSeconds;
  EXPECT_GT(wait, 5.0f);
  fake.Push(event::ConnectedToMaster{});  // and then no lobby
  // Counted at 60 frames a second. If the wait were 10 seconds, this would stop after 590 frames
  // with the lobby still waiting, and the 20 frames below would carry it past 600.
  Frames(static_cast<int>(wait * 60) - 10);
  EXPECT_EQ(Loading(), "JOINING LOBBY...");
  EXPECT_FALSE(Shown("errorScreen"));
  Frames(20);
  EXPECT_TRUE(Shown("errorScreen"));
  EXPECT_NE(Lobby().errorText->text.find("COULD NOT REACH THE GAME SERVER"), std::string::npos);
  EXPECT_EQ(fake.Count<request::Disconnect>(), 1u) << "the half-made connection is let go";
  // Its end is this device's own doing: the panel stays as it is.
  fake.Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
  Frames(1);
  EXPECT_TRUE(Shown("errorScreen"));
  EXPECT_TRUE(Shown("retryButton"));

  ASSERT_TRUE(E().Find("retryButton", true)->GetComponent<platform::Button>()->Press());
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  fake.Push(event::JoinedLobby{});
  // A full second longer than the wait: a timer still running after JoinedLobby would have raised
  // the error panel by now.
  Frames(static_cast<int>(wait * 60) + 60);
  EXPECT_TRUE(Shown("menuButtons")) << "in the lobby, the wait is over";
  Lobby().CreateRoom();
  fake.Push(event::RoomRequestFailed{event::RequestKind::kCreate, platform::RoomFailure::kNameTaken, "taken"});
  Frames(1);
  // The same panel offered a retry earlier in this test, so the buttons must be switched back for
  // a room failure.
  EXPECT_TRUE(Shown("closeErrorButton"));
  EXPECT_FALSE(Shown("retryButton"));
}

// Only the master starts the match, and only when the room is full; it
// closes and hides the room first, so that nobody new lands in the match.
TEST_F(OnlineLauncherTest, TheMasterStartsTheMatchWhenTheRoomFills) {
  // The room's master is actor 1 and another player enters in each case. The first fills a room of
  // two as master, the second sees the entry as actor 2, and the third has 2 players of 3.
  struct Case {
    int localActor;
    int maxPlayers;
    bool starts;
  };
  for (const Case c : {Case{1, 2, true}, Case{2, 2, false}, Case{1, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.localActor << " " << c.maxPlayers);
    EnterLobby();
    Lobby().CreateRoom();
    platform::Room room = online_testing::DuelRoom();
    room.maxPlayers = c.maxPlayers;
    // Takes Ben out and leaves the master alone, so that the entry below is what fills a room of
    // two.
    room.players.pop_back();
    if (c.localActor == 2) room.players.push_back({2, "me", false});
    fake.Push(event::JoinedRoom{room, c.localActor, c.localActor == 1});
    Frames(1);
    fake.ClearRequests();
    fake.Push(event::PlayerEntered{{3, "other", false}});
    Frames(1);
    EXPECT_EQ(fake.Count<request::LoadScene>(), c.starts ? 1u : 0u);
    EXPECT_EQ(fake.Count<request::SetRoomFlags>(), c.starts ? 1u : 0u);
    if (c.starts) {
      // Exactly two requests, with the flags first: the order is checked by index below.
      ASSERT_EQ(fake.requests().size(), 2u);
      const auto& flags = std::get<request::SetRoomFlags>(fake.requests()[0]);
      EXPECT_FALSE(flags.isOpen);
      EXPECT_FALSE(flags.isVisible);
      EXPECT_EQ(std::get<request::LoadScene>(fake.requests()[1]).scene, "OnlineArena");
      // No answer of the service was pushed for the flags, so this device's own copy of the room
      // is closed as soon as it asks.
      EXPECT_FALSE(fake.CurrentRoom()->isOpen);
    }
    fake.Disconnect();
    fake.Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
  }
}

TEST_F(OnlineLauncherTest, LeavingARoomAndTheMasterSwitch) {
  EnterLobby();
  Lobby().CreateRoom();
  platform::Room room = online_testing::DuelRoom();
  fake.Push(event::JoinedRoom{room, 2, false});
  Frames(1);
  // Both events are handled in the same frame, in this order, and leave Ben as the one player and
  // the master.
  fake.Push(event::PlayerLeft{1, false});
  fake.Push(event::MasterSwitched{2});
  Frames(1);
  // Reads the button's own flag, which does not depend on whether the panels above it are shown.
  EXPECT_TRUE(E().Find("startButton", true)->activeSelf());
  ASSERT_EQ(Lobby().allPlayerNames.size(), 1u);
  EXPECT_EQ(Lobby().allPlayerNames[0]->text, "Ben");
  Lobby().LeaveRoom();
  EXPECT_TRUE(fake.Requests<request::LeaveRoom>()[0].becomeInactive);
  EXPECT_EQ(Loading(), "Leaving Room...");
  fake.Push(event::LeftRoom{});
  Frames(1);
  EXPECT_TRUE(Shown("menuButtons"));
}

TEST_F(OnlineLauncherTest, ANewPlayerNamesThemselvesAndTheNicknameFollowsAtOnce) {
  EnterLobby();
  ASSERT_EQ(backend.calls().size(), 1u);
  platform::LoginResult login;
  login.accountId = "acc-1";
  // A profile without a display name is what makes the lobby treat the account as new and ask for
  // a name.
  login.profile = platform::PlayerProfile{};
  backend.SucceedLogin(0, login);
  Frames(1);
  EXPECT_TRUE(Shown("nameWindow"));
  EXPECT_EQ(Lobby().loggedInScorelyId, "acc-1");
  EXPECT_FALSE(Lobby().loginSuccess);
  Lobby().nameInput->text = "Kenji";
  Lobby().SubmitNameButton();
  // The backend has not answered the rename yet: the nickname and the name to display change on
  // submit and do not wait for it.
  EXPECT_EQ(fake.NickName(), "Kenji");
  EXPECT_EQ(GM().nameToDisplay, "Kenji");
  // A taken name keeps the prompt open, with the reason, for another try.
  using Kind = platform::FakeBackendService::Kind;
  // Counts the renames among all calls so far, so each check compares with the total and not with
  // the last step.
  auto renames = [&] {
    return std::count_if(backend.calls().begin(), backend.calls().end(),
                         [](const auto& call) { return call.kind == Kind::kUpdateDisplayName; });
  };
  ASSERT_EQ(renames(), 1);
  // The two failures differ in their code: 409 means that the name is taken and asks again, while
  // the 503 further down gives up on the rename and lets the player in.
  backend.Fail(*backend.LastCall(Kind::kUpdateDisplayName),
               platform::BackendError("UpdateDisplayName", 409, "NameNotAvailable", "taken"));
  Frames(1);
  EXPECT_TRUE(Shown("nameWindow"));
  EXPECT_FALSE(Lobby().loginSuccess);
  EXPECT_EQ(E().Find("nameRefusal", true)->GetComponent<platform::TextLabel>()->text,
            "Another player already has that name.");
  EXPECT_EQ(fake.NickName(), "Kenji") << "the nickname keeps the typed name";
  // An empty name is not sent and changes no nickname.
  Lobby().nameInput->text = "";
  Lobby().SubmitNameButton();
  // Still 1, the rename from before: the empty name reached neither the backend nor the nickname.
  EXPECT_EQ(renames(), 1);
  EXPECT_EQ(fake.NickName(), "Kenji");
  // A failure of the service ends the sign-in: the lobby goes on.
  Lobby().nameInput->text = "Kenjiro";
  Lobby().SubmitNameButton();
  ASSERT_EQ(renames(), 2);
  backend.Fail(*backend.LastCall(Kind::kUpdateDisplayName),
               platform::BackendError("UpdateDisplayName", 503, "StoreUnavailable", "away"));
  Frames(1);
  EXPECT_FALSE(Shown("nameWindow"));
  // The sign-in counts as done although the name was not stored, so an outage of the backend does
  // not hold the player at the prompt.
  EXPECT_TRUE(Lobby().loginSuccess);
  EXPECT_EQ(fake.NickName(), "Kenjiro");
}

}  // namespace
