/*
 * Delivers match results to the backend in the order they were reported. Report appends to a queue
 * under the mutex and wakes the worker thread, whose Run sends the front entry and removes it once
 * Send has a final answer. Until then that entry holds up those behind it.
 */
#include "relay/match_reporter.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "service/secret_file.h"

namespace relay {
namespace {

constexpr auto kFirstPause = std::chrono::milliseconds(200);
constexpr auto kLongestPause = std::chrono::seconds(10);

}  // namespace

std::string ReadServiceCredential(const std::string& path) {
  return service::ReadSecretFile(path, "service credential");
}

MatchReporter::MatchReporter(const std::string& backendUrl, std::string caFile, std::string credential,
                             RelayMetrics& metrics)
    : backend_(BackendEndpoint::Parse(backendUrl, std::move(caFile))),
      credential_(std::move(credential)),
      metrics_(metrics),
      thread_([this] { Run(); }) {}

MatchReporter::~MatchReporter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that Run cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // What is still queued is lost with the process; say how much.
  if (!queue_.empty()) std::fprintf(stderr, "duel-relay: %zu match reports not delivered\n", queue_.size());
}

void MatchReporter::Report(WitnessedMatch match) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(match));
  }
  wake_.notify_one();
}

bool MatchReporter::Send(const WitnessedMatch& match) {
  auto client = backend_.OpenClient();
  const nlohmann::json body = {{"matchId", match.matchId}, {"winner", match.winner}, {"loser", match.loser}};
  auto result = client->Post(backend_.pathPrefix + "/v1/relay/match-result",
                             {{"Authorization", "Bearer " + credential_}}, body.dump(), "application/json");
  // No HTTP answer at all, such as a refused connection or a time-out. The backend may still have
  // applied the report, which is why the retry carries the same matchId.
  if (!result) return false;
  if (result->status == 200) {
    metrics_.matchReportsDelivered.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // 5xx: the backend or its store is away for now; anything else will not
  // change by asking again (a credential the backend does not share, an
  // account it does not know).
  if (result->status >= 500) return false;
  metrics_.matchReportsRefused.fetch_add(1, std::memory_order_relaxed);
  std::fprintf(stderr, "duel-relay: the backend refused the report of match %s (HTTP %d)\n", match.matchId.c_str(),
               result->status);
  return true;
}

void MatchReporter::Run() {
  auto pause = kFirstPause;
  for (;;) {
    WitnessedMatch match;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      // Copied and left in the queue, so the lock is free during the HTTP call and an undelivered
      // report is still counted at shutdown.
      match = queue_.front();
    }
    if (Send(match)) {
      pause = kFirstPause;
      std::lock_guard lock(mutex_);
      // Still the entry just sent: Report adds only at the back, and nothing else removes entries.
      queue_.pop_front();
      continue;
    }
    metrics_.matchReportRetries.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    // Only stopping cuts the pause short, not a new report. The pauses run 200, 400, 800, 1600,
    // 3200 and 6400 ms, then stay at 10 s until a report gets through.
    if (wake_.wait_for(lock, pause, [&] { return stopping_; })) return;
    pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
  }
}

}  // namespace relay
