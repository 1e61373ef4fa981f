#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class Engine;

// A scene object: a name, an active-self flag, a place in the hierarchy, a
// position and a rotation about the view axis, an optional tag and its
// components. It owns its children and its components.
class GameObject : public Tracked {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Shows or hides the object; children follow. Becoming active in the
  // hierarchy wakes components that never were (Awake), then OnEnable.
  void SetActive(bool active);
  bool PendingDestroy() const { return pendingDestroy_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `parent` (nullptr: a root), keeping scene order last.
  void SetParent(GameObject* parent);
  // Room for children that will move here later (a marker that follows the
  // control it marks), so that the move in a frame does not grow the list.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }

  Vec3 localPosition;
  float rotationZ = 0;  // degrees about the axis pointing into the screen
  Vec3 WorldPosition() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  // Components of kind T on this object and below, in hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Engine& engine() const { return *engine_; }

  // The first object of this subtree (itself included) with that name.
  GameObject* FindInChildren(std::string_view name, bool includeInactive);

 private:
  friend class Engine;

  void Attach(std::unique_ptr<Component> component);
  void PropagateActivation(bool nowActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
