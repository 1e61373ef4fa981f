/*
 * Checks relay tickets against the backend on a few worker threads. Check queues a ticket with its
 * callback and wakes one worker; Run takes the job, lets Ask make the blocking HTTP request and
 * calls back on that same thread. The queue and the stop flag share one mutex, which is not held
 * during the request or the callback.
 */
#include "relay/session_checker.h"

#include <algorithm>

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace relay {

SessionChecker::SessionChecker(const std::string& backendUrl, std::string caFile)
    : backend_(BackendEndpoint::Parse(backendUrl, std::move(caFile))) {
  for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Run(); });
}

// Waits for requests already under way. Jobs still queued are dropped without a reply, because Run
// looks at `stopping_` before it takes one.
SessionChecker::~SessionChecker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void SessionChecker::Check(std::string ticket, Reply reply) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(ticket), std::move(reply));
  }
  wake_.notify_one();
}

void SessionChecker::Run() {
  for (;;) {
    std::pair<std::string, Reply> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.second(Ask(job.first));
  }
}

SessionChecker::Answer SessionChecker::Ask(const std::string& ticket) {
  Answer answer;
  // No ticket (a game that could not sign in, or one older than tickets):
  // nothing to ask.
  if (ticket.empty()) {
    answer.code = net::ResultCode::kNotAuthenticated;
    return answer;
  }
  auto client = backend_.OpenClient();
  auto result = client->Post(backend_.pathPrefix + "/v1/relay-ticket/check", nlohmann::json{{"ticket", ticket}}.dump(),
                             "application/json");
  if (!result) {
    answer.code = net::ResultCode::kBackendUnavailable;
    return answer;
  }
  // Only a 401 blames the ticket; any other status but 200 counts as the backend being
  // unavailable.
  if (result->status == 401) {
    answer.code = net::ResultCode::kNotAuthenticated;
    return answer;
  }
  if (result->status != 200) {
    answer.code = net::ResultCode::kBackendUnavailable;
    return answer;
  }
  // With exceptions off, malformed JSON gives a discarded value, which is no object and so fails
  // the next test.
  auto body = nlohmann::json::parse(result->body, nullptr, false);
  if (!body.is_object()) {
    answer.code = net::ResultCode::kBackendUnavailable;
    return answer;
  }
  if (auto it = body.find("accountId"); it != body.end() && it->is_string()) answer.accountId = *it;
  if (auto it = body.find("displayName"); it != body.end() && it->is_string()) answer.displayName = *it;
  // A backend of before rated joins says none: the player counts as unrated.
  if (auto it = body.find("rating"); it != body.end() && it->is_number_integer()) {
    // Clamped before narrowing: 70000 becomes 65535, where a bare cast would wrap it to 4464.
    answer.rating = static_cast<std::uint16_t>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, 65535));
  }
  return answer;
}

}  // namespace relay
