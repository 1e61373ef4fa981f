#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/multiplayer/state_stream.h"

namespace platform {

class RoomClient;

// The network identity of an object: the service's id for it, its owner and
// the components its state stream passes through. An object created through
// the service gets one from it. An object placed by a scene builder is
// networked when the builder gives it one with a `sceneViewId` (unique in the
// scene, 1 or more); such an object belongs to the room's master client.
class NetworkView : public Behaviour<NetworkView> {
 public:
  static constexpr const char* kTypeName = "NetworkView";
  static void Bind(Binder<NetworkView>& b) { b.Field("sceneViewId", &NetworkView::sceneViewId); }

  NetworkView() = default;
  // A copy is a new object: the service gives it its identity.
  NetworkView(const NetworkView& other) : Behaviour(other), sceneViewId(other.sceneViewId) {}

  void Awake() override;

  // 0 until the service knows the object.
  std::int32_t ViewId() const { return viewId_; }
  int OwnerActor() const { return ownerActor_; }
  // Written by this device: it owns the object (a scene object: it is the
  // master client), or no room is joined yet.
  bool IsMine() const { return mine_; }
  bool IsSceneObject() const { return sceneViewId > 0; }

  // The stream's components, in hierarchy order, found when the service
  // took the object.
  const std::vector<Ref<Component>>& Observed() const { return observed_; }

  int sceneViewId = 0;

 private:
  friend class RoomClient;
  void Identify(std::int32_t viewId, int ownerActor, bool mine);
  void CollectObserved();

  std::int32_t viewId_ = 0;
  int ownerActor_ = 0;
  bool mine_ = true;
  std::vector<Ref<Component>> observed_;
};

}  // namespace platform
