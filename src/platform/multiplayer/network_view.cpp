/*
 * Announces scene objects to the multiplayer service and keeps the identity and stream components
 * of a networked object.
 */
#include "platform/multiplayer/network_view.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace platform {

void NetworkView::Awake() {
  if (!IsSceneObject()) return;
  if (auto* service = engine().Get<MultiplayerService>()) service->AttachSceneView(*this);
}

void NetworkView::Identify(std::int32_t viewId, int ownerActor, bool mine) {
  viewId_ = viewId;
  ownerActor_ = ownerActor;
  mine_ = mine;
}

void NetworkView::CollectObserved() {
  observed_.clear();
  for (Component* c : gameObject().GetComponentsInChildren<Component>(true)) {
    // Components share one stream in this order, so it has to match between the sender and the
    // receiver.
    if (dynamic_cast<StateStreamObserver*>(c)) observed_.emplace_back(c);
  }
}

}  // namespace platform
