#include "server/ranking_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace server {
namespace {

std::vector<std::int64_t> Accounts(const RankingTree& tree) {
  std::vector<std::int64_t> out;
  for (const RankKey& key : tree) out.push_back(key.account);
  return out;
}

TEST(RankingTreeTest, HigherValueFirstThenWhoReachedItFirstThenAccount) {
  RankingTree tree;
  // value, seq, account
  for (RankKey key : std::vector<RankKey>{{5, 7, 1}, {9, 8, 2}, {5, 3, 3}, {-1, 1, 4}, {5, 3, 0}, {9, 9, 5}}) {
    tree.insert(key);
  }
  EXPECT_EQ(Accounts(tree), (std::vector<std::int64_t>{2, 5, 0, 3, 1, 4}));
  // Rank of a key and key at a rank agree at every place.
  for (std::size_t rank = 0; rank < tree.size(); ++rank) {
    SCOPED_TRACE(rank);
    auto at = tree.find_by_order(rank);
    EXPECT_EQ(tree.order_of_key(*at), rank);
  }
  EXPECT_EQ(tree.find_by_order(tree.size()), tree.end());
}

TEST(RankingTreeTest, APlayerMovesByEraseAndInsert) {
  RankingTree tree;
  RankKey low{1, 1, 10};
  tree.insert(low);
  tree.insert({5, 2, 11});
  tree.insert({3, 3, 12});
  EXPECT_EQ(tree.order_of_key(low), 2u);
  // The view pointer is no part of the order: a key found with another view is the same key.
  RankKey sameWithView{1, 1, 10, &tree};
  EXPECT_NE(tree.find(sameWithView), tree.end());
  tree.erase(low);
  RankKey moved{7, 4, 10};
  tree.insert(moved);
  EXPECT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree.order_of_key(moved), 0u);
  EXPECT_EQ(Accounts(tree), (std::vector<std::int64_t>{10, 11, 12}));
}

}  // namespace
}  // namespace server
