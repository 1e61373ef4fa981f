#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/multiplayer/room_client.h"

namespace platform {

// The multiplayer service for component tests: the game's half is the real
// one (RoomClient), the service is the test. Every request is recorded; every
// reply and event is what the test pushes, delivered at the next Poll() as
// the real client's are.
class FakeMultiplayerService : public RoomClient {
 public:
  explicit FakeMultiplayerService(Engine& engine, Options options = {}) : RoomClient(engine, options) {}

  void Push(MultiplayerEvent event) { events_.push_back(std::move(event)); }

  const std::vector<MultiplayerRequest>& requests() const { return requests_; }
  // The requests of one kind, in order.
  template <class T>
  std::vector<T> Requests() const {
    std::vector<T> out;
    for (const auto& r : requests_) {
      if (const T* t = std::get_if<T>(&r)) out.push_back(*t);
    }
    return out;
  }
  template <class T>
  std::size_t Count() const {
    return Requests<T>().size();
  }
  void ClearRequests() { requests_.clear(); }

 protected:
  void Send(MultiplayerRequest request) override { requests_.push_back(std::move(request)); }
  std::vector<MultiplayerEvent> TakeEvents() override { return std::exchange(events_, {}); }

 private:
  std::vector<MultiplayerRequest> requests_;
  std::vector<MultiplayerEvent> events_;
};

}  // namespace platform
