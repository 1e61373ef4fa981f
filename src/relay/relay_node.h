#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "relay/host_plan.h"
#include "relay/match_reporter.h"
#include "relay/redis_directory.h"
#include "relay/relay_host.h"
#include "relay/relay_metrics.h"
#include "relay/relay_options.h"
#include "relay/room_directory.h"
#include "relay/session_checker.h"

namespace relay {

// One duel-relay process: ENet hosts enough for --max-players (at least
// `--threads`), each on a thread of its own with its own port, sharing one
// room directory (and, with --directory, the other nodes' rooms).
class RelayNode {
 public:
  explicit RelayNode(RelayOptions options);
  ~RelayNode();

  // Binds every host and reaches the directory; false with `error` set.
  bool Start(std::string& error);
  // Serves until `stop` is set, then says goodbye to every peer.
  void Run(const std::atomic<bool>& stop);

  const RelayOptions& options() const { return options_; }
  const HostPlan& plan() const { return plan_; }
  RelayMetrics& metrics() { return metrics_; }
  RoomDirectory& directory() { return directory_; }
  std::vector<int> ports() const;
  // For a caller that serves the hosts itself instead of Run.
  RelayHost& host(int index) { return *hosts_.at(static_cast<std::size_t>(index)); }

  // Where a new room goes: `asking`, unless it holds an eighth of its share
  // more players than the host with the fewest, which then takes it. Rooms
  // stay where they were asked for (no redirect) until the load is uneven.
  RelayHost& PickHost(RelayHost& asking);
  // The metrics of the node and of each host, as Prometheus text.
  std::string RenderMetrics() const;
  // The verdict reaches host `host` through RelayHost::Deliver.
  void CheckSession(int host, std::uint64_t peerId, std::string token);

  // Null without --service-credential-file: matches are then not reported.
  MatchReporter* reporter() { return reporter_.get(); }

  // Whether room names are claimed across the nodes (--directory).
  bool SharesDirectory() const { return redis_ != nullptr; }
  // The shared directory is known not to answer just now.
  bool DirectoryAway() const { return redis_ && redis_->away(); }
  // Never waits; the answer reaches host `host` through RelayHost::DeliverClaim.
  // Returns the claim's stamp, for ReleaseName.
  std::string ClaimName(int host, std::uint64_t claimId, std::string name);
  void ReleaseName(std::string name, std::string stamp) { redis_->Release(std::move(name), std::move(stamp)); }

  // 16 bytes from the system's secure generator.
  static net::Ticket NewTicket();

 private:
  RelayOptions options_;
  HostPlan plan_;
  RelayMetrics metrics_;
  RoomDirectory directory_;
  std::vector<std::unique_ptr<RelayHost>> hosts_;
  std::vector<int> ports_;
  std::unique_ptr<SessionChecker> sessions_;
  std::unique_ptr<MatchReporter> reporter_;
  std::unique_ptr<RedisDirectory> redis_;
};

}  // namespace relay
