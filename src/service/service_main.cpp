/*
 * Blocks the stop signals and has one thread collect them with sigwait, so the callback runs as
 * ordinary code instead of inside a signal handler.
 */
#include "service/service_main.h"

#include <pthread.h>

namespace service {

StopSignals::StopSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() { Join(); }

void StopSignals::OnStop(std::function<void()> onStop) {
  waiter_ = std::thread([this, onStop = std::move(onStop)] {
    int signal = 0;
    sigwait(&signals_, &signal);
    if (!joining_) onStop();
  });
}

void StopSignals::Join() {
  if (!waiter_.joinable()) return;
  // Set before the signal is sent, so the woken waiter skips the callback.
  joining_ = true;
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}

}  // namespace service
