/*
 * Checks how a list of command-line words becomes a set of server options, calling the parser
 * directly with no server started. One test pins the defaults of an empty list, then the result of
 * many options given together. The other feeds in one bad list at a time and expects an exception
 * whose text holds a given phrase.
 */
#include "server/server_options.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(ServerOptionsTest, DefaultsAndEachOption) {
  ServerOptions plain = ParseServerOptions({});
  EXPECT_EQ(plain.host, "127.0.0.1");
  EXPECT_EQ(plain.port, 8440);
  EXPECT_EQ(plain.threads, 8);
  EXPECT_EQ(plain.statistics, DefaultStatistics());
  // The five the game reports and the rating.
  EXPECT_EQ(plain.statistics.size(), 6u);
  EXPECT_EQ(plain.statistics.at("Online_Rating"), StatisticPolicy::kLatest);
  EXPECT_EQ(plain.sessionSeconds, 7 * 24 * 3600);
  // Zero is reachable only by leaving the option out: the other test shows that an explicit
  // "--max-connections 0" is refused.
  EXPECT_EQ(plain.maxConnections, 0u);
  EXPECT_FALSE(plain.database.empty());

  ServerOptions set = ParseServerOptions({"--listen",
                                          "[::1]:0",
                                          "--database",
                                          "postgresql://db/duel",
                                          "--threads",
                                          "3",
                                          "--statistic",
                                          "Coins=sum",
                                          "--statistic",
                                          "SHIKATSUwins=latest",
                                          "--session-seconds",
                                          "60",
                                          "--logins-per-minute",
                                          "0",
                                          "--max-body-bytes",
                                          "1024",
                                          "--max-connections",
                                          "50",
                                          "--max-connections-per-address",
                                          "5"});
  // The brackets of "[::1]:0" separate the address from the port and are not kept in the host.
  EXPECT_EQ(set.host, "::1");
  EXPECT_EQ(set.port, 0);
  EXPECT_TRUE(IsPostgresUrl(set.database));
  EXPECT_EQ(set.threads, 3);
  EXPECT_EQ(set.statistics.at("Coins"), StatisticPolicy::kSum);
  EXPECT_EQ(set.statistics.at("SHIKATSUwins"), StatisticPolicy::kLatest);
  // Six defaults plus Coins make seven; SHIKATSUwins was already among them, so its policy is
  // replaced and adds no entry.
  EXPECT_EQ(set.statistics.size(), 7u);
  EXPECT_EQ(set.sessionSeconds, 60);
  EXPECT_EQ(set.loginsPerMinute, 0);
  EXPECT_EQ(set.maxBodyBytes, 1024u);
  EXPECT_EQ(set.maxConnections, 50u);
  EXPECT_EQ(set.maxConnectionsPerAddress, 5u);
}

TEST(ServerOptionsTest, MistakesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Several cases sit right at a limit: 65536 is one past the highest port, and 0 is one below the
  // fewest threads. "4x" must be refused whole, not read as 4.
  const std::vector<Case> cases = {
      {{"--threads"}, "needs a value"},
      {{"--threads", "0"}, "from 1 to 1024"},
      {{"--threads", "4x"}, "whole number"},
      {{"--threads", ""}, "whole number"},
      {{"--listen", "8440"}, "HOST:PORT"},
      {{"--listen", ":8440"}, "HOST:PORT"},
      {{"--listen", "localhost:65536"}, "from 0 to 65535"},
      {{"--statistic", "Coins"}, "NAME=best|latest|sum"},
      {{"--statistic", "=sum"}, "NAME=best|latest|sum"},
      {{"--statistic", "Coins=most"}, "NAME=best|latest|sum"},
      {{"--statistic", "Co\x01ins=sum"}, "control characters"},
      {{"--statistic", "Co\"ins=sum"}, "control characters"},
      {{"--statistic", "\xff=sum"}, "UTF-8"},
      {{"--session-seconds", "0"}, "--session-seconds"},
      {{"--max-body-bytes", "100"}, "from 256"},
      {{"--max-connections", "0"}, "--max-connections"},
      {{"--max-connections-per-address", "-1"}, "--max-connections-per-address"},
      {{"--verbose"}, "unknown option \"--verbose\""},
  };
  for (const auto& c : cases) {
    // Some cases have a single word, so the second is added to the trace only when it exists.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    try {
      ParseServerOptions(c.args);
      // Reached only when nothing was thrown. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace server
