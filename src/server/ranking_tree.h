#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>

namespace server {

// One player's place in a statistic: higher value first, then whoever reached
// that value first (lower change sequence), then the account id so that the
// order is total. `view` points at what the rankings show of the player (not
// part of the order), so reading a window needs no lookup per entry.
struct RankKey {
  std::int32_t value;
  std::int64_t seq;
  std::int64_t account;
  const void* view = nullptr;
};

struct RankKeyOrder {
  bool operator()(const RankKey& a, const RankKey& b) const {
    if (a.value != b.value) return a.value > b.value;
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.account < b.account;
  }
};

// A red-black tree whose nodes know their subtree sizes, so the rank of a key
// and the key at a rank both cost O(log n) however many players there are.
using RankingTree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, RankKeyOrder, __gnu_pbds::rb_tree_tag,
                                     __gnu_pbds::tree_order_statistics_node_update>;

}  // namespace server
