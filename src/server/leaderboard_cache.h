#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/database.h"
#include "server/ranking_tree.h"

namespace server {

// The rankings of every configured statistic, held in memory and kept in step
// with the store. The store stays the only truth: before answering, a reader
// asks the store for every score and name change committed after what this
// copy has applied (one indexed query that usually returns nothing), so any
// number of server copies over one database answer alike. Each catch-up
// keeps a mark of how far its read saw (the highest change number on SQLite,
// the read's snapshot on PostgreSQL), and the next one asks for what that
// mark did not cover, so no committed change is ever passed over.
class LeaderboardCache {
 public:
  // An entry as the cache holds it; the strings live only during the visit.
  struct EntryView {
    std::int64_t position;
    const std::string& publicId;
    const std::optional<std::string>& displayName;
    std::int32_t value;
    // The player's value of the second statistic asked for, when they hold one.
    std::optional<std::int32_t> also;
  };
  using Visitor = std::function<void(const EntryView&)>;
  struct CallerPlace {
    // False when the caller holds no value: the visited entries are then the
    // players before the empty slot at `position`, for the caller.
    bool listed = true;
    std::int64_t position = 0;
    // The caller's value of the second statistic, for the empty slot.
    std::optional<std::int32_t> also;
  };

  explicit LeaderboardCache(const std::vector<std::string>& statistics);

  // Applies every change committed since the last catch-up of `stat`.
  void CatchUp(DatabaseConnection& db, const std::string& stat);

  // Both visit the entries in order under the read lock, without copying them.
  // With `also`, each entry carries its player's value of that statistic too,
  // read under the same lock (one hash look-up an entry).
  void Top(const std::string& stat, std::int64_t start, std::int64_t max, const Visitor& visit,
           const std::string* also = nullptr) const;
  CallerPlace Around(const std::string& stat, std::int64_t account, std::int64_t max, const Visitor& visit,
                     const std::string* also = nullptr) const;
  std::size_t Size(const std::string& stat) const;

 private:
  struct AccountView {
    std::string publicId;
    std::optional<std::string> displayName;
    std::int64_t nameSeq = -1;
  };
  struct Board {
    RankingTree tree;
    std::unordered_map<std::int64_t, RankKey> byAccount;
    // Empty until the first catch-up; guarded by marksMutex_.
    std::string mark;
  };
  struct Change {
    bool isName;
    std::int64_t account;
    std::string publicId;
    std::optional<std::string> displayName;
    std::int64_t nameSeq;
    std::int32_t value;
    std::int64_t seq;
  };

  Board& BoardOf(const std::string& stat) const;
  const Board* AlsoBoard(const std::string* also) const { return also ? &BoardOf(*also) : nullptr; }
  static std::optional<std::int32_t> ValueOf(const Board* board, std::int64_t account);
  static void Visit(const RankingTree& tree, std::int64_t first, std::int64_t count, const Board* also,
                    const Visitor& visit);
  const AccountView& ApplyName(const Change& change);
  void Apply(Board& board, const std::vector<Change>& changes);

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<Board>> boards_;
  // Every player on some board or with a display name.
  std::unordered_map<std::int64_t, AccountView> accounts_;
  std::mutex marksMutex_;
  std::string namesMark_;
};

}  // namespace server
