#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace relay {

// Why a message (or one stream entry) was not carried out.
enum class Drop : std::uint8_t {
  kMalformed,
  kTooLarge,
  kRateLimited,
  kVersion,
  kNotWelcomed,
  kNotInRoom,
  kNotOwner,
  kNotMaster,
  kInvalidName,
  kTooManyRooms,
  kTooManyObjects,
  kNoSuchObject,
  kNotAuthenticated,
  kDirectoryUnavailable,
  kRelayFull,
  kCount,
};

const char* DropName(Drop cause);

// Counters of the whole node, shared by its host threads; rendered as
// Prometheus text for --metrics-listen.
class RelayMetrics {
 public:
  std::atomic<std::int64_t> connections{0};
  std::atomic<std::int64_t> players{0};
  std::atomic<std::int64_t> rooms{0};
  std::atomic<std::uint64_t> messagesIn{0}, messagesOut{0};
  std::atomic<std::uint64_t> bytesIn{0}, bytesOut{0};
  std::atomic<std::uint64_t> disconnectedForLimits{0};
  // With a shared directory: 1 while Redis answers, 0 while it is away;
  // -1 (not shown) without one.
  std::atomic<int> directoryUp{-1};
  std::atomic<std::uint64_t> directoryOutages{0};
  // Match outcomes the devices told: agreed, disagreed, or said by one alone.
  std::atomic<std::uint64_t> matchesWitnessed{0}, matchesDisputed{0}, matchesUnconfirmed{0};
  // Reports of witnessed matches to the backend: taken, refused for good, tried again.
  std::atomic<std::uint64_t> matchReportsDelivered{0}, matchReportsRefused{0}, matchReportRetries{0};

  void Count(Drop cause) { drops_[static_cast<std::size_t>(cause)].fetch_add(1, std::memory_order_relaxed); }
  std::uint64_t Drops(Drop cause) const { return drops_[static_cast<std::size_t>(cause)].load(); }
  std::string Render() const;

 private:
  std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Drop::kCount)> drops_{};
};

}  // namespace relay
