#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/multiplayer/net_sim.h"
#include "platform/multiplayer/room_client.h"

namespace platform {

// The multiplayer service over ENet (duel-relay). The socket work runs on a
// thread of its own: it turns requests into the relay's messages, keeps the
// connection (and follows a redirect to another relay host), and turns what
// the relay sends into events that wait for Poll() on the frame loop. With
// network simulator settings, every datagram passes through the simulator.
class EnetMultiplayerService : public RoomClient {
 public:
  struct Settings {
    std::string address = "127.0.0.1:8450";  // host:port of the relay
    // The duel-backend session token, for a relay that checks them.
    std::string token;
    // Every datagram passes through the network simulator with these
    // settings (inactive ones pass them on as they are, and let the
    // connection be cut); none: the ENet host talks to the relay directly.
    std::optional<NetSimSettings> netsim;
    // Connecting and the welcome take a few round trips, and a phone's link
    // loses a quarter of them now and then: ENet's tries keep coming until then.
    std::chrono::milliseconds connectTimeout{15000};
    // A relay that stops answering for this long is gone. A phone's link is
    // silent for seconds now and then; no shorter than the relay's own
    // time-out, so that the relay has let this device's slot go by the time
    // it comes back.
    std::chrono::milliseconds peerTimeout{30000};
    std::chrono::milliseconds disconnectTimeout{1000};
    RoomClient::Options room;
  };

  EnetMultiplayerService(Engine& engine, Settings settings);
  ~EnetMultiplayerService() override;

  // The network goes away for `duration` (wall-clock time): every datagram
  // between this device and the relay is lost, both ways, on the connection
  // open now and on any opened meanwhile, as when a phone loses its signal.
  // Both sides find out by their own time-outs. False when the datagrams do
  // not pass through the simulator (no `netsim` settings).
  bool CutConnection(std::chrono::milliseconds duration);

 protected:
  void Send(MultiplayerRequest request) override;
  std::vector<MultiplayerEvent> TakeEvents() override;

 private:
  using Clock = std::chrono::steady_clock;
  class Link;
  void Run();
  void Wake();

  Settings settings_;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  // Steady-clock time, in its own ticks, until which the network is cut.
  std::atomic<Clock::rep> cutUntil_{0};

  mutable std::mutex mutex_;
  std::vector<MultiplayerRequest> outbox_;
  std::vector<MultiplayerEvent> inbox_;

  std::thread thread_;
};

}  // namespace platform
