/*
 * Makes each clip at most once, on whichever thread claims it first. Workers take entries in table
 * order through next_, while Find and WaitUntilAllReady call the same Make, so an entry's atomic
 * state alone decides who synthesises and who waits. Aliases hold no clip; Resolve sends them to
 * their target.
 */
#include "client/sound/catalogue.h"

#include "client/sound/canvas.h"
#include "client/sound/cue_table.h"

namespace sound {

struct Catalogue::Entry {
  enum State { kPending, kMaking, kReady };
  Recipe recipe;
  Clip clip;
  std::size_t alias = 0;
  bool isAlias = false;
  std::atomic<int> state{kPending};
};

Catalogue::Catalogue() : Catalogue(Options{}) {}

Catalogue::Catalogue(Options options) : rate_(options.sampleRate) {
  for (Recipe& r : CueTable()) {
    auto e = std::make_unique<Entry>();
    e->recipe = std::move(r);
    byId_.emplace(e->recipe.id, entries_.size());
    entries_.push_back(std::move(e));
  }
  // A second pass, because an alias may name an entry later in the table. An unknown target makes
  // at() throw.
  for (auto& e : entries_) {
    if (e->recipe.aliasOf.empty()) continue;
    e->isAlias = true;
    e->alias = byId_.at(e->recipe.aliasOf);
    e->state = Entry::kReady;  // nothing of its own to make
  }
  // Started last: workers read entries_ without a lock, so it must not change from here on.
  for (int w = 0; w < options.workers; ++w) workers_.emplace_back([this] { WorkerLoop(); });
}

Catalogue::~Catalogue() {
  // Workers check this only between clips, so the join can wait for one clip to finish.
  stopping_ = true;
  for (auto& w : workers_) w.join();
}

void Catalogue::WorkerLoop() {
  while (!stopping_) {
    const std::size_t i = next_.fetch_add(1);
    if (i >= entries_.size()) return;
    Make(*entries_[i]);
  }
}

void Catalogue::Make(Entry& e) const {
  int expected = Entry::kPending;
  if (e.state.compare_exchange_strong(expected, Entry::kMaking)) {
    Canvas canvas = e.recipe.make(rate_, e.recipe.variant);
    // Only effects are trimmed; cutting a loop would break its seam.
    if (e.recipe.kind == ClipKind::kEffect) canvas.TrimTail(0.001f, 0.005);
    e.clip.id = e.recipe.id;
    e.clip.sampleRate = rate_;
    e.clip.channels = 1;
    e.clip.loop = e.recipe.loop;
    e.clip.kind = e.recipe.kind;
    e.clip.samples = canvas.Take();
    {
      // Changing the state under the mutex stops a waiter from missing the notify between its
      // check and its sleep. The clip is complete by then.
      std::lock_guard lock(mutex_);
      e.state = Entry::kReady;
    }
    madeOne_.notify_all();
    return;
  }
  // The failed exchange has put the actual state into expected.
  if (expected == Entry::kReady) return;
  std::unique_lock lock(mutex_);
  madeOne_.wait(lock, [&e] { return e.state == Entry::kReady; });
}

Catalogue::Entry* Catalogue::Resolve(std::string_view id) const {
  const auto it = byId_.find(id);
  if (it == byId_.end()) return nullptr;
  Entry* e = entries_[it->second].get();
  return e->isAlias ? entries_[e->alias].get() : e;
}

const Clip* Catalogue::Find(std::string_view id) const {
  Entry* e = Resolve(id);
  if (e == nullptr) return nullptr;
  Make(*e);
  return &e->clip;
}

bool Catalogue::Knows(std::string_view id) const { return byId_.find(id) != byId_.end(); }

bool Catalogue::IsReady(std::string_view id) const {
  const Entry* e = Resolve(id);
  return e != nullptr && e->state == Entry::kReady;
}

void Catalogue::WaitUntilAllReady() const {
  for (const auto& e : entries_) Make(*e);
}

std::vector<std::string> Catalogue::Ids() const {
  std::vector<std::string> ids;
  ids.reserve(entries_.size());
  for (const auto& e : entries_) ids.push_back(e->recipe.id);
  return ids;
}

}  // namespace sound
