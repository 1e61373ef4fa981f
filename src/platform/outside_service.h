#pragma once

namespace platform {

// An outside service (the backend, advertising) whose replies and
// events must reach the game on its frame loop. The engine calls Poll() once
// at the start of every frame; a service runs its queued callbacks there and
// nowhere else, so game code never sees another thread.
class OutsideService {
 public:
  virtual ~OutsideService() = default;
  virtual void Poll() = 0;
};

}  // namespace platform
