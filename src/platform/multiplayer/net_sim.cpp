/*
 * Parses the text settings of a bad network and applies them to the packets of one direction.
 * Submit draws a packet's fate and due time and queues it; TakeDue hands out what has come due by
 * the caller's time. The draws come from one seeded sequence, so the same calls in the same order
 * meet the same losses and delays.
 */
#include "platform/multiplayer/net_sim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

namespace platform {
namespace {

// The whole text must be a finite number: from_chars alone would stop at the x of "12x" and would
// accept "inf".
bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::string NetSimSettings::ToString() const {
  std::ostringstream out;
  out << "latency=" << latencyMs << ",jitter=" << jitterMs << ",loss=" << loss << ",duplicate=" << duplicate
      << ",reorder=" << reorder << ",seed=" << seed;
  return out.str();
}

// Empty text gives the defaults. Parsing stops at the first fault, and error is written only then.
std::optional<NetSimSettings> ParseNetSim(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<NetSimSettings> {
    if (error) *error = "netsim: " + why;
    return std::nullopt;
  };
  NetSimSettings s;
  std::set<std::string, std::less<>> seen;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // The loop ends on empty text, so "loss=0.1," would otherwise pass.
    if (comma != std::string_view::npos && text.empty()) return fail("a trailing comma");
    std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return fail("\"" + std::string(item) + "\" is not key=value");
    std::string_view key = item.substr(0, eq);
    std::string_view value = item.substr(eq + 1);
    if (!seen.emplace(key).second) return fail("\"" + std::string(key) + "\" given twice");
    if (key == "seed") {
      // Read as an integer, because a double cannot hold every 64-bit seed exactly.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s.seed);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
        return fail("seed \"" + std::string(value) + "\" is not a whole number");
      }
      continue;
    }
    double v = 0;
    if (!ParseNumber(value, v)) return fail(std::string(key) + " \"" + std::string(value) + "\" is not a number");
    if (key == "latency" || key == "jitter") {
      if (v < 0 || v > 60000) return fail(std::string(key) + " must be from 0 to 60000 ms");
      (key == "latency" ? s.latencyMs : s.jitterMs) = v;
    } else if (key == "loss" || key == "duplicate" || key == "reorder") {
      if (v < 0 || v > 1) return fail(std::string(key) + " is a chance from 0 to 1");
      (key == "loss" ? s.loss : key == "duplicate" ? s.duplicate : s.reorder) = v;
    } else {
      return fail("unknown key \"" + std::string(key) + "\" (latency, jitter, loss, duplicate, reorder, seed)");
    }
  }
  return s;
}

NetworkSimulator::NetworkSimulator(const NetSimSettings& settings)
    : settings_(settings), state_(settings.seed ^ 0x9E3779B97F4A7C15ull) {}

double NetworkSimulator::Uniform() {
  // splitmix64: the same draws on every platform and library, for a seed.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // A double holds 53 bits exactly, so the largest result stays just below 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

NetworkSimulator::Clock::duration NetworkSimulator::Delay() {
  // The draw is stretched to [-1, 1): with latency 120 and jitter 30, a draw of 0.25 gives 120 -
  // 15 = 105 ms.
  double ms = settings_.latencyMs + (Uniform() * 2 - 1) * settings_.jitterMs;
  if (settings_.reorder > 0 && Uniform() < settings_.reorder) {
    // Held back long enough for the packets sent after it to pass.
    ms += 10 + Uniform() * (settings_.latencyMs + settings_.jitterMs);
    ++stats_.reordered;
  }
  // Jitter above the latency can take the sum below zero; such a packet is due at once.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(std::max(0.0, ms)));
}

void NetworkSimulator::Submit(Packet packet, Clock::time_point now) {
  ++stats_.submitted;
  // A chance of 0 uses up no draw.
  if (settings_.loss > 0 && Uniform() < settings_.loss) {
    ++stats_.dropped;
    return;
  }
  if (settings_.duplicate > 0 && Uniform() < settings_.duplicate) {
    ++stats_.duplicated;
    // Each copy draws its own delay, so the two can arrive apart.
    queue_.push({now + Delay(), order_++, packet});
  }
  queue_.push({now + Delay(), order_++, std::move(packet)});
}

std::vector<NetworkSimulator::Packet> NetworkSimulator::TakeDue(Clock::time_point now) {
  std::vector<Packet> out;
  while (!queue_.empty() && queue_.top().due <= now) {
    // top() is const; the packet is moved out just before the pop.
    out.push_back(std::move(const_cast<InFlightPacket&>(queue_.top()).packet));
    // The move emptied only the packet; due and order are intact, so the heap still sorts
    // correctly.
    queue_.pop();
  }
  stats_.delivered += out.size();
  return out;
}

void NetworkSimulator::DropInFlight() {
  // Each copy of a duplicated packet counts, so dropped can exceed submitted.
  stats_.dropped += queue_.size();
  queue_ = {};
}

std::optional<NetworkSimulator::Clock::time_point> NetworkSimulator::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.top().due;
}

}  // namespace platform
