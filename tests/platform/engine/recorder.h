/*
 * Lets a test read back what the engine did to its objects. The log is held by a shared pointer,
 * so recorders given the same one write a single interleaved history, which outlives the objects
 * themselves.
 */
#pragma once

// A component that writes every callback it receives, with its object's
// name, into a shared log, so tests can check the order the engine calls.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace engine_testing {

using Log = std::shared_ptr<std::vector<std::string>>;

inline Log NewLog() { return std::make_shared<std::vector<std::string>>(); }

class Recorder : public platform::Behaviour<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";

  // Without an argument the recorder gets a log of its own, read through log(). A copied recorder
  // shares the log of its source.
  explicit Recorder(Log log = NewLog()) : log_(std::move(log)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override {
    Note("Start");
    // To have an effect, invokeInStart must be set before Start runs; while it is empty nothing is
    // scheduled.
    if (!invokeInStart.empty()) Invoke(invokeInStart, invokeDelay);
  }
  void Update() override {
    Note("Update");
    ++updates;
    countdown -= engine().deltaTime();
  }
  void Ping() { Note("Ping"); }
  void Pong() { Note("Pong"); }

  static void Bind(platform::Binder<Recorder>& b) {
    b.Op("Ping", &Recorder::Ping).Op("Pong", &Recorder::Pong);
    b.Field("updates", &Recorder::updates).Field("countdown", &Recorder::countdown);
  }

  const Log& log() const { return log_; }
  std::string invokeInStart;
  float invokeDelay = 0;
  int updates = 0;
  float countdown = 10;

 private:
  // The name is read at the moment of the call, so a copy named like its original writes identical
  // lines.
  void Note(const char* what) { log_->push_back(gameObject().name() + "." + what); }
  Log log_;
};

}  // namespace engine_testing
