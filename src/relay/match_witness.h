#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "relay/match_reporter.h"
#include "relay/relay_metrics.h"

namespace relay {

// What the devices of a room say about how its match ended, kept until the
// second one speaks. The relay knows no rule of the game: two devices that
// agree (one won, the other lost) make a witnessed match; two that do not
// make a disputed one, which changes no board. A match only one device spoke
// of (the other left, or is of a version that never says) is dropped as
// unconfirmed after a while, as the game itself records nothing on the side
// that saw the other leave. One per host: only its thread touches it.
class MatchWitness {
 public:
  using Deliver = std::function<void(WitnessedMatch)>;
  // How long the first word waits for the second.
  static constexpr std::int64_t kWaitMs = 60000;

  MatchWitness(RelayMetrics& metrics, Deliver deliver) : metrics_(metrics), deliver_(std::move(deliver)) {}

  // Device `actor` (logged in as `account`) saw match `loadNumber` of room
  // `room` end with `won`.
  void Say(const std::string& room, std::uint32_t loadNumber, std::uint16_t actor, const std::string& account, bool won,
           std::int64_t nowMs);
  // Forgets settled matches after a while, and drops those whose second word
  // never came.
  void Expire(std::int64_t nowMs);

 private:
  struct Word {
    std::uint16_t actor;
    std::string account;
    bool won;
  };
  // A settled match stays until it expires, so that a word said again
  // after the second one makes no new match.
  struct Pending {
    Word first;
    std::int64_t sinceMs;
    bool settled = false;
  };

  RelayMetrics& metrics_;
  Deliver deliver_;
  std::map<std::pair<std::string, std::uint32_t>, Pending> pending_;
};

}  // namespace relay
