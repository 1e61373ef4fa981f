/*
 * Checks the room directory and the rating band directly in memory, with no relay process or
 * network. Each directory test builds its own RoomDirectory, puts entries in through Add, and
 * looks at them through random picks, lobby lists and change feeds. Times are passed in as plain
 * numbers, so deadlines are tested to the millisecond without waiting. The change feed works by
 * sequence number: a caller hands back the number it last received and gets what moved since then.
 */
#include "relay/room_directory.h"

#include "relay/rating_band.h"

#include <gtest/gtest.h>

namespace relay {
namespace {

// Fields not set here keep the defaults of DirectoryEntry; tests of ratings, reservations and
// claims fill those in on the returned copy.
DirectoryEntry Room(const std::string& name, std::uint8_t players, std::uint8_t maxPlayers, std::uint8_t flags = 0,
                    int host = 0) {
  DirectoryEntry e;
  e.name = name;
  e.address = "127.0.0.1:1";
  e.host = host;
  e.players = players;
  e.maxPlayers = maxPlayers;
  e.flags = flags;
  return e;
}

TEST(RoomDirectory, RandomJoinsTakeTheFullestOpenVisibleRoomThenTheOldest) {
  RoomDirectory d;
  ASSERT_TRUE(d.Add(Room("old", 1, 4)));
  ASSERT_TRUE(d.Add(Room("young", 1, 4)));
  ASSERT_TRUE(d.Add(Room("full", 4, 4)));
  ASSERT_TRUE(d.Add(Room("closed", 3, 4, net::kRoomClosed)));
  ASSERT_TRUE(d.Add(Room("hidden", 3, 4, net::kRoomHidden)));
  ASSERT_TRUE(d.Add(Room("pair", 1, 2)));
  EXPECT_FALSE(d.Add(Room("old", 0, 2))) << "a name is unique";
  // Fullness is the number of players, not the share of seats taken: "pair" with 1 of 2 ties with
  // "old" with 1 of 4, and the tie goes to the room added first. The argument is the wanted player
  // limit, and 0 accepts any.
  EXPECT_EQ(d.PickForRandomJoin(0)->name, "old");
  EXPECT_EQ(d.PickForRandomJoin(2)->name, "pair");
  d.Update("young", 2, 4, 0);
  EXPECT_EQ(d.PickForRandomJoin(4)->name, "young");
  // The limit has to match exactly. Rooms for 4 have space, yet a request for 3 finds nothing.
  EXPECT_FALSE(d.PickForRandomJoin(3));
}

TEST(RoomDirectory, RatedRandomJoinsTakeOnlyRoomsWithinTheBandTheFullestThenTheNearest) {
  RoomDirectory d;
  auto rated = [](const std::string& name, std::uint8_t players, std::uint16_t rating) {
    DirectoryEntry e = Room(name, players, 4);
    e.rating = rating;
    return e;
  };
  // The fullest room is also the one with the most distant rating, so a pick that ignored the band
  // would show up as "far" in the cases below.
  ASSERT_TRUE(d.Add(rated("far", 3, 1900)));
  ASSERT_TRUE(d.Add(rated("old", 1, 1440)));
  ASSERT_TRUE(d.Add(rated("near", 1, 1520)));
  ASSERT_TRUE(d.Add(rated("edge", 1, 1600)));
  struct Case {
    std::optional<RatingWindow> window;
    std::optional<std::string> picked;
  };
  const Case cases[] = {
      {std::nullopt, "far"},                      // unrated: the fullest, whatever its master
      {RatingWindow{1500, std::nullopt}, "far"},  // any rating will do
      {RatingWindow{1500, 100}, "near"},          // the nearest of the three within 100
      {RatingWindow{1700, 100}, "edge"},          // 100 away is still in
      {RatingWindow{1700, 200}, "far"},           // the fullest in the band beats the nearer
      {RatingWindow{1250, 100}, std::nullopt},    // nothing near
  };
  for (const Case& c : cases) {
    auto picked = d.PickForRandomJoin(0, c.window);
    // A pick may be empty, so names are compared as optionals. In the failure message -1 stands
    // for no window or no band.
    EXPECT_EQ(picked ? std::optional(picked->name) : std::nullopt, c.picked)
        << (c.window ? c.window->rating : -1) << " within " << (c.window && c.window->band ? *c.window->band : -1);
  }
  // A new master moves the room in the matching, not in the lobbies' lists.
  std::vector<net::RoomListEntry> changes;
  const std::uint64_t seen = d.ChangesSince(0, changes);
  // Players, limit and flags stay as they were and the rating alone moves, from 1900 to 1510. That
  // brings the room within 100 of 1500, where its 3 players beat the others' 1.
  d.Update("far", 3, 4, 0, 1510);
  EXPECT_EQ(d.PickForRandomJoin(0, RatingWindow{1500, 100})->name, "far");
  changes.clear();
  d.ChangesSince(seen, changes);
  EXPECT_TRUE(changes.empty()) << "a rating alone was sent to the lobbies";
}

TEST(RatingBand, StartsAtAHundredDoublesEachQuarterOfTheWaitThenTakesAnyRoom) {
  struct Case {
    std::int64_t waitedMs;
    std::optional<int> band;
  };
  // The pairs sit on both sides of the steps: 4999 ms still gives 100 and 5000 gives 200. At 15000
  // three quarters have passed, so 100 has doubled three times to 800, and from 20000 there is no
  // limit.
  const Case cases[] = {{0, 100},     {4999, 100},  {5000, 200},           {9999, 200},          {10000, 400},
                        {15000, 800}, {19999, 800}, {20000, std::nullopt}, {60000, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(RatingBand(c.waitedMs, kDefaultMatchAnyAfterMs), c.band) << c.waitedMs;
  EXPECT_EQ(RatingBand(0, 0), std::nullopt) << "no wait at all: any room at once";
  // A quarter of 2000 ms is 500, so 1000 ms is two steps: 100, 200, 400.
  EXPECT_EQ(RatingBand(1000, 2000), 400) << "a shorter wait scales its steps";
}

TEST(RoomDirectory, ChangesNameWhatMovedAndRemovalMarksGoOnceCompacted) {
  RoomDirectory d;
  d.Add(Room("a", 1, 2));
  d.Add(Room("b", 1, 2));
  d.Add(Room("secret", 1, 2, net::kRoomHidden));
  std::vector<net::RoomListEntry> changes;
  // Starting from 0 yields everything visible so far. The returned number is kept in "seen" and
  // passed to the next call, so each later check covers just the steps in between.
  std::uint64_t seen = d.ChangesSince(0, changes);
  EXPECT_EQ(changes.size(), 2u) << "a room created hidden was sent to the lobby";
  EXPECT_EQ(d.Listed().size(), 2u);

  changes.clear();
  d.Update("a", 2, 2, 0);
  d.Update("b", 1, 2, 0);  // no change at all
  d.Update("secret", 2, 2, net::kRoomHidden);
  d.Remove("secret");
  // Hiding counts as a change for the lobbies because "b" was listed before; "secret" was not, so
  // neither its update nor its removal above may appear.
  d.Update("b", 1, 2, net::kRoomHidden);
  seen = d.ChangesSince(seen, changes);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], (net::RoomListEntry{"a", 2, 2, 0}));
  EXPECT_EQ(changes[1], (net::RoomListEntry{"b", 1, 2, net::kRoomRemoved})) << "a listed room that hides is a removal";
  changes.clear();
  // The lobbies have already been told that "b" is gone, so further changes to it must stay
  // silent.
  d.Update("b", 2, 2, net::kRoomHidden);
  d.Remove("b");
  seen = d.ChangesSince(seen, changes);
  EXPECT_TRUE(changes.empty()) << "a hidden room's removal went out twice";

  d.Remove("a");
  EXPECT_TRUE(d.Add(Room("a", 1, 3))) << "a removed room's name is free again";
  d.Remove("a");
  // "seen" dates from before the last removals of "a", so a mark that outlived the compaction
  // would turn up in the next call.
  d.Compact(0);
  changes.clear();
  d.ChangesSince(seen, changes);
  EXPECT_EQ(changes.size(), 0u) << "compacted removal marks are forgotten";
  EXPECT_FALSE(d.Contains("a"));
}

TEST(RoomDirectory, ReservationsAreClaimedOnlyByTheirHostAndTicketOrExpire) {
  RoomDirectory d;
  // Host 1 holds this reservation, which lets the claims below fail on the ticket and on the host
  // separately.
  DirectoryEntry e = Room("placed", 0, 2, 0, 1);
  e.reserved = true;
  e.ticket[0] = 7;
  e.reservedUntilMs = 1000;
  ASSERT_TRUE(d.Add(e));
  EXPECT_TRUE(d.Listed().empty()) << "a reservation is listed";
  EXPECT_FALSE(d.PickForRandomJoin(0));
  net::Ticket wrong{};
  EXPECT_FALSE(d.Claim("placed", 1, wrong));
  EXPECT_FALSE(d.Claim("placed", 0, e.ticket));
  EXPECT_TRUE(d.ExpireReservations(1, 999).empty());
  // A copy with the same host, ticket and deadline. It stays unclaimed, so at 1000 the two rooms
  // differ in nothing but the claim that "placed" went through.
  DirectoryEntry late = e;
  late.name = "late";
  d.Add(late);
  EXPECT_TRUE(d.Claim("placed", 1, e.ticket));
  EXPECT_EQ(d.Listed().size(), 1u);
  // The deadline itself counts as expired: nothing goes at 999, and "late" goes at 1000.
  EXPECT_EQ(d.ExpireReservations(1, 1000), std::vector<std::string>{"late"});
  EXPECT_FALSE(d.Contains("late"));
}

// Reservations leave by claim, removal or refusal before their deadline. None of them may be
// reported by expiry afterwards, nor keep the one still waiting from being reported.
TEST(RoomDirectory, AReservationStillExpiresAfterOthersWereClaimedRemovedOrRefused) {
  RoomDirectory d;
  auto reserved = [](const std::string& name) {
    DirectoryEntry e = Room(name, 0, 2, 0, 1);
    e.reserved = true;
    e.ticket[0] = 3;
    e.reservedUntilMs = 1000;
    return e;
  };
  ASSERT_TRUE(d.Add(reserved("claimed")));
  ASSERT_TRUE(d.Claim("claimed", 1, reserved("claimed").ticket));
  d.Remove("claimed");
  ASSERT_TRUE(d.Add(reserved("removed")));
  d.Remove("removed");
  // The repeat is deliberate: removing a name that is already gone must not upset the expiry of
  // the others.
  d.Remove("removed");
  EXPECT_TRUE(d.ExpireReservations(1, 1000).empty());
  DirectoryEntry refused = reserved("refused");
  refused.claiming = true;
  ASSERT_TRUE(d.Add(refused));
  EXPECT_TRUE(d.Settle("refused", false));
  ASSERT_TRUE(d.Add(reserved("waiting")));
  EXPECT_TRUE(d.ExpireReservations(1, 999).empty());
  EXPECT_TRUE(d.ExpireReservations(0, 1000).empty()) << "another host's reservation expired";
  EXPECT_EQ(d.ExpireReservations(1, 1000), std::vector<std::string>{"waiting"});
  EXPECT_TRUE(d.ExpireReservations(1, 2000).empty()) << "an expired reservation expired twice";
}

TEST(RoomDirectory, OtherNodesRoomsAreReplacedWholeAndNeverOverrideOurs) {
  RoomDirectory d;
  d.Add(Room("ours", 1, 2));
  // Rooms of other nodes carry host -1. The incoming "ours" clashes with a local name, so the
  // local entry must win and keep host 0.
  d.ReplaceRemote({Room("theirs", 1, 2, 0, -1), Room("ours", 2, 2, 0, -1)});
  EXPECT_EQ(d.Find("ours")->host, 0);
  EXPECT_EQ(d.Find("theirs")->host, -1);
  EXPECT_FALSE(d.Add(Room("theirs", 0, 2))) << "another node's name is taken here too";
  EXPECT_EQ(d.Local().size(), 1u);
  // Each call replaces the whole remote set, so an empty one drops "theirs" and leaves local rooms
  // alone.
  d.ReplaceRemote({});
  EXPECT_FALSE(d.Contains("theirs"));
  EXPECT_TRUE(d.Contains("ours"));
}

TEST(RoomDirectory, ANameBeingClaimedIsTakenButSeenNowhereUntilTheClaimSettles) {
  RoomDirectory d;
  // Taken before any Add, so the change feed at the end covers the full life of both names.
  const std::uint64_t before = d.sequence();
  for (const char* name : {"elsewhere", "fresh"}) {
    DirectoryEntry e = Room(name, 1, 2);
    e.claiming = true;
    ASSERT_TRUE(d.Add(e));
  }
  EXPECT_FALSE(d.Add(Room("elsewhere", 0, 2))) << "a name being claimed was given twice";
  EXPECT_FALSE(d.Find("fresh")) << "a join found a room that does not exist yet";
  EXPECT_FALSE(d.PickForRandomJoin(0));
  EXPECT_TRUE(d.Listed().empty());
  EXPECT_TRUE(d.Local().empty()) << "a name being claimed was published";

  // Settling ends the claim either way: false frees the name, true makes the room visible. A
  // second attempt on a freed name returns false.
  EXPECT_TRUE(d.Settle("elsewhere", false));
  EXPECT_FALSE(d.Contains("elsewhere")) << "a refused claim left the name reserved";
  EXPECT_TRUE(d.Settle("fresh", true));
  ASSERT_TRUE(d.Find("fresh")) << "a claimed room was not found";
  EXPECT_EQ(d.Local().size(), 1u);
  std::vector<net::RoomListEntry> changes;
  d.ChangesSince(before, changes);
  EXPECT_EQ(changes, (std::vector<net::RoomListEntry>{{"fresh", 1, 2, 0}})) << "lobbies saw the refused name";
  EXPECT_FALSE(d.Settle("elsewhere", true)) << "a name settled twice";
}

}  // namespace
}  // namespace relay
