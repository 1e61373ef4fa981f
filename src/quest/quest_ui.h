#pragma once

// Small pieces the quest's components share: numbers on labels and the
// boolean parameters they mirror into animators every frame.

#include <array>
#include <cstddef>
#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/ref.h"
#include "platform/ui/text_label.h"

namespace quest {

// A stat written as a plain decimal integer.
inline void ShowNumber(platform::TextLabel* label, int value) {
  if (label) label->text = std::to_string(value);
}

// Writes N named booleans into an animator, resolving the names once per animator.
template <std::size_t N>
class ParamWriter {
 public:
  explicit ParamWriter(const std::array<const char*, N>& names) : names_(names) {}

  void Write(platform::Animator* a, const std::array<bool, N>& values) {
    if (!a) return;
    if (for_.get() != a) {
      for (std::size_t i = 0; i < N; ++i) index_[i] = a->ParamIndex(names_[i]);
      for_ = a;
    }
    for (std::size_t i = 0; i < N; ++i) a->SetBool(index_[i], values[i]);
  }

 private:
  std::array<const char*, N> names_;
  std::array<int, N> index_{};
  platform::Ref<platform::Animator> for_;
};

}  // namespace quest
