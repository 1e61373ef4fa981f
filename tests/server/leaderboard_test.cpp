/*
 * Players log in, report values and read leaderboard pages over HTTP, and Rows turns the entries
 * into tuples of position, account and value to compare with a RowList. The cases cover ties,
 * paging, a second statistic asked for with `also`, and the window around the caller. Where values
 * tie, the order of the Report calls decides the result as much as the values do, so those calls
 * cannot be reordered freely.
 */
#include "server/backend_fixture.h"

#include <optional>

namespace server_test {
namespace {

using LeaderboardTest = BackendTest;
using RowList = std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>;

TEST_P(LeaderboardTest, HigherFirstAndTiesByWhoReachedTheValueFirst) {
  std::vector<Player> p;
  for (int i = 0; i < 4; ++i) p.push_back(Login("tie-" + std::to_string(i)));
  // p1 reaches 7 before p3 and p0 reaches 5 before p2, so the places run p1, p3, p0, p2.
  Report(p[0], "T_latest", 5);
  Report(p[1], "T_latest", 7);
  Report(p[2], "T_latest", 5);
  Report(p[3], "T_latest", 7);
  EXPECT_EQ(Rows(Top(p[0], "T_latest", 0, 10)),
            (RowList{{0, p[1].accountId, 7}, {1, p[3].accountId, 7}, {2, p[0].accountId, 5}, {3, p[2].accountId, 5}}));
  // Reporting the same value again keeps the moment it was reached.
  Report(p[0], "T_latest", 5);
  EXPECT_EQ(std::get<1>(Rows(Top(p[0], "T_latest", 2, 1))[0]), p[0].accountId);
  // Leaving a value and coming back counts as reaching it anew.
  Report(p[0], "T_latest", 4);
  // The 4 in between is what moves p0: from 5 straight to 5 it would keep place 2, but now p2 has
  // held 5 for longer.
  Report(p[0], "T_latest", 5);
  EXPECT_EQ(Rows(Top(p[0], "T_latest", 2, 2)), (RowList{{2, p[2].accountId, 5}, {3, p[0].accountId, 5}}));
  // A page past the end is empty, a page across it is cut.
  EXPECT_TRUE(Top(p[0], "T_latest", 4, 10).empty());
  // Four players hold a value, so the last place is 3 and a page of ten from there has one entry.
  EXPECT_EQ(Top(p[0], "T_latest", 3, 10).size(), 1u);
}

// Each entry's value of a second statistic, where its player holds one.
std::vector<std::pair<std::string, std::optional<std::int64_t>>> AlsoValues(const json& entries) {
  std::vector<std::pair<std::string, std::optional<std::int64_t>>> rows;
  for (const auto& e : entries) {
    // The key is tested first because operator[] on a const json must not be given a missing key.
    rows.emplace_back(e.at("accountId"),
                      e.contains("alsoValue") ? std::optional<std::int64_t>(e["alsoValue"]) : std::nullopt);
  }
  return rows;
}

TEST_P(LeaderboardTest, AlsoGivesEachEntryItsPlayersValueOfASecondStatistic) {
  std::vector<Player> p;
  for (int i = 0; i < 4; ++i) p.push_back(Login("also-" + std::to_string(i)));
  Report(p[0], "T_latest", 5);
  Report(p[1], "T_latest", 7);
  Report(p[2], "T_latest", 3);
  Report(p[0], "T_sum", 100);
  Report(p[2], "T_sum", 40);
  auto get = [&](const Player& who, const std::string& path) {
    Reply reply = api().Get(path, who.token);
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda returning
    // json cannot do.
    EXPECT_EQ(reply.status, 200) << path << " " << reply.text;
    return reply.body.value("entries", json::array());
  };
  using Also = std::vector<std::pair<std::string, std::optional<std::int64_t>>>;
  EXPECT_EQ(AlsoValues(get(p[0], "/v1/leaderboards/T_latest?also=T_sum")),
            (Also{{p[1].accountId, std::nullopt}, {p[0].accountId, 100}, {p[2].accountId, 40}}));
  EXPECT_EQ(Rows(get(p[0], "/v1/leaderboards/T_latest?also=T_sum")), Rows(Top(p[0], "T_latest", 0, 10)))
      << "the list itself is the same";
  // A change of the second statistic alone is seen by the next read.
  Report(p[1], "T_sum", 60);
  // p1 leads with 7, so a page of one shows the 60 just reported, where the same entry had no
  // value before.
  EXPECT_EQ(AlsoValues(get(p[0], "/v1/leaderboards/T_latest?also=T_sum&max=1")), (Also{{p[1].accountId, 60}}));
  // The caller without a value of the list's statistic keeps theirs of the second.
  Report(p[3], "T_sum", 9);
  // p3 has no T_latest and is placed after everyone; a window of two then holds p2, the lowest at
  // 3, and p3 itself. The 0 checked below stands in for the missing value, while the 9 is a
  // reported one.
  const json around = get(p[3], "/v1/leaderboards/T_latest/around-me?max=2&also=T_sum");
  EXPECT_EQ(AlsoValues(around), (Also{{p[2].accountId, 40}, {p[3].accountId, 9}}));
  EXPECT_EQ(around.back()["value"], 0);
  EXPECT_EQ(AlsoValues(get(p[1], "/v1/leaderboards/T_latest/around-me?max=1&also=T_sum")),
            (Also{{p[1].accountId, 60}}));
  for (const json& e : Top(p[0], "T_latest", 0, 10)) EXPECT_FALSE(e.contains("alsoValue")) << "only when asked";

  // %FF decodes to a byte that UTF-8 text cannot contain, so it is refused as malformed before it
  // counts as an unknown name.
  const struct {
    const char* path;
    int status;
    const char* error;
  } refused[] = {
      {"/v1/leaderboards/T_latest?also=Nope", 400, "UnknownStatistic"},
      {"/v1/leaderboards/T_latest/around-me?also=Nope", 400, "UnknownStatistic"},
      {"/v1/leaderboards/T_latest?also=%FF", 400, "InvalidParameter"},
      {"/v1/leaderboards/T_latest/around-me?also=%FF", 400, "InvalidParameter"},
  };
  for (const auto& r : refused) {
    Reply reply = api().Get(r.path, p[0].token);
    EXPECT_EQ(reply.status, r.status) << r.path;
    EXPECT_EQ(reply.ErrorName(), r.error) << r.path;
  }
}

class AroundMeTest : public BackendTest {
 protected:
  // Twenty players; player i holds rank i.
  void MakeBoard() {
    for (int i = 0; i < 20; ++i) {
      players.push_back(Login("around-" + std::to_string(i)));
      // Values fall from 1000 to 810 in steps of 10, so there are no ties and a player's index is
      // also the position.
      Report(players.back(), "SHIKATSUwins", 1000 - 10 * i);
    }
  }
  // Both ends are included: Expected(16, 19) gives four rows. It reads `players`, so MakeBoard
  // must have run.
  RowList Expected(int from, int to) {
    RowList rows;
    for (int i = from; i <= to; ++i)
      rows.emplace_back(i, players[static_cast<std::size_t>(i)].accountId, 1000 - 10 * i);
    return rows;
  }
  std::vector<Player> players;
};

TEST_P(AroundMeTest, WindowHoldsTheCallerAtTopMiddleAndBottom) {
  MakeBoard();
  struct Case {
    int rank;
    int max;
    int from;
    int to;
  };
  // The windows start at rank - max / 2 and are shifted, not cut, at the ends of the board. Rank
  // 10 with max 5 starts at 8; rank 18 would run from 16 to 20, so it moves up to 15 to 19. Only a
  // max above twenty gives fewer entries than asked.
  const std::vector<Case> cases = {
      {0, 5, 0, 4},    {1, 5, 0, 4},    {10, 5, 8, 12},  {10, 10, 5, 14},
      {18, 5, 15, 19}, {19, 5, 15, 19}, {19, 1, 19, 19}, {3, 100, 0, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank) + " max " + std::to_string(c.max));
    EXPECT_EQ(Rows(Around(players[static_cast<std::size_t>(c.rank)], "SHIKATSUwins", c.max)), Expected(c.from, c.to));
  }
}

TEST_P(AroundMeTest, ACallerWithoutValueComesLastWithZero) {
  MakeBoard();
  Player newcomer = Login("newcomer");
  SetName(newcomer, "Newcomer");
  json entries = Around(newcomer, "SHIKATSUwins", 5);
  // The newcomer takes place 20, one past the last player, and the window of five moves up to end
  // there: 16 to 19 and then the caller.
  RowList expected = Expected(16, 19);
  expected.emplace_back(20, newcomer.accountId, 0);
  EXPECT_EQ(Rows(entries), expected);
  EXPECT_EQ(entries.back()["displayName"], "Newcomer");
  // Alone on an empty board.
  EXPECT_EQ(Rows(Around(newcomer, "Online_Lifetime_Wins", 10)), (RowList{{0, newcomer.accountId, 0}}));
  // Not placed in anyone else's lists.
  EXPECT_EQ(Top(newcomer, "SHIKATSUwins", 0, 100).size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardTest, DUEL_ALL_STORES);
// AroundMeTest is a suite of its own, and gtest runs its TEST_P cases only for parameters given
// here.
INSTANTIATE_TEST_SUITE_P(Stores, AroundMeTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
