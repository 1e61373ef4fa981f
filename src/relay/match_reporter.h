#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "relay/backend_endpoint.h"
#include "relay/relay_metrics.h"

namespace relay {

// A match both devices agreed on, as the backend is told it.
struct WitnessedMatch {
  // The idempotency key: the same for every retry of one report.
  std::string matchId;
  std::string winner;  // account ids
  std::string loser;
};

// Tells duel-backend the witnessed matches, on a thread of its own so that no
// host thread waits on HTTP. A report the backend did not take (away, or an
// answer other than a verdict) is tried again with a growing pause, under the
// same key, so that it is applied once however often it is sent.
class MatchReporter {
 public:
  // `credential`: the service credential both programs are given.
  MatchReporter(const std::string& backendUrl, std::string caFile, std::string credential, RelayMetrics& metrics);
  ~MatchReporter();

  void Report(WitnessedMatch match);

 private:
  // True when the backend gave its verdict (applied, already applied, or refused for good).
  bool Send(const WitnessedMatch& match);
  void Run();

  BackendEndpoint backend_;
  std::string credential_;
  RelayMetrics& metrics_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<WitnessedMatch> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

// The service credential from its file (see service::ReadSecretFile).
std::string ReadServiceCredential(const std::string& path);

}  // namespace relay
