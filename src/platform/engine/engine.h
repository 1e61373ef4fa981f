#pragma once

// The engine: owns the scene's objects, the frame loop, time, scheduling,
// routines, scene loading and the services the game reaches the outside through.
//
// One frame (Frame(dt)), in this order:
//  1. replies and events of the outside services are delivered (Poll);
//  2. Start of components that have not started;
//  3. Update of every active component, in scene order;
//  4. due scheduled calls (scaled time), then resumed routines;
//  5. animators advance and fire their clip events;
//  6. trigger overlaps fire OnTriggerEnter2D;
//  7. audio sources advance (unscaled time);
//  8. destroyed objects are removed;
//  9. a requested scene load takes effect.
// deltaTime = unscaledDeltaTime x timeScale, so a time scale of 0 freezes
// countdowns, scheduled calls, routine waits and animation while Update runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"

namespace platform {

class StoredSettings;
class Device;
class OutsideService;
class Collider2D;
class Animator;
class AudioSource;

class Engine {
 public:
  struct Config {
    StoredSettings* settings = nullptr;  // required
    Device* device = nullptr;            // required
    std::uint64_t seed = 1;
    // Strict: unknown names are errors collected for tests and the driver;
    // otherwise they are logged warnings. Never a crash.
    bool strictNames = true;
  };

  explicit Engine(Config config);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // ---- objects ----
  // A new root object (or child of `parent`), active, placed last in scene order.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of the template's whole subtree, components included, as the last
  // child of `parent` (nullptr: a root).
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Removed at the end of the frame; from now on it takes no part in the frame.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // The first object in scene order with that name.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  // The first component of exactly class T on an active object, in scene order.
  template <class T>
  T* FindFirst() const {
    return static_cast<T*>(FindFirstOfType(TypeInfoOf<T>()));
  }
  Component* FindFirstOfType(const TypeInfo& type) const;
  Component* FindFirstOfTypeName(std::string_view typeName) const;
  // Calls f(GameObject&) for every object in scene order.
  void ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive = true) const;

  // ---- time ----
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t FrameCount() const { return frameCount_; }

  void Frame(float unscaledDt);

  // ---- named operations, scheduling, routines ----
  // Calls `op` on `target`; an unknown name is reported, not fatal.
  bool Call(Component& target, std::string_view op);
  // Runs `op` on `target` after `delay` seconds of scaled time, in the
  // scheduled-call step of a frame (a delay of 0 runs in the current frame if
  // asked before that step).
  void Invoke(Component& target, std::string_view op, float delay);
  void CancelInvokes(Component& target);
  RoutineHandle StartRoutine(Component& owner, Routine routine);

  // ---- scenes ----
  // Takes effect at the end of the frame.
  void LoadScene(std::string_view name);
  void LoadScene(int index);
  // Loads at once, outside any frame (the driver's `scene` command).
  bool LoadSceneNow(std::string_view name);
  const std::string& CurrentSceneName() const { return sceneName_; }
  int CurrentSceneIndex() const;
  std::optional<std::string> PendingSceneLoad() const { return pendingScene_; }

  // ---- services ----
  Random& random() { return random_; }
  StoredSettings& settings() { return *settings_; }
  Device& device() { return *device_; }
  void Log(std::string_view line);

  // Typed registry for the outside services (backend, ads, multiplayer).
  template <class S>
  void Provide(S* service) {
    services_[std::type_index(typeid(S))] = service;
  }
  template <class S>
  S* Get() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // Polled at the start of every frame.
  void AddPolledService(OutsideService* service);
  void RemovePolledService(OutsideService* service);

  // ---- errors ----
  void ReportError(std::string message);
  const std::vector<std::string>& Errors() const { return errors_; }
  std::vector<std::string> TakeErrors();
  bool Strict() const { return strict_; }

  // Called by GameObject when components must wake.
  void WakeSubtree(GameObject& object);
  bool Building() const { return building_ > 0; }

  // Colliders register themselves while enabled.
  void RegisterCollider(Collider2D* c);
  void UnregisterCollider(Collider2D* c);

  // The places of the scene singletons (see PerEngine), one per key: a
  // class's static `instance` is the key, the reference is this engine's.
  Component* SingletonOf(const void* key) const;
  void SetSingleton(const void* key, Component& target);

 private:
  friend class GameObject;
  struct Scheduled {
    Ref<Component> target;
    const TypeInfo::Operation* op;
    double due;
    std::uint64_t order;
  };
  struct Running {
    Ref<Component> owner;
    Routine routine;
    std::shared_ptr<bool> alive;
    std::uint64_t startedFrame;
    double waitUntil;
  };

  // The frame's lists (components and animators of active objects in scene
  // order) are walked from the hierarchy only after it changed: an object
  // made, moved, shown, hidden or destroyed, or a component added.
  void SceneChanged() { ++sceneVersion_; }
  void RefreshFrameLists();
  void ComponentAttached(Component& c);
  void RunScheduled();
  void RunRoutines();
  void AdvanceAnimators();
  void RunTriggers();
  void AdvanceAudio();
  void RemoveDestroyed();
  void PruneDestroyed(std::vector<std::unique_ptr<GameObject>>& objects);
  void DoSceneLoad(const std::string& name);
  bool ResumeRoutine(Running& r);
  // Deactivation stops a component's routines at once, so showing the object
  // again in the same frame does not bring them back.
  void StopRoutinesOf(const Component& owner);
  void MarkDestroyed(GameObject& object);
  std::unique_ptr<GameObject> CloneTree(const GameObject& original, GameObject* parent);

  StoredSettings* settings_;
  Device* device_;
  bool strict_;
  Random random_;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Scheduled> scheduled_;
  std::vector<Scheduled> dueScratch_, laterScratch_;
  std::uint64_t scheduleOrder_ = 0;
  // Targets whose calls were cancelled while the due calls run: their calls
  // due in the same step are skipped too.
  bool runningScheduled_ = false;
  std::vector<const Component*> cancelledWhileRunning_;
  std::vector<Running> routines_;
  std::vector<OutsideService*> polled_;
  std::vector<OutsideService*> polledScratch_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> collidersScratch_;
  std::vector<std::pair<std::weak_ptr<char>, std::weak_ptr<char>>> overlaps_;
  std::vector<std::string> errors_;
  std::uint64_t sceneVersion_ = 1;
  std::uint64_t listedVersion_ = 0;
  std::vector<Component*> activeComponents_;
  std::vector<Ref<Animator>> activeAnimators_;
  std::vector<Component*> frameScratch_;
  // Every audio source on an object of this engine, active or not (sound
  // plays on under a hidden object), in the order they were added.
  std::vector<Ref<AudioSource>> audioSources_;
  std::unordered_map<const void*, Ref<Component>> singletons_;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  bool anyDestroyed_ = false;
  int building_ = 0;

  std::string sceneName_;
  std::optional<std::string> pendingScene_;
};

}  // namespace platform
