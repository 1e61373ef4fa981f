#include "platform/engine/engine.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#include <boost/container/small_vector.hpp>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/engine/scene_catalog.h"
#include "platform/outside_service.h"
#include "platform/physics/collider2d.h"
#include "platform/storage/stored_settings.h"

namespace platform {
namespace {

// Scheduled times are sums of frame times; allow for rounding.
constexpr double kTimeEpsilon = 1e-9;

// A template, not a std::function: a walk in a frame must not allocate.
template <class F>
void Traverse(const std::vector<std::unique_ptr<GameObject>>& objects, bool includeInactive, const F& f) {
  for (const auto& o : objects) {
    if (o->PendingDestroy()) continue;
    if (!includeInactive && !o->activeSelf()) continue;
    f(*o);
    Traverse(o->children(), includeInactive, f);
  }
}

}  // namespace

Engine::Engine(Config config)
    : settings_(config.settings), device_(config.device), strict_(config.strictNames), random_(config.seed) {
  // Room for the calls, routines and touches a scene keeps going, so that
  // starting one in a frame does not grow the lists.
  constexpr std::size_t kListRoom = 64;
  scheduled_.reserve(kListRoom);
  dueScratch_.reserve(kListRoom);
  laterScratch_.reserve(kListRoom);
  routines_.reserve(kListRoom);
  overlaps_.reserve(kListRoom);
  GiveRoutineBlock(TakeRoutineBlock(1), 1);  // fills the routine blocks before any frame
}

Engine::~Engine() {
  routines_.clear();
  scheduled_.clear();
  ++building_;  // no callbacks while tearing down
  roots_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  // Taken before the pointer is moved into the list; the object itself stays at the same address.
  GameObject& ref = *object;
  ref.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  SceneChanged();
  return ref;
}

// Builds the copy detached: parent_ is set, but the caller must put the result into the parent's
// list. The persistent_ flag is not carried over, and children awaiting destruction are left out.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, GameObject* parent) {
  auto copy = std::make_unique<GameObject>(*this, original.name());
  copy->parent_ = parent;
  copy->tag_ = original.tag_;
  copy->activeSelf_ = original.activeSelf_;
  copy->localPosition = original.localPosition;
  copy->rotationZ = original.rotationZ;
  for (const auto& c : original.components_) {
    auto cloned = c->Clone();
    // Clone returns null for a class that cannot be copy-constructed; the rest of the object is
    // still copied.
    if (!cloned) {
      ReportError("component " + c->Type().Name() + " on " + original.name() + " cannot be copied");
      continue;
    }
    copy->Attach(std::move(cloned));
  }
  for (const auto& child : original.children_) {
    if (!child->PendingDestroy()) copy->children_.push_back(CloneTree(*child, copy.get()));
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  ++building_;
  auto copy = CloneTree(original, parent);
  --building_;
  GameObject& ref = *copy;
  (parent ? parent->children_ : roots_).push_back(std::move(copy));
  SceneChanged();
  // Inside a scene builder the copy stays asleep here, because DoSceneLoad wakes the new roots
  // once the builder is done.
  if (!Building() && ref.activeInHierarchy()) WakeSubtree(ref);
  return ref;
}

void Engine::MarkDestroyed(GameObject& object) {
  SceneChanged();
  object.pendingDestroy_ = true;
  for (auto& child : object.children_) MarkDestroyed(*child);
}

void Engine::Destroy(GameObject& object) {
  // A second call changes nothing, since the subtree is already flagged.
  if (object.pendingDestroy_) return;
  MarkDestroyed(object);
  anyDestroyed_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // DoSceneLoad looks at persistent_ on roots alone, so a child has to become a root to survive.
  if (object.parent()) object.SetParent(nullptr);
  object.persistent_ = true;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
  Traverse(roots_, includeInactive, f);
}

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
  for (const auto& root : roots_) {
    if (GameObject* found = root->FindInChildren(name, includeInactive)) return found;
  }
  return nullptr;
}

namespace {

// The first component, on an active object in scene order, that `matches`.
template <class Match>
Component* FirstComponent(const std::vector<std::unique_ptr<GameObject>>& objects, const Match& matches) {
  for (const auto& o : objects) {
    if (o->PendingDestroy() || !o->activeSelf()) continue;
    for (const auto& c : o->components()) {
      if (matches(*c)) return c.get();
    }
    if (Component* found = FirstComponent(o->children(), matches)) return found;
  }
  return nullptr;
}

}  // namespace

Component* Engine::FindFirstOfType(const TypeInfo& type) const {
  // Compares the address of the type record, so a component of a derived class with its own record
  // does not match.
  return FirstComponent(roots_, [&type](const Component& c) { return &c.Type() == &type; });
}

Component* Engine::FindFirstOfTypeName(std::string_view typeName) const {
  return FirstComponent(roots_, [typeName](const Component& c) { return c.Type().Name() == typeName; });
}

void Engine::WakeSubtree(GameObject& object) {
  if (object.activeInHierarchy() && !object.PendingDestroy()) object.PropagateActivation(true);
}

// ---------------------------------------------------------------- frame

void Engine::ComponentAttached(Component& c) {
  SceneChanged();
  // The exact type test is what makes the static_cast valid.
  if (&c.Type() == &TypeInfoOf<AudioSource>()) audioSources_.emplace_back(static_cast<AudioSource*>(&c));
}

void Engine::RefreshFrameLists() {
  if (listedVersion_ == sceneVersion_) return;
  listedVersion_ = sceneVersion_;
  activeComponents_.clear();
  activeAnimators_.clear();
  // Room for every component, shown or hidden: showing an object later in
  // the scene then never grows the frame's lists.
  const TypeInfo& animatorType = TypeInfoOf<Animator>();
  std::size_t all = 0, animators = 0;
  Traverse(roots_, true, [&](GameObject& o) {
    all += o.components_.size();
    for (const auto& c : o.components_) animators += &c->Type() == &animatorType;
  });
  activeComponents_.reserve(all);
  frameScratch_.reserve(all);
  activeAnimators_.reserve(animators);
  Traverse(roots_, false, [&](GameObject& o) {
    for (const auto& c : o.components_) {
      activeComponents_.push_back(c.get());
      if (&c->Type() == &animatorType) activeAnimators_.emplace_back(static_cast<Animator*>(c.get()));
    }
  });
}

void Engine::Frame(float unscaledDt) {
  if (unscaledDt < 0) unscaledDt = 0;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDt;
  deltaTime_ = unscaledDt * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDt;

  // 1. Outside services deliver replies and events on the frame loop.
  // A service may remove itself (or another) while polled: walk a copy.
  polledScratch_ = polled_;
  for (OutsideService* s : polledScratch_) {
    if (std::find(polled_.begin(), polled_.end(), s) != polled_.end()) s->Poll();
  }

  // Callbacks may change the hierarchy: each step works on a copy of the
  // list as it stood when the step began.
  std::vector<Component*>& comps = frameScratch_;
  // 2. Start.
  RefreshFrameLists();
  comps = activeComponents_;
  for (Component* c : comps) {
    if (!c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
  // 3. Update, in scene order. Objects created this frame wait for the next.
  RefreshFrameLists();
  comps = activeComponents_;
  for (Component* c : comps) {
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();
  }
  // 4. Scheduled calls, then routines.
  RunScheduled();
  RunRoutines();
  // 5. Animation.
  AdvanceAnimators();
  // 6. Triggers.
  RunTriggers();
  // 7. Sound positions.
  AdvanceAudio();
  // 8. Removal, 9. scene load.
  RemoveDestroyed();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    pendingScene_.reset();
    DoSceneLoad(name);
  }
}

bool Engine::Call(Component& target, std::string_view op) {
  const auto* fn = target.Type().FindOperation(op);
  if (!fn) {
    ReportError("unknown operation " + std::string(op) + " of " + target.Type().Name());
    return false;
  }
  (*fn)(target);
  return true;
}

void Engine::Invoke(Component& target, std::string_view op, float delay) {
  const auto* fn = target.Type().FindOperation(op);
  if (!fn) {
    ReportError("cannot schedule unknown operation " + std::string(op) + " of " + target.Type().Name());
    return;
  }
  // A negative delay counts as 0. At time 10 a delay of 1.5 gives a due time of 11.5; the rising
  // order number settles ties.
  scheduled_.push_back({Ref<Component>(target), fn, time_ + std::max(0.f, delay), scheduleOrder_++});
}

void Engine::CancelInvokes(Component& target) {
  std::erase_if(scheduled_, [&target](const Scheduled& s) { return s.target.get() == &target; });
  // Calls already due have been moved out of scheduled_ into a local list of RunScheduled, beyond
  // the reach of the erase above.
  if (runningScheduled_) cancelledWhileRunning_.push_back(&target);
}

void Engine::RunScheduled() {
  // Frozen time holds every scheduled call, those asked for with no delay too.
  if (scheduled_.empty() || (timeScale_ == 0 && deltaTime_ == 0)) return;
  // Both lists keep their room from frame to frame.
  std::vector<Scheduled>& due = dueScratch_;
  std::vector<Scheduled>& later = laterScratch_;
  due.clear();
  later.clear();
  for (auto& s : scheduled_) {
    if (!s.target) continue;  // its component is gone
    (s.due <= time_ + kTimeEpsilon ? due : later).push_back(std::move(s));
  }
  scheduled_.swap(later);
  // The order breaks every tie, so a plain sort keeps the order of asking.
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  runningScheduled_ = true;
  cancelledWhileRunning_.clear();
  for (auto& s : due) {
    Component* c = s.target.get();
    if (!c || c->gameObject().PendingDestroy()) continue;
    if (std::find(cancelledWhileRunning_.begin(), cancelledWhileRunning_.end(), c) != cancelledWhileRunning_.end()) {
      continue;
    }
    (*s.op)(*c);
  }
  runningScheduled_ = false;
}

// Runs the routine to its next wait and records when it may go on; false means it has finished.
// Since the routine may start others and make routines_ reallocate, r must not be an element of
// that list.
bool Engine::ResumeRoutine(Running& r) {
  r.routine.Resume();
  if (r.routine.Done()) return false;
  auto wait = r.routine.CurrentWait();
  r.startedFrame = frameCount_;
  // At time 4, a wait of 0.5 seconds gives 4.5. Other waits go by startedFrame and leave this at
  // 0.
  r.waitUntil = wait.kind == Routine::Wait::Kind::kSeconds ? time_ + wait.seconds : 0;
  return true;
}

namespace {

// Free lists of routine blocks by size, in steps of kStep bytes: a block
// given back waits for the next routine of its size, so that routines started
// in steady frames (a camera shake, a fade) stop reaching the heap once the
// first of each have run. Larger blocks come from the heap every time.
class RoutineBlocks {
 public:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kClasses = 64;

  void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    {
      std::lock_guard lock(mutex_);
      if (Free* f = free_[c]) {
        free_[c] = f->next;
        return f;
      }
    }
    return ::operator new((c + 1) * kStep);
  }

  void Give(void* block, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
      ::operator delete(block);
      return;
    }
    std::lock_guard lock(mutex_);
    free_[c] = new (block) Free{free_[c]};
  }

 private:
  struct Free {
    Free* next;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

  std::mutex mutex_;
  std::array<Free*, kClasses> free_{};
};

RoutineBlocks& Blocks() {
  // Never freed: a routine may outlive every engine until the process ends.
  static auto* blocks = [] {
    auto* b = new RoutineBlocks();
    // A few blocks of each common size before the first engine runs a frame,
    // so that the first routines of a match (a shake on the first hit) find
    // them waiting.
    constexpr int kEach = 8;
    for (std::size_t size = RoutineBlocks::kStep; size <= 16 * RoutineBlocks::kStep; size += RoutineBlocks::kStep) {
      void* taken[kEach];
      for (auto& t : taken) t = b->Take(size);
      for (auto* t : taken) b->Give(t, size);
    }
    return b;
  }();
  return *blocks;
}

}  // namespace

void* TakeRoutineBlock(std::size_t size) { return Blocks().Take(size); }
void GiveRoutineBlock(void* block, std::size_t size) { Blocks().Give(block, size); }

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  auto alive = std::allocate_shared<bool>(RoutineAllocator<bool>(), true);
  RoutineHandle handle(alive);
  if (!routine.Valid() || !owner.IsActiveAndEnabled()) return handle;
  Running r{Ref<Component>(owner), std::move(routine), alive, frameCount_, 0};
  // Runs at once up to its first wait, as a call would.
  if (!ResumeRoutine(r)) {
    *alive = false;
    return handle;
  }
  routines_.push_back(std::move(r));
  return handle;
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& r : routines_) {
    // Clears the flag only; the entry itself leaves the list in the sweep that ends RunRoutines.
    if (r.owner.get() == &owner) *r.alive = false;
  }
}

void Engine::RunRoutines() {
  // The count is fixed up front, so routines started during this step are not resumed until the
  // next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    Running& r = routines_[i];
    if (!*r.alive) continue;
    Component* owner = r.owner.get();
    if (!owner || !owner->IsActiveAndEnabled()) {
      *r.alive = false;  // stopped with its object
      continue;
    }
    // A wait in seconds is measured in scaled time. Any other wait ends on the next frame: a
    // routine last resumed in frame 10 is ready in frame 11.
    const auto wait = r.routine.CurrentWait();
    bool ready =
        wait.kind == Routine::Wait::Kind::kSeconds ? time_ + kTimeEpsilon >= r.waitUntil : frameCount_ > r.startedFrame;
    if (!ready) continue;
    // Resuming may start routines (push_back): work on a moved-out entry.
    Running moved = std::move(routines_[i]);
    bool goesOn = ResumeRoutine(moved);
    if (!goesOn) *moved.alive = false;
    // Stored by index, because a push_back during the resume may have moved the list and left r
    // dangling.
    routines_[i] = std::move(moved);
  }
  std::erase_if(routines_, [](const Running& r) { return !*r.alive; });
}

void Engine::AdvanceAnimators() {
  RefreshFrameLists();
  // Only the frame's steps refresh the list, so clip events that change the
  // hierarchy leave it as it stood; the references see animators that went.
  for (const auto& ref : activeAnimators_) {
    if (Animator* a = ref.get(); a && a->IsActiveAndEnabled()) a->Advance(deltaTime_);
  }
}

void Engine::RegisterCollider(Collider2D* c) {
  // A duplicate entry would make RunTriggers test a collider against itself.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Engine::UnregisterCollider(Collider2D* c) {
  std::erase(colliders_, c);
  // A collider that comes back while still overlapping enters again.
  const auto token = c->LifetimeToken().lock();
  std::erase_if(overlaps_, [&token](const auto& p) { return p.first.lock() == token || p.second.lock() == token; });
}

void Engine::RunTriggers() {
  std::erase_if(overlaps_, [](const auto& p) { return p.first.expired() || p.second.expired(); });
  if (colliders_.size() < 2) return;
  struct Enter {
    Ref<Collider2D> a, b;
  };
  // A touch is rare and a scene has a handful of colliders: neither list
  // needs the heap in a frame.
  boost::container::small_vector<Enter, 4> entered;
  collidersScratch_ = colliders_;
  const auto& colliders = collidersScratch_;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      Collider2D* a = colliders[i];
      Collider2D* b = colliders[j];
      if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
      if (!a->isTrigger && !b->isTrigger) continue;
      auto ta = a->LifetimeToken(), tb = b->LifetimeToken();
      auto known = std::find_if(overlaps_.begin(), overlaps_.end(), [&](const auto& p) {
        auto pa = p.first.lock(), pb = p.second.lock();
        auto la = ta.lock(), lb = tb.lock();
        return (pa == la && pb == lb) || (pa == lb && pb == la);
      });
      const bool touching = a->Overlaps(*b);
      if (touching && known == overlaps_.end()) {
        overlaps_.emplace_back(ta, tb);
        entered.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b)});
      } else if (!touching && known != overlaps_.end()) {
        overlaps_.erase(known);
      }
    }
  }
  auto notify = [](Collider2D* self, Collider2D* other) {
    boost::container::small_vector<Ref<Component>, 8> comps;
    for (const auto& c : self->gameObject().components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      if (Component* c = ref.get(); c && c->IsActiveAndEnabled()) c->OnTriggerEnter2D(*other);
    }
  };
  for (auto& e : entered) {
    if (e.a && e.b) notify(e.a.get(), e.b.get());
    if (e.a && e.b) notify(e.b.get(), e.a.get());
  }
}

void Engine::AdvanceAudio() {
  // A source advances on its own: the order of the list does not matter.
  for (const auto& ref : audioSources_) {
    AudioSource* s = ref.get();
    // Unscaled time lets sound run on while the time scale is 0.
    if (s && !s->gameObject().PendingDestroy()) s->Advance(unscaledDeltaTime_);
  }
}

void Engine::RemoveDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  SceneChanged();
  std::erase_if(audioSources_, [](const Ref<AudioSource>& s) { return !s || s->gameObject().PendingDestroy(); });
  PruneDestroyed(roots_);
}

void Engine::PruneDestroyed(std::vector<std::unique_ptr<GameObject>>& objects) {
  // Moved out before deletion: destructors may look at the hierarchy.
  boost::container::small_vector<std::unique_ptr<GameObject>, 8> doomed;
  for (auto& o : objects) {
    if (o->PendingDestroy()) doomed.push_back(std::move(o));
  }
  std::erase_if(objects, [](const auto& o) { return !o; });
  for (auto& o : objects) PruneDestroyed(o->children_);
  doomed.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(std::string_view name) {
  // Checked at the time of the request, so a wrong name is reported to the caller's frame and
  // leaves an earlier request in place. A later valid request replaces the earlier one.
  if (!SceneCatalog::BuilderFor(name)) {
    ReportError("no scene named " + std::string(name));
    return;
  }
  pendingScene_ = std::string(name);
}

void Engine::LoadScene(int index) {
  const auto& order = SceneCatalog::Order();
  // With three scenes, positions 0 to 2 are accepted.
  if (index < 0 || index >= static_cast<int>(order.size())) {
    ReportError("no scene at position " + std::to_string(index));
    return;
  }
  LoadScene(order[static_cast<std::size_t>(index)]);
}

// Must be called outside Frame: it deletes the old objects at once, while a running step would
// still hold pointers to their components.
bool Engine::LoadSceneNow(std::string_view name) {
  if (!SceneCatalog::BuilderFor(name)) {
    ReportError("no scene named " + std::string(name));
    return false;
  }
  // An older request would otherwise replace this scene at the end of the next frame.
  pendingScene_.reset();
  DoSceneLoad(std::string(name));
  return true;
}

int Engine::CurrentSceneIndex() const { return SceneCatalog::IndexOf(sceneName_); }

void Engine::DoSceneLoad(const std::string& name) {
  const SceneCatalog::Builder* builder = SceneCatalog::BuilderFor(name);
  if (!builder) return;
  // Everything not kept across loads goes, with its scheduled calls and routines.
  for (auto& root : roots_) {
    if (!root->persistent_) MarkDestroyed(*root);
  }
  anyDestroyed_ = true;
  ++building_;
  RemoveDestroyed();
  --building_;
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return !s.target; }),
                   scheduled_.end());
  settings_->Save();

  sceneName_ = name;
  const std::size_t firstNew = roots_.size();
  ++building_;
  (*builder)(*this);
  --building_;
  // Wake the new scene in scene order, as if it had just been loaded whole.
  std::vector<GameObject*> fresh;
  for (std::size_t i = firstNew; i < roots_.size(); ++i) fresh.push_back(roots_[i].get());
  for (GameObject* o : fresh) WakeSubtree(*o);
  // Hidden objects wake when first shown; their animators look up their
  // events now, so that a show in a frame looks nothing up.
  const TypeInfo& animatorType = TypeInfoOf<Animator>();
  ForEachObject([&animatorType](GameObject& o) {
    if (o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      if (&c->Type() == &animatorType) static_cast<Animator*>(c.get())->FindEventTargets();
    }
  });
}

// ---------------------------------------------------------------- services

Component* Engine::SingletonOf(const void* key) const {
  auto it = singletons_.find(key);
  // Null both when the key was never set and when its component has since been deleted, as the
  // reference does not own it.
  return it == singletons_.end() ? nullptr : it->second.get();
}

void Engine::SetSingleton(const void* key, Component& target) { singletons_[key] = Ref<Component>(target); }

void Engine::Log(std::string_view line) { device_->Log(line); }

void Engine::AddPolledService(OutsideService* service) {
  // A service is polled once per frame however often it is added. The pointer is not owned, so the
  // service must be removed before it is deleted.
  if (std::find(polled_.begin(), polled_.end(), service) == polled_.end()) polled_.push_back(service);
}

void Engine::RemovePolledService(OutsideService* service) { std::erase(polled_, service); }

void Engine::ReportError(std::string message) {
  if (strict_) {
    errors_.push_back(std::move(message));
  } else {
    device_->Log("warning: " + message);
  }
}

std::vector<std::string> Engine::TakeErrors() {
  std::vector<std::string> out;
  // The swap hands over the collected errors and leaves the list empty, so each error is taken
  // once.
  out.swap(errors_);
  return out;
}

}  // namespace platform
