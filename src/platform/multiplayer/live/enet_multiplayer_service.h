#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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
    // Asked for a fresh relay ticket (the proof of a duel-backend login a
    // relay that checks logins wants in Hello) before each connection; it
    // answers on the frame loop, with an empty ticket when it has none. The
    // connection waits for the answer. None: Hello carries no ticket.
    std::function<void(std::function<void(std::string ticket)> answer)> ticketSource;
    // While connected the ticket is renewed this often, so that the Hello a
    // redirect leads to (maybe long after the first) shows one still valid.
    std::chrono::milliseconds ticketRenewal{60000};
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

  // Hands requests to the socket thread.
  void Post(std::vector<MultiplayerRequest> requests);
  void RenewTicket();
  std::string Ticket() const;

  Settings settings_;
  // Frame loop only: a connect waiting for its relay ticket, and the requests
  // made meanwhile, which must follow it in order.
  bool awaitingTicket_ = false;
  bool renewingTicket_ = false;
  Clock::time_point ticketAt_{};
  std::uint64_t ticketRound_ = 0;
  std::vector<MultiplayerRequest> held_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  // Steady-clock time, in its own ticks, until which the network is cut.
  std::atomic<Clock::rep> cutUntil_{0};

  mutable std::mutex mutex_;
  // The relay ticket every Hello shows (the socket thread reads it).
  std::string ticket_;
  std::vector<MultiplayerRequest> outbox_;
  std::vector<MultiplayerEvent> inbox_;

  std::thread thread_;
};

}  // namespace platform
