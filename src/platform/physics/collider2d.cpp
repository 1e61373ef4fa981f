/*
 * Tests whether two colliders overlap and keeps each one's registration with the engine in step
 * with being enabled. A test first reduces both to a world-space centre with radius and half
 * sizes, then picks the formula for the pair of shapes; edges that just touch count as
 * overlapping.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {

// Leaves registered_ at false: the engine was given the original's address, not the copy's.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour<Collider2D>(other),
      shape(other.shape),
      radius(other.radius),
      width(other.width),
      height(other.height),
      offset(other.offset),
      isTrigger(other.isTrigger) {}

Collider2D Collider2D::Circle(float r) {
  Collider2D c;
  c.shape = Shape::kCircle;
  c.radius = r;
  return c;
}

Collider2D Collider2D::Box(float w, float h) {
  Collider2D c;
  c.shape = Shape::kBox;
  c.width = w;
  c.height = h;
  return c;
}

namespace {

struct Placed {
  Collider2D::Shape shape;
  float x, y, r, hw, hh;
};

Placed Place(const Collider2D& c) {
  Vec3 p = c.gameObject().WorldPosition() + c.offset;
  return {c.shape, p.x, p.y, c.radius, c.width / 2, c.height / 2};
}

// Clamping the circle's centre to the box gives the box's nearest point. Radius 1 at (3, 0)
// against a 4 by 2 box at the origin: nearest (2, 0), squared distance 1, so they touch.
bool CircleBox(const Placed& c, const Placed& b) {
  float cx = std::clamp(c.x, b.x - b.hw, b.x + b.hw);
  float cy = std::clamp(c.y, b.y - b.hh, b.y + b.hh);
  float dx = c.x - cx, dy = c.y - cy;
  return dx * dx + dy * dy <= c.r * c.r;
}

}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
  Placed a = Place(*this), b = Place(other);
  if (a.shape == Shape::kCircle && b.shape == Shape::kCircle) {
    float dx = a.x - b.x, dy = a.y - b.y, rr = a.r + b.r;
    return dx * dx + dy * dy <= rr * rr;
  }
  if (a.shape == Shape::kBox && b.shape == Shape::kBox) {
    return std::fabs(a.x - b.x) <= a.hw + b.hw && std::fabs(a.y - b.y) <= a.hh + b.hh;
  }
  return a.shape == Shape::kCircle ? CircleBox(a, b) : CircleBox(b, a);
}

void Collider2D::OnEnable() {
  if (!registered_) engine().RegisterCollider(this);
  registered_ = true;
}

void Collider2D::OnDisable() {
  if (registered_) engine().UnregisterCollider(this);
  registered_ = false;
}

// Ends a registration that OnDisable has not already ended.
Collider2D::~Collider2D() {
  if (registered_) engine().UnregisterCollider(this);
}

}  // namespace platform
