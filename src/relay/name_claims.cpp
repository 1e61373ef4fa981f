/*
 * Pairs answers from the directory's thread with claims waiting on the host thread. Answer only
 * queues under the lock; Take matches by id, then gives up overdue claims.
 */
#include "relay/name_claims.h"

namespace relay {

// The id must be the one NextId gave just before, with no other Add between.
void NameClaims::Add(Claim claim) { waiting_.emplace(nextId_++, std::move(claim)); }

void NameClaims::Answer(std::uint64_t id, ClaimResult result) {
  std::lock_guard lock(answersMutex_);
  answers_.emplace_back(id, result);
}

std::vector<NameClaims::Settled> NameClaims::Take(std::int64_t nowMs) {
  std::vector<Settled> out;
  if (waiting_.empty()) return out;
  std::vector<std::pair<std::uint64_t, ClaimResult>> answers;
  {
    std::lock_guard lock(answersMutex_);
    answers.swap(answers_);
  }
  for (const auto& [id, result] : answers) {
    auto it = waiting_.find(id);
    // Its deadline already settled this claim.
    if (it == waiting_.end()) continue;
    out.push_back({std::move(it->second), result});
    waiting_.erase(it);
  }
  while (!waiting_.empty() && waiting_.begin()->second.deadlineMs <= nowMs) {
    out.push_back({std::move(waiting_.begin()->second), ClaimResult::kUnavailable});
    waiting_.erase(waiting_.begin());
  }
  return out;
}

}  // namespace relay
