#include <signal.h>

#include <atomic>
#include <thread>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

using DurabilityTest = BackendTest;

// Several players keep adding 1 to a sum while the server is killed with
// SIGKILL; after a restart each total holds at least every acknowledged report
// (and no more than were sent).
TEST_P(DurabilityTest, AcknowledgedReportsSurviveKill9) {
  constexpr int kPlayers = 6;
  std::vector<Player> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(Login("durable-" + std::to_string(i)));
  const ApiClient client = api();
  std::vector<int> acknowledged(kPlayers, 0);
  std::vector<int> sent(kPlayers, 0);
  std::atomic<int> total{0};
  std::vector<std::thread> writers;
  for (int i = 0; i < kPlayers; ++i) {
    writers.emplace_back([&, i] {
      for (int n = 0; n < 5000; ++n) {
        ++sent[i];
        Reply reply =
            client.Post("/v1/statistics", {{"statistics", {{{"name", "T_sum"}, {"value", 1}}}}}, players[i].token);
        if (reply.status != 200) break;
        ++acknowledged[i];
        ++total;
      }
    });
  }
  while (total < 60) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  StopServer(SIGKILL);
  for (auto& w : writers) w.join();

  RestartServer();
  for (int i = 0; i < kPlayers; ++i) {
    SCOPED_TRACE(i);
    json entries = Around(players[i], "T_sum", 1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_GE(entries[0]["value"].get<int>(), acknowledged[i]);
    EXPECT_LE(entries[0]["value"].get<int>(), sent[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, DurabilityTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
