#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "server/backend_fixture.h"
#include "server/raw_connection.h"

namespace server_test {
namespace {

namespace net = boost::asio;

// The soft limit on open descriptors of process `pid`.
long SoftDescriptorLimit(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Max open files", 0) != 0) continue;
    long soft = -1;
    std::istringstream(line.substr(sizeof "Max open files" - 1)) >> soft;
    return soft;
  }
  return -1;
}

bool HavePrlimit() { return std::system("command -v prlimit >/dev/null 2>&1") == 0; }

// Lets this test process hold `count` sockets; false when it may not.
bool AllowDescriptors(rlim_t count) {
  rlimit own{};
  if (getrlimit(RLIMIT_NOFILE, &own) != 0) return false;
  if (own.rlim_cur >= count) return true;
  if (own.rlim_max < count) return false;
  own.rlim_cur = count;
  return setrlimit(RLIMIT_NOFILE, &own) == 0;
}

class ConnectionLimitsTest : public BackendTest {
 protected:
  std::vector<std::string> Args(std::vector<std::string> more) {
    std::vector<std::string> args = {"--database", DatabaseArg(), "--logins-per-minute", "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  static void ExpectServed(RawConnection& connection) {
    connection.Write(GetRequest("/healthz"));
    ASSERT_TRUE(connection.Readable(2000)) << "no reply within 2 s";
    EXPECT_EQ(connection.Read().body(), "ok\n");
  }
};

TEST_P(ConnectionLimitsTest, RaisesItsDescriptorLimitAtStart) {
  if (!HavePrlimit()) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  const rlim_t hard = std::min<rlim_t>(own.rlim_max, 4096);
  if (hard < 512) GTEST_SKIP() << "the hard descriptor limit of this test (" << own.rlim_max << ") is too low";
  BackendProcess server(Args({}), {"prlimit", "--nofile=256:" + std::to_string(hard)});
  EXPECT_EQ(SoftDescriptorLimit(server.pid()), static_cast<long>(hard));
}

TEST_P(ConnectionLimitsTest, OneAddressHoldsAtMostItsShareAndLosesItsOldestIdleConnectionsFirst) {
  BackendProcess server(Args({"--max-connections-per-address", "8", "--threads", "2"}));
  net::io_context io;
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<RawConnection>(io, server.port(), "127.0.0.2"));
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(idle[static_cast<std::size_t>(i)]->ClosedWithin(2000)) << "connection " << i;
  for (int i = 12; i < 20; ++i) {
    SCOPED_TRACE("connection " + std::to_string(i));
    ExpectServed(*idle[static_cast<std::size_t>(i)]);
  }
  RawConnection other(io, server.port(), "127.0.0.3");
  ExpectServed(other);
}

TEST_P(ConnectionLimitsTest, IdleCrowdsOnFewDescriptorsNeitherStarveNewcomersNorExhaustTheServer) {
  if (!HavePrlimit()) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  if (!AllowDescriptors(1024)) GTEST_SKIP() << "this test may not open 1024 descriptors";
  // 128 descriptors, which the server may not raise; 400 idle connections
  // from 40 addresses, none of them at its own cap.
  BackendProcess server(Args({"--threads", "2"}), {"prlimit", "--nofile=128:128"});
  net::io_context io;
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int address = 1; address <= 40; ++address) {
    for (int i = 0; i < 10; ++i) {
      idle.push_back(std::make_unique<RawConnection>(io, server.port(), "127.0.1." + std::to_string(address)));
    }
  }
  // Served at once, not after the idle ones time out.
  RawConnection newcomer(io, server.port(), "127.0.2.1");
  ExpectServed(newcomer);
  // The oldest idle connections made room; the newest still serve.
  EXPECT_TRUE(idle.front()->ClosedWithin(2000));
  ExpectServed(*idle.back());
  // And the server still accepts.
  RawConnection later(io, server.port(), "127.0.2.2");
  ExpectServed(later);
}

// The HTTP layer does not depend on the store.
INSTANTIATE_TEST_SUITE_P(Stores, ConnectionLimitsTest, testing::Values(Store::kSqlite), StoreName);

}  // namespace
}  // namespace server_test
