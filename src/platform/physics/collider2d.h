#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

// A 2D trigger collider (circle or box) centred on its object plus `offset`.
// Entry events reach every component of both objects, with the other collider;
// the other object's tag tells what was touched.
class Collider2D : public Behaviour<Collider2D> {
 public:
  static constexpr const char* kTypeName = "Collider2D";
  enum class Shape { kCircle, kBox };

  Collider2D() = default;
  // A copy (Instantiate) registers itself when it is enabled, like any new collider.
  Collider2D(const Collider2D& other);
  static Collider2D Circle(float radius);
  static Collider2D Box(float width, float height);

  bool Overlaps(const Collider2D& other) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Collider2D() override;

  Shape shape = Shape::kCircle;
  float radius = 0.5f;
  float width = 1, height = 1;
  Vec3 offset;
  bool isTrigger = true;

 private:
  bool registered_ = false;
};

}  // namespace platform
