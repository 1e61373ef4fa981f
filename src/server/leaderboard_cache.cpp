#include "server/leaderboard_cache.h"

#include <algorithm>
#include <mutex>

#include "server/api_error.h"

namespace server {
namespace {

const char* const kChangesSql =
    "SELECT 0, s.account_id, a.public_id, a.display_name, a.name_seq, s.value, s.seq"
    " FROM scores s JOIN accounts a ON a.id = s.account_id"
    " WHERE s.stat = $1 AND s.seq > $2"
    " UNION ALL"
    " SELECT 1, a.id, a.public_id, a.display_name, a.name_seq, 0, 0"
    " FROM accounts a WHERE a.name_seq > $3";

}  // namespace

LeaderboardCache::LeaderboardCache(const std::vector<std::string>& statistics) {
  for (const auto& stat : statistics) boards_.emplace(stat, std::make_unique<Board>());
}

LeaderboardCache::Board& LeaderboardCache::BoardOf(const std::string& stat) const {
  auto it = boards_.find(stat);
  if (it == boards_.end()) throw ApiError::UnknownStatistic(stat);
  return *it->second;
}

void LeaderboardCache::CatchUp(DatabaseConnection& db, const std::string& stat) {
  Board& board = BoardOf(stat);
  const std::int64_t statFrom = board.watermark.load(std::memory_order_acquire);
  const std::int64_t namesFrom = namesWatermark_.load(std::memory_order_acquire);
  std::vector<Change> changes;
  db.ForEach(kChangesSql, {stat, statFrom, namesFrom}, [&](const SqlRow& row) {
    changes.push_back(Change{row.Int(0) == 1, row.Int(1), row.Text(2), row.OptionalText(3), row.Int(4),
                             static_cast<std::int32_t>(row.Int(5)), row.Int(6)});
  });
  if (changes.empty()) return;

  std::unique_lock lock(mutex_);
  std::int64_t statTo = statFrom;
  std::int64_t namesTo = namesFrom;
  for (const Change& change : changes) {
    if (change.isName) {
      namesTo = std::max(namesTo, change.nameSeq);
      // Kept even for a player on no board yet: that player's first score
      // may be in another statistic's catch-up that read the store before
      // the rename, and once the watermark has passed the rename nothing
      // would bring it again.
      ApplyName(change);
      continue;
    }
    statTo = std::max(statTo, change.seq);
    RankKey key{change.value, change.seq, change.account, &ApplyName(change)};
    auto [it, inserted] = board.byAccount.try_emplace(change.account, key);
    if (!inserted) {
      // A slower reader may bring an older state than one already applied.
      if (it->second.seq >= change.seq) continue;
      board.tree.erase(it->second);
      it->second = key;
    }
    board.tree.insert(key);
  }
  if (statTo > board.watermark.load()) board.watermark.store(statTo, std::memory_order_release);
  if (namesTo > namesWatermark_.load()) namesWatermark_.store(namesTo, std::memory_order_release);
}

const LeaderboardCache::AccountView& LeaderboardCache::ApplyName(const Change& change) {
  // Map nodes never move, so keys may keep pointing at their view.
  AccountView& view = accounts_[change.account];
  if (view.publicId.empty()) view.publicId = change.publicId;
  if (change.nameSeq > view.nameSeq) {
    view.displayName = change.displayName;
    view.nameSeq = change.nameSeq;
  }
  return view;
}

void LeaderboardCache::Visit(const RankingTree& tree, std::int64_t first, std::int64_t count, const Visitor& visit) {
  const auto size = static_cast<std::int64_t>(tree.size());
  if (count <= 0 || first < 0 || first >= size) return;
  auto it = tree.find_by_order(static_cast<std::size_t>(first));
  for (std::int64_t position = first; position < size && position < first + count; ++position, ++it) {
    const auto& view = *static_cast<const AccountView*>(it->view);
    visit(EntryView{position, view.publicId, view.displayName, it->value});
  }
}

void LeaderboardCache::Top(const std::string& stat, std::int64_t start, std::int64_t max, const Visitor& visit) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  Visit(board.tree, start, max, visit);
}

LeaderboardCache::CallerPlace LeaderboardCache::Around(const std::string& stat, std::int64_t account, std::int64_t max,
                                                       const Visitor& visit) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  CallerPlace place;
  const auto size = static_cast<std::int64_t>(board.tree.size());
  auto mine = board.byAccount.find(account);
  if (mine == board.byAccount.end()) {
    // The caller sits after everyone who has a value, in one more slot.
    place.listed = false;
    place.position = size;
    const std::int64_t first = std::max<std::int64_t>(0, size + 1 - max);
    Visit(board.tree, first, size - first, visit);
    return place;
  }
  const auto rank = static_cast<std::int64_t>(board.tree.order_of_key(mine->second));
  place.position = rank;
  Visit(board.tree, std::clamp<std::int64_t>(rank - max / 2, 0, std::max<std::int64_t>(0, size - max)), max, visit);
  return place;
}

std::size_t LeaderboardCache::Size(const std::string& stat) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  return board.tree.size();
}

}  // namespace server
