#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

using FileSizeLimitTest = BackendTest;

// Under a file-size limit the store's log stops growing at the limit: that
// write is a full disk (507), and the service lives on and serves reads,
// instead of dying of SIGXFSZ with every client.
TEST_P(FileSizeLimitTest, AStoreFileAtTheLimitIsAFullDiskAndTheServiceLivesOn) {
  if (std::system("command -v prlimit >/dev/null 2>&1") != 0) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  std::vector<std::string> args = DefaultArgs();
  args.insert(args.begin(), {"--database", DatabaseArg()});
  BackendProcess server(args, {"prlimit", "--fsize=1048576"});
  const ApiClient client(server.port());
  Reply first = client.Post("/v1/login", {{"customId", "before-the-limit"}, {"createAccount", true}});
  ASSERT_EQ(first.status, 200) << first.text;
  const std::string token = first.body.at("sessionToken");
  ASSERT_EQ(client.Post("/v1/statistics", {{"statistics", {{{"name", "T_sum"}, {"value", 5}}}}}, token).status, 200);

  // Each new account and session adds pages to the log, which nothing
  // copies back before 1,000 of them (4 MiB): it reaches 1 MiB first.
  Reply refused;
  for (int i = 0; i < 5000; ++i) {
    refused = client.Post("/v1/login", {{"customId", "grow-" + std::to_string(i)}, {"createAccount", true}});
    if (refused.status != 200) break;
  }
  EXPECT_EQ(refused.status, 507) << refused.text;
  EXPECT_EQ(refused.ErrorName(), "InsufficientStorage");
  int status = 0;
  ASSERT_EQ(waitpid(server.pid(), &status, WNOHANG), 0)
      << "the service ended, signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(client.Get("/healthz").text.rfind("unavailable: disk full", 0), 0u) << client.Get("/healthz").text;
  EXPECT_EQ(client.Get("/healthz/live").status, 200);
  Reply top = client.Get("/v1/leaderboards/T_sum", token);
  ASSERT_EQ(top.status, 200) << top.text;
  EXPECT_EQ(top.body["entries"][0]["value"], 5);
  // The same write again is refused the same way, not as some other failure.
  EXPECT_EQ(client.Post("/v1/login", {{"customId", "after-the-limit"}, {"createAccount", true}}).status, 507);
  EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

// The embedded store: PostgreSQL's files are its own server's.
INSTANTIATE_TEST_SUITE_P(Stores, FileSizeLimitTest, testing::Values(Store::kSqlite), StoreName);

using PostgresFullFileTest = StoreTest;

// PostgreSQL names a file it could not grow past its server's file-size
// limit by what the write did: 53100 for a short write, but internal_error
// with the system's "File too large" when not a byte fitted (seen on a
// cluster run under prlimit --fsize). Both are a full disk; another internal
// error is not. The errors are raised here as the server words them.
TEST_P(PostgresFullFileTest, AFileAtTheServersSizeLimitIsAFullDisk) {
  struct Case {
    std::string state;
    std::string message;
    server::StoreFault fault;
  };
  const std::vector<Case> cases = {
      {"XX000", "could not extend file \"base/5/16384\": File too large", server::StoreFault::kDiskFull},
      {"53100", "could not extend file \"base/5/16384\": wrote only 896 of 8192 bytes at block 3662",
       server::StoreFault::kDiskFull},
      {"XX000", "could not read block 7 in file \"base/5/16384\": read only 0 of 8192 bytes",
       server::StoreFault::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      db_->Exec("DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = '" + c.state + "', MESSAGE = '" + c.message + "'; END $$");
      ADD_FAILURE() << "not raised";
    } catch (const server::DatabaseError& e) {
      EXPECT_EQ(e.fault(), c.fault) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, PostgresFullFileTest, testing::Values(Store::kPostgres), StoreName);

}  // namespace
}  // namespace server_test
