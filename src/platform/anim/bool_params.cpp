/*
 * Copies a row of named booleans into an animator, looking up their names again only when the
 * animator or the number of names changes.
 */
#include "platform/anim/bool_params.h"

#include "platform/anim/animator.h"

namespace platform {

void BoolParams::Push(Animator* animator, std::span<const char* const> names, std::span<const bool> values) {
  if (!animator) return;
  // Only the count is compared, so callers must keep the same names in the same order for one
  // animator.
  if (resolvedFor_.get() != animator || index_.size() != names.size()) {
    index_.clear();
    for (const char* name : names) index_.push_back(animator->ParamIndex(name));
    resolvedFor_ = animator;
  }
  for (std::size_t i = 0; i < index_.size() && i < values.size(); ++i) animator->SetBool(index_[i], values[i]);
}

}  // namespace platform
