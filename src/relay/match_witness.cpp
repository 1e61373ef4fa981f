/*
 * Pairs the outcomes two devices claim for one match and passes the result on only when they fit
 * together. The first word for a room and load number waits in pending_; a word from another actor
 * settles it as witnessed or disputed. Expire later clears out old entries and counts those that
 * never got a second word.
 */
#include "relay/match_witness.h"

#include <cstdio>

#include "relay/relay_node.h"

namespace relay {
namespace {

std::string Hex(const net::Ticket& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

void MatchWitness::Say(const std::string& room, std::uint32_t loadNumber, std::uint16_t actor,
                       const std::string& account, bool won, std::int64_t nowMs) {
  // The load number keeps successive matches in one room apart.
  const auto key = std::make_pair(room, loadNumber);
  auto it = pending_.find(key);
  if (it == pending_.end()) {
    pending_.emplace(key, Pending{{actor, account, won}, nowMs});
    return;
  }
  const Word& first = it->second.first;
  // A device saying it twice changes nothing: its first word stands.
  if (it->second.settled || first.actor == actor) return;
  const Word second{actor, account, won};
  // One must claim the win and the other the loss, under two different, non-empty accounts.
  const bool agree =
      first.won != second.won && first.account != second.account && !first.account.empty() && !second.account.empty();
  if (agree) {
    const Word& winner = first.won ? first : second;
    const Word& loser = first.won ? second : first;
    metrics_.matchesWitnessed.fetch_add(1, std::memory_order_relaxed);
    deliver_({Hex(RelayNode::NewTicket()), winner.account, loser.account});
  } else {
    metrics_.matchesDisputed.fetch_add(1, std::memory_order_relaxed);
    std::fprintf(stderr, "duel-relay: match %u of room %s disputed (%s)\n", loadNumber, room.c_str(),
                 first.won == second.won ? "both devices claim the same outcome" : "one account on both sides");
  }
  // The settled entry stays until Expire, so a late repeat is ignored instead of being taken for a
  // new match's first word.
  it->second.settled = true;
}

void MatchWitness::Expire(std::int64_t nowMs) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Age counts from the first word; a second one does not extend it.
    if (nowMs - it->second.sinceMs < kWaitMs) {
      ++it;
      continue;
    }
    if (!it->second.settled) metrics_.matchesUnconfirmed.fetch_add(1, std::memory_order_relaxed);
    it = pending_.erase(it);
  }
}

}  // namespace relay
