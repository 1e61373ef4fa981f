#pragma once

#include <span>

#include <boost/container/small_vector.hpp>

#include "platform/engine/ref.h"

namespace platform {

class Animator;

// The bool parameters a component sets on its animator every frame: their
// names are resolved once for each animator it drives, so a frame sets them
// by index.
class BoolParams {
 public:
  // Sets names[i] to values[i]. The names are the same table on every call.
  void Push(Animator* animator, std::span<const char* const> names, std::span<const bool> values);

 private:
  Ref<Animator> resolvedFor_;
  // A component sets a handful: resolving them for a new animator (a fighter
  // of the next battle) stays off the heap.
  boost::container::small_vector<int, 16> index_;
};

}  // namespace platform
