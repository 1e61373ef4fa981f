#include "server/connection_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace server {
namespace {

// A connection that records being shed.
struct FakeConnection : Sheddable {
  void Shed() override { ++shed; }
  int shed = 0;
};

struct Open {
  std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>();
  std::unique_ptr<ConnectionTable::Slot> slot;
};

class ConnectionTableTest : public testing::Test {
 protected:
  // Admits a connection from `address` and lets it wait idle; `slot` is empty when refused.
  Open Connect(const std::string& address, bool idle = true) {
    Open open;
    open.slot = table->Admit(address);
    if (open.slot && idle) open.slot->Idle(open.connection);
    return open;
  }
  std::shared_ptr<ConnectionTable> table = std::make_shared<ConnectionTable>(4, 2);
};

TEST_F(ConnectionTableTest, AnAddressAtItsCapLosesItsOwnOldestIdleConnection) {
  Open a1 = Connect("a");
  Open b1 = Connect("b");
  Open a2 = Connect("a");
  Open a3 = Connect("a");
  ASSERT_TRUE(a3.slot);
  EXPECT_EQ(a1.connection->shed, 1);
  EXPECT_EQ(a2.connection->shed + b1.connection->shed, 0);
  // Once closed, the shed connection leaves the table.
  EXPECT_TRUE(a1.slot->ConfirmShed());
  a1.slot.reset();
  EXPECT_EQ(table->Open(), 3u);
}

TEST_F(ConnectionTableTest, AFullServerShedsTheOldestIdleOfAllAndRefusesOnlyWhenAllAreBusy) {
  std::vector<Open> open;
  for (const char* address : {"a", "b", "c", "d"}) open.push_back(Connect(address));
  open[0].slot->Busy();  // a request arrived on the oldest
  Open e = Connect("e");
  ASSERT_TRUE(e.slot);
  EXPECT_EQ(open[0].connection->shed, 0);
  EXPECT_EQ(open[1].connection->shed, 1);
  open[1].slot.reset();
  // Every connection busy: the newcomer is turned away and nobody is shed.
  for (std::size_t i = 2; i < open.size(); ++i) open[i].slot->Busy();
  e.slot->Busy();
  Open f = Connect("f");
  EXPECT_FALSE(f.slot);
  EXPECT_FALSE(table->ShedOldest());
  for (const auto& o : open) EXPECT_LE(o.connection->shed, 1);
  EXPECT_EQ(table->Open(), 4u);
}

TEST_F(ConnectionTableTest, ARequestThatBeatsTheShedKeepsItsConnection) {
  Open a1 = Connect("a");
  Open a2 = Connect("a");
  Open a3 = Connect("a");
  ASSERT_EQ(a1.connection->shed, 1);
  a1.slot->Busy();  // its request was read before the shed reached its loop
  EXPECT_FALSE(a1.slot->ConfirmShed());
  // It counts again, so the next newcomer of "a" sheds the next oldest idle one.
  Open a4 = Connect("a");
  ASSERT_TRUE(a4.slot);
  EXPECT_EQ(a2.connection->shed, 1);
  // Idle again later, it is the newest idle connection of all.
  a1.slot->Idle(a1.connection);
  EXPECT_TRUE(a2.slot->ConfirmShed());
  a2.slot.reset();
  EXPECT_TRUE(table->ShedOldest());
  EXPECT_EQ(a3.connection->shed, 1);
  EXPECT_EQ(a1.connection->shed, 1);
}

}  // namespace
}  // namespace server
