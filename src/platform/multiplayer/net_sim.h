#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A bad network to try the game on: what the simulator does to every packet
// of one direction. Written as `latency=120,jitter=30,loss=0.1` (the keys
// below, any order, each at most once; times in milliseconds, chances from 0
// to 1).
struct NetSimSettings {
  double latencyMs = 0;  // one way, added to every packet
  double jitterMs = 0;   // each packet's delay varies by up to this, either way
  double loss = 0;       // chance a packet is dropped
  double duplicate = 0;  // chance a packet arrives twice
  double reorder = 0;    // chance a packet is held back so that later ones pass it
  std::uint64_t seed = 1;

  bool Active() const { return latencyMs > 0 || jitterMs > 0 || loss > 0 || duplicate > 0 || reorder > 0; }
  std::string ToString() const;
};

// Parses the settings text; on a fault, nothing and the reason in `error`.
std::optional<NetSimSettings> ParseNetSim(std::string_view text, std::string* error);

// One direction of a simulated network, seeded, so a run can be repeated.
// It takes the time from its caller and never sleeps.
class NetworkSimulator {
 public:
  using Clock = std::chrono::steady_clock;
  using Packet = std::vector<std::uint8_t>;

  struct Stats {
    std::uint64_t submitted = 0, dropped = 0, duplicated = 0, reordered = 0, delivered = 0;
  };

  explicit NetworkSimulator(const NetSimSettings& settings);

  void Submit(Packet packet, Clock::time_point now);
  // Packets due by `now`, in the order they come due (equal times: in the
  // order they were sent).
  std::vector<Packet> TakeDue(Clock::time_point now);
  std::optional<Clock::time_point> NextDue() const;
  std::size_t InFlight() const { return queue_.size(); }
  // Loses every packet in flight (the network went away under them).
  void DropInFlight();
  const Stats& stats() const { return stats_; }

 private:
  struct InFlightPacket {
    Clock::time_point due;
    std::uint64_t order;
    Packet packet;
    bool operator>(const InFlightPacket& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  double Uniform();  // [0, 1)
  Clock::duration Delay();

  NetSimSettings settings_;
  std::uint64_t state_;
  std::uint64_t order_ = 0;
  std::priority_queue<InFlightPacket, std::vector<InFlightPacket>, std::greater<>> queue_;
  Stats stats_;
};

}  // namespace platform
