#include "duel/camera_shake.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace duel {
namespace {

// Takes the shaker's object by checked reference: the routine may outlive it.
platform::Routine ShakeObject(platform::Ref<platform::GameObject> target, float duration, float magnitude) {
  platform::GameObject* o = target.get();
  if (!o) co_return;
  platform::Engine& engine = o->engine();
  // A shake started during another one rests where that one left the camera.
  const platform::Vec3 rest = o->localPosition;
  float elapsed = 0;
  bool first = true;
  while (elapsed < duration) {
    o = target.get();
    if (!o) co_return;
    // Paused (no frame time): hold the jolt where it is until play resumes.
    if (first || engine.deltaTime() > 0) {
      const float r1 = engine.random().Value(-1, 1);
      const float r2 = engine.random().Value(-1, 1);
      o->localPosition = {r1 * magnitude, r2 * magnitude, rest.z};
    }
    first = false;
    elapsed += engine.deltaTime();
    co_await platform::NextFrame{};
  }
  if ((o = target.get())) o->localPosition = rest;
}

}  // namespace

void CameraShake::Awake() { instance.Set(*this); }

platform::Routine CameraShake::Shake(float duration, float magnitude) {
  return ShakeObject(&gameObject(), duration, magnitude);
}

}  // namespace duel
