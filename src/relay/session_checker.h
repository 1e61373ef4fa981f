#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol.h"
#include "relay/backend_endpoint.h"

namespace relay {

// Asks duel-backend whether the relay ticket a Hello carries is one it
// issued and still honours, on threads of its own so that no host thread
// ever waits on HTTP; a few at once, so that one slow answer does not hold
// up every login behind it.
class SessionChecker {
 public:
  struct Answer {
    net::ResultCode code = net::ResultCode::kOk;  // kOk, kNotAuthenticated, kBackendUnavailable
    std::string displayName;
    // The account's public id, which the relay's match reports name.
    std::string accountId;
    // The account's current skill rating, for rated random joins.
    std::uint16_t rating = net::kDefaultRating;
  };
  using Reply = std::function<void(Answer)>;

  static constexpr int kThreads = 4;

  // `caFile`: PEM file of the authority of an https:// backend; empty: the system's.
  SessionChecker(const std::string& backendUrl, std::string caFile);
  ~SessionChecker();

  // `reply` runs on one of the checker's threads.
  void Check(std::string ticket, Reply reply);

 private:
  void Run();
  Answer Ask(const std::string& ticket);

  BackendEndpoint backend_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, Reply>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace relay
