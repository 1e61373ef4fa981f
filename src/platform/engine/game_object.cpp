/*
 * Keeps a scene object's place in the tree and the waking of its components in step. SetActive and
 * SetParent compare the active state of the whole parent chain before and after their change, and
 * only a difference sends PropagateActivation down the subtree. Attach wakes a single new
 * component by the same rules. Each of these changes also marks the engine's frame lists as out of
 * date.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "platform/engine/engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then own components, in reverse of creation.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the flag flips: under a hidden parent both readings are false, so no callback
  // runs.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  engine_->SceneChanged();
  const bool now = activeInHierarchy();
  if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  if (engine_->Building()) return;  // the engine wakes a built scene in one pass
  // Callbacks may add components or children: walk copies, off the heap for
  // the usual handful.
  boost::container::small_vector<Component*, 16> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (nowActive) {
      if (!activeInHierarchy()) return;  // a callback hid us again
      if (!c->awoken_) {
        // Set before the call, so a nested activation from inside Awake cannot run it a second
        // time.
        c->awoken_ = true;
        c->Awake();
      }
      // Tested again because Awake may have hidden the object, cleared enabled, or already enabled
      // the component through a nested pass.
      if (c->enabled && !c->enabledInHierarchy_ && activeInHierarchy()) {
        c->enabledInHierarchy_ = true;
        c->OnEnable();
      }
    } else {
      engine_->StopRoutinesOf(*c);
      if (c->enabledInHierarchy_) {
        c->enabledInHierarchy_ = false;
        c->OnDisable();
      }
    }
  }
  boost::container::small_vector<GameObject*, 64> kids;
  for (auto& child : children_) kids.push_back(child.get());
  for (GameObject* child : kids) {
    // A callback may have moved the child elsewhere; a child that is itself off was inactive
    // before and stays so.
    if (child->parent_ != this || !child->activeSelf_) continue;
    if (nowActive && !activeInHierarchy()) return;
    child->PropagateActivation(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  engine_->ComponentAttached(*c);
  if (engine_->Building() || !activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled && activeInHierarchy() && !c->enabledInHierarchy_) {
    c->enabledInHierarchy_ = true;
    c->OnEnable();
  }
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  const bool was = activeInHierarchy();
  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  // Erases only the emptied slot: ownership was moved out first, otherwise this would delete the
  // object.
  from.erase(it);
  parent_ = newParent;
  auto& to = newParent ? newParent->children_ : engine_->roots_;
  to.push_back(std::move(self));
  engine_->SceneChanged();
  const bool now = activeInHierarchy();
  if (was != now) PropagateActivation(now);
}

Vec3 GameObject::WorldPosition() const {
  Vec3 p = localPosition;
  // Adds offsets only, ignoring each parent's rotationZ: a child at x 1 under a root at x 5 gives
  // 6.
  for (const GameObject* o = parent_; o; o = o->parent_) p = p + o->localPosition;
  return p;
}

GameObject* GameObject::FindInChildren(std::string_view name, bool includeInactive) {
  if (pendingDestroy_) return nullptr;
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  // Depth first, the object before its children, so the earliest match in scene order wins among
  // duplicates.
  if (name_ == name) return this;
  for (auto& child : children_) {
    if (GameObject* found = child->FindInChildren(name, includeInactive)) return found;
  }
  return nullptr;
}

}  // namespace platform
