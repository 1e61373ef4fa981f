/*
 * Runs a relay against a Redis server that is paused or killed mid-test, and checks what the
 * players notice. A streaming pair measures gaps and delays on its own thread throughout, while
 * the test's thread has two other players create named and unnamed rooms. Named rooms must be
 * refused within a bound and unnamed ones made at once; after the directory returns, metrics, log
 * and Redis keys must show a single outage and the rooms shared again. The pair's figures are
 * judged last, once its thread has stopped.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "relay/redis_directory.h"
#include "relay/redis_server.h"
#include "relay/relay_process.h"
#include "relay/test_client.h"

namespace relay_test {
namespace {

using namespace net;
using Clock = std::chrono::steady_clock;

// Milliseconds since the first call. Send and arrival times are taken from this one clock, so
// their difference is a true delay, and the 32-bit result fits a stream item.
std::int32_t NowMs() {
  static const Clock::time_point start = Clock::now();
  return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A pair in a match: one player streams its fighter at the game's 20 Hz, on
// a thread of its own, and the other keeps the worst gap between two
// arrivals and the worst time from send to arrival.
class StreamingPair {
 public:
  // The receiver joins before the object is created, so both sides see its creation. The thread
  // starts last, because from then on both clients are used by that thread alone.
  explicit StreamingPair(int port) {
    sender_.Join(port, "Aiko");
    sender_.Send(CreateRoom{"Match", 2, 0});
    sender_.Expect<JoinedRoom>();
    receiver_.Join(port, "Ren");
    receiver_.Send(JoinRoom{"Match", 0, {}});
    receiver_.Expect<JoinedRoom>();
    sender_.Send(CreateObject{1, "katanaTemplate01", 0, 0, 0, 0, 0});
    object_ = sender_.Expect<ObjectCreated>().objectId;
    receiver_.Expect<ObjectCreated>();
    thread_ = std::thread([this] { Run(); });
  }
  ~StreamingPair() { Stop(); }

  // May be called twice: the test stops the pair before reading its figures and the destructor
  // calls it again, when the thread is no longer joinable.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int worstGapMs() const { return worstGapMs_; }
  int worstLatencyMs() const { return worstLatencyMs_; }
  int received() const { return received_; }

 private:
  void Run() {
    std::int32_t nextSend = NowMs();
    std::int32_t lastArrival = -1;
    while (!stop_) {
      if (NowMs() >= nextSend) {
        Stream s;
        s.entries = {{object_, {NowMs()}}};
        sender_.Send(s, kStreamChannel, false);
        // Stepping from the planned time, not from now, keeps the average at 20 a second: a send
        // due at 100 but made at 112 is still followed by one due at 150.
        nextSend += 50;
      }
      sender_.Wait(1);
      while (auto got = receiver_.Take<Stream>()) {
        const std::int32_t now = NowMs();
        // The item carries its own send time. An item of another type gives null here and leaves
        // the latency alone, though it still counts as an arrival.
        const auto* sentAt = std::get_if<std::int32_t>(&got->entries.at(0).items.at(0));
        if (sentAt) worstLatencyMs_ = std::max(worstLatencyMs_.load(), now - *sentAt);
        // The first arrival has nothing before it to measure from. A gap is recorded when the next
        // message comes, so a stream that stops for good adds none; the received count covers that
        // case.
        if (lastArrival >= 0) worstGapMs_ = std::max(worstGapMs_.load(), now - lastArrival);
        lastArrival = now;
        ++received_;
      }
    }
  }

  TestClient sender_;
  TestClient receiver_;
  std::uint32_t object_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> worstGapMs_{0};
  std::atomic<int> worstLatencyMs_{0};
  std::atomic<int> received_{0};
  std::thread thread_;
};

// Counts matches that do not overlap, so "aa" is found once in "aaa". The searched text must not
// be empty, or the search would never move on.
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// Ways the shared directory goes away and comes back.
struct Outage {
  const char* name;
  void (*away)(RedisServer&);
  void (*back)(RedisServer&);
};

class DirectoryOutage : public testing::TestWithParam<Outage> {};

TEST_P(DirectoryOutage, NoStreamWaitsAndOnlyNamedRoomsAreRefusedUntilItIsBack) {
  RedisServer redis;
  if (!redis.installed()) GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh lists it)";
  ASSERT_TRUE(redis.ready()) << "redis-server did not start";
  RelayProcess relay({"--directory", redis.url()});
  EXPECT_EQ(relay.Metric("duel_relay_directory_up"), 1);

  StreamingPair pair(relay.port());
  // Two other players on the same host, each creating up to the rooms-per-peer limit.
  TestClient creators[2];
  creators[0].Join(relay.port(), "Mai");
  creators[1].Join(relay.port(), "Ibara");
  // Shares the time between the two creators: wait(100) makes five rounds of 10 ms for each.
  auto wait = [&](int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
      for (TestClient& c : creators) c.Wait(10);
    }
  };
  // Polls about every 100 ms for some 5 seconds, with one last look after the final wait.
  auto eventually = [&](const std::function<bool()>& holds) {
    for (int i = 0; i < 50; ++i) {
      if (holds()) return true;
      wait(100);
    }
    return holds();
  };
  wait(300);

  GetParam().away(redis);
  const auto hung = Clock::now();
  // The relay may wait kClaimWaitMs for the directory to confirm a name; the 500 ms on top is
  // slack for the round trip and a busy machine.
  const auto bound = std::chrono::milliseconds(relay::RedisDirectory::kClaimWaitMs + 500);
  // Each request has its own clock, so the second must meet the bound as well. Both ask for the
  // same name, and neither refusal may be mistaken for the name being taken.
  for (TestClient& c : creators) {
    const auto asked = Clock::now();
    c.Send(CreateRoom{"Rematch", 2, 0});
    CreateRoomFailed failed = c.Expect<CreateRoomFailed>(5000);
    EXPECT_EQ(failed.code, ResultCode::kDirectoryUnavailable) << failed.message;
    EXPECT_LT(Clock::now() - asked, bound) << "a named room waited past the bound for its refusal";
  }
  std::string unnamed;
  // Eight rooms in all, four for each creator. The name the relay chose for the last one is kept,
  // to be looked up in Redis after recovery.
  for (int round = 0; round < 4; ++round) {
    for (TestClient& c : creators) {
      const auto asked = Clock::now();
      c.Send(CreateRoom{"", 2, 0});
      JoinedRoom joined = c.Expect<JoinedRoom>(5000);
      EXPECT_EQ(joined.flags, kJoinedCreated);
      EXPECT_LT(Clock::now() - asked, bound) << "an unnamed room waited for the directory";
      unnamed = joined.room;
      c.Send(LeaveRoom{0});
      c.Expect<LeftRoom>();
    }
  }
  EXPECT_TRUE(eventually([&] { return relay.Metric("duel_relay_directory_up") == 0; }));
  // Several syncs fail while it hangs; the outage is still one.
  while (Clock::now() - hung < std::chrono::seconds(4)) wait(100);
  EXPECT_EQ(relay.Metric("duel_relay_directory_up"), 0);

  GetParam().back(redis);
  EXPECT_TRUE(eventually([&] { return relay.Metric("duel_relay_directory_up") == 1; }));
  // One line for the loss and one for the return, however many syncs failed in between.
  EXPECT_EQ(Occurrences(relay.Log(), "room directory not answering"), 1u) << relay.Log();
  EXPECT_EQ(Occurrences(relay.Log(), "room directory answering again"), 1u) << relay.Log();
  EXPECT_EQ(relay.Metric("duel_relay_directory_outages_total"), 1);
  // The two named requests are the two drops; the eight unnamed rooms add nothing.
  EXPECT_EQ(relay.Metric("duel_relay_drops_total{cause=\"directory_unavailable\"}"), 2);
  // What was made while it hung is shared now, and a name can be promised again.
  EXPECT_TRUE(eventually([&] { return redis.Has("duel:room:" + unnamed); }));
  // (Both creators are at the rooms-per-peer limit.)
  TestClient latecomer;
  latecomer.Join(relay.port(), "Nagatomo");
  latecomer.Send(CreateRoom{"Rematch", 2, 0});
  EXPECT_EQ(latecomer.Expect<JoinedRoom>().room, "Rematch");

  // Stopping first makes the figures below final.
  pair.Stop();
  EXPECT_LT(pair.worstGapMs(), 300) << "the pair's stream stopped while the directory hung";
  EXPECT_LT(pair.worstLatencyMs(), 300);
  // Four seconds at one message per 50 ms is 80, and half of that, 40, is the least accepted.
  // Without this a stream that died early could pass the gap check.
  EXPECT_GT(pair.received(), 4000 / 50 / 2) << "the pair's stream hardly flowed";
}

// The lambdas capture nothing, so they convert to the plain function pointers in Outage. The last
// one names each case Hung or Killed in the test output.
INSTANTIATE_TEST_SUITE_P(Redis, DirectoryOutage,
                         testing::Values(
                             // Stopped, not dead: connections open, nothing answers.
                             Outage{"Hung", [](RedisServer& r) { r.Pause(); }, [](RedisServer& r) { r.Resume(); }},
                             Outage{"Killed", [](RedisServer& r) { r.Kill(SIGKILL); },
                                    [](RedisServer& r) { r.Restart(); }}),
                         [](const testing::TestParamInfo<Outage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace relay_test
