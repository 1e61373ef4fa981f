#pragma once

#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/codec.h"
#include "net/messages.h"

namespace relay_test {

// A bare relay client for the service tests: ENet and src/net, nothing of
// the game. Messages that arrive wait in an inbox until a test asks for them.
class TestClient {
 public:
  TestClient();
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  // ENet connect to 127.0.0.1:port, or to host:port; false when it fails.
  bool Connect(int port);
  bool Connect(const std::string& address);
  // Connect, Hello and the Welcome.
  net::Welcome Join(int port, const std::string& nickname, const std::string& ticket = "");

  void Send(const net::Message& message, std::uint8_t channel = net::kReliableChannel, bool reliable = true);
  void SendBytes(const std::vector<std::uint8_t>& bytes, std::uint8_t channel = net::kReliableChannel,
                 bool reliable = true);

  // How a message came: its ENet channel and whether ENet delivered it reliably.
  struct Arrival {
    std::uint8_t channel = 0;
    bool reliable = false;
  };

  // The first message of type T in the inbox, waiting up to `timeoutMs`;
  // throws when none comes. `how`, when given, says how it came.
  template <class T>
  T Expect(int timeoutMs = 3000, Arrival* how = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
        if (auto* m = std::get_if<T>(&it->message)) {
          T out = std::move(*m);
          if (how) *how = it->arrival;
          inbox_.erase(it);
          return out;
        }
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        throw std::runtime_error(std::string("no ") + net::MessageTypeName(T::kType) + " arrived; inbox: " + Inbox());
      }
      Pump(10);
    }
  }
  // The first message of type T that arrived by now, if any; never waits.
  template <class T>
  std::optional<T> Take() {
    Pump(0);
    for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
      if (auto* m = std::get_if<T>(&it->message)) {
        T out = std::move(*m);
        inbox_.erase(it);
        return out;
      }
    }
    return std::nullopt;
  }
  // True when no message of type T arrives within `forMs` (the inbox included).
  template <class T>
  bool Nothing(int forMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
    while (std::chrono::steady_clock::now() < deadline) Pump(10);
    for (const auto& m : inbox_) {
      if (std::holds_alternative<T>(m.message)) return false;
    }
    return true;
  }
  // Pumps for `ms`, keeping what arrives.
  void Wait(int ms);
  void Clear() { inbox_.clear(); }

  // The relay's disconnect data word, waiting up to `timeoutMs`; -1 when the
  // connection is still up.
  long WaitDisconnect(int timeoutMs);
  // Leaves on purpose (a leave for good).
  void Leave();
  // Vanishes without a word, like a process that was killed.
  void Vanish();
  // Follows a redirect: connects to its address, says Hello, sends the
  // placed JoinRoom; the answer waits in the inbox.
  void Follow(const net::Redirect& redirect, const std::string& nickname, const std::string& ticket = "");

  std::string Inbox() const;
  // Runs between two waits for traffic: a relay served in this thread.
  void WhileWaiting(std::function<void()> step) { whileWaiting_ = std::move(step); }

 private:
  void Pump(int ms);

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  long disconnectData_ = -1;
  struct Received {
    net::Message message;
    Arrival arrival;
  };
  std::deque<Received> inbox_;
  std::function<void()> whileWaiting_;
};

// An ENet connection for the whole test program.
class EnetOnce {
 public:
  EnetOnce() { enet_initialize(); }
};

}  // namespace relay_test
