#pragma once

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace duel {

// The arena camera's shaker. Shake() only builds the routine: the caller
// starts it on itself, so the jolt belongs to whoever struck.
class CameraShake : public platform::Behaviour<CameraShake> {
 public:
  static constexpr const char* kTypeName = "CameraShake";

  // The most recently created shaker.
  static inline platform::PerEngine<CameraShake> instance;

  void Awake() override;

  platform::Routine Shake(float duration, float magnitude);
};

}  // namespace duel
