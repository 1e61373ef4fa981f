/*
 * Exercises the backend's HTTP layer over raw connections, so that a test decides exactly which
 * bytes go out and when. Players are logged in and scores reported through the fixture first,
 * which gives the raw requests a valid token and a known value to look for. The tests then cover
 * many open connections on few threads, pipelining, refusals that close the connection, bad path
 * bytes, the 100-continue exchange and escaped names. Replies must be read in the order their
 * requests were written on a connection.
 */
#include <memory>
#include <string>

#include "server/backend_fixture.h"
#include "server/raw_connection.h"

namespace server_test {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;

using HttpServerTest = BackendTest;

// With 2 threads and 48 open connections, a server that tied a thread to each connection would
// leave 46 of them without a reply.
TEST_P(HttpServerTest, ManyMoreKeepAliveConnectionsThanThreadsAreAllServed) {
  StartServer({"--threads", "2", "--logins-per-minute", "0"});
  Player player = Login("crowd");
  Report(player, "SHIKATSUwins", 4);
  net::io_context io;
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (int i = 0; i < 48; ++i) connections.push_back(std::make_unique<RawConnection>(io, server_->port()));
  // Every connection stays open with a request waiting; the last one opened
  // is answered as surely as the first.
  for (int round = 0; round < 2; ++round) {
    // All 48 requests are written before a reply is read, and the second round reuses the same
    // connections, so the first round's replies must leave them open.
    for (auto& c : connections) c->Write(GetRequest("/v1/leaderboards/SHIKATSUwins/around-me?max=1", player.token));
    for (auto it = connections.rbegin(); it != connections.rend(); ++it) {
      // Replies are read from the newest connection back, and the distance to rend() gives the
      // opening number counted from 1: 48 for the first one read, 1 for the last.
      ASSERT_TRUE((*it)->Readable(5000)) << "connection " << (connections.rend() - it) << " got no reply";
      auto reply = (*it)->Read();
      EXPECT_EQ(reply.result_int(), 200);
      EXPECT_EQ(json::parse(reply.body())["entries"][0]["value"], 4);
      EXPECT_TRUE(reply.keep_alive());
    }
  }
}

// Six requests go out in one write, so the replies can only be told apart by their order: read,
// write, unknown route, read, HEAD, then a GET that asks for the close.
TEST_P(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
  Player player = Login("pipeline");
  net::io_context io;
  RawConnection c(io, server_->port());
  const std::string statistics = R"({"statistics":[{"name":"SHIKATSUwins","value":8}]})";
  // A write between two reads on one connection: the read after it sees it.
  c.Write(GetRequest("/v1/leaderboards/SHIKATSUwins/around-me", player.token) +
          "POST /v1/statistics HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + player.token +
          "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(statistics.size()) + "\r\n\r\n" +
          statistics + GetRequest("/v1/nothing") + GetRequest("/v1/leaderboards/SHIKATSUwins/around-me", player.token) +
          "HEAD /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
          "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  auto before = c.Read();
  EXPECT_EQ(before.result_int(), 200);
  // Still 0, although the report of 8 was already sent behind this read: a later request must not
  // overtake an earlier one.
  EXPECT_EQ(json::parse(before.body())["entries"][0]["value"], 0);
  EXPECT_EQ(c.Read().result_int(), 200);
  auto missing = c.Read();
  EXPECT_EQ(missing.result_int(), 404);
  EXPECT_EQ(json::parse(missing.body())["error"]["name"], "NotFound");
  auto after = c.Read();
  EXPECT_EQ(json::parse(after.body())["entries"][0]["value"], 8);
  // A HEAD reply announces the 3 bytes of "ok\n" but carries no body. A reader waiting for them
  // would eat the start of the next reply.
  auto head = c.Read(true);
  EXPECT_EQ(head.result_int(), 200);
  EXPECT_EQ(head[http::field::content_length], "3");
  auto last = c.Read();
  EXPECT_EQ(last.body(), "ok\n");
  EXPECT_FALSE(last.keep_alive());
  EXPECT_TRUE(c.Closed());
}

TEST_P(HttpServerTest, RefusalsOfTheHttpLayerUseTheErrorBodyAndEndTheConnection) {
  struct Case {
    std::string label;
    std::string request;
    int status;
    std::string name;
  };
  // 200000 bytes is 30d40 in hexadecimal, the chunk size written out in the chunked case; change
  // both together.
  const std::string huge(200000, 'x');
  // Both logins must succeed, so that the request with two Authorization headers is refused for
  // having two and not for a bad token.
  const Player first = Login("first-credential");
  const Player second = Login("second-credential");
  const std::vector<Case> cases = {
      // The reply must survive the client still sending the body it announced.
      {"body above the limit",
       "POST /v1/login HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(huge.size()) + "\r\n\r\n" + huge, 413,
       "PayloadTooLarge"},
      {"chunked body above the limit",
       "POST /v1/login HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n30d40\r\n" + huge + "\r\n0\r\n\r\n",
       413, "PayloadTooLarge"},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400, "InvalidRequest"},
      {"bad header", "GET /healthz HTTP/1.1\r\nNo colon here\r\n\r\n", 400, "InvalidRequest"},
      {"malformed query escape",
       "GET /v1/leaderboards/SHIKATSUwins?max=%zz HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", 400,
       "InvalidRequest"},
      {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\n\r\n", 400, "InvalidRequest"},
      {"two Host headers", "GET /healthz HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400, "InvalidRequest"},
      // Two players' valid tokens: served as either, one would act for the other.
      {"two Authorization headers",
       "GET /v1/session HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + first.token + "\r\nAuthorization: Bearer " +
           second.token + "\r\n\r\n",
       400, "InvalidRequest"},
  };
  api();
  net::io_context io;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RawConnection connection(io, server_->port());
    connection.Write(c.request);
    auto reply = connection.Read();
    EXPECT_EQ(reply.result_int(), c.status);
    EXPECT_EQ(json::parse(reply.body(), nullptr, false).value("error", json::object()).value("name", ""), c.name)
        << reply.body();
    // Each refusal has to announce the close and then carry it out. The malformed escape case asks
    // for the close itself with its Connection header.
    EXPECT_FALSE(reply.keep_alive());
    EXPECT_TRUE(connection.Closed());
  }
  // The server goes on serving.
  EXPECT_EQ(api().Get("/healthz").status, 200);
}

// The Host header became mandatory with HTTP/1.1, so the request refused with 400 above for
// lacking it is served when it says 1.0.
TEST_P(HttpServerTest, HttpOneZeroMayLeaveOutTheHost) {
  api();
  net::io_context io;
  RawConnection c(io, server_->port());
  c.Write("GET /healthz HTTP/1.0\r\n\r\n");
  EXPECT_EQ(c.Read().body(), "ok\n");
}

TEST_P(HttpServerTest, AStatisticNameThatIsNoTextIsRefusedAndCostsTheOthersOfItsTurnNothing) {
  // One event loop: the requests written together are read in one turn and
  // answered as one batch after one freshness check.
  StartServer({"--threads", "1", "--logins-per-minute", "0"});
  Player player = Login("bytes");
  Report(player, "SHIKATSUwins", 5);
  const std::vector<std::string> paths = {
      "/v1/leaderboards/SHIKATSUwins/around-me", "/v1/leaderboards/%ff",
      "/v1/leaderboards/SHIKATSUwins?max=3",     "/v1/leaderboards/%c0%af/around-me",  // an overlong '/'
      "/v1/leaderboards/SHIKATSUwins/around-me", "/v1/leaderboards/%ed%a0%80",         // a surrogate
      "/v1/leaderboards/SHIKATSUwins/around-me",
  };
  net::io_context io;
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (std::size_t i = 0; i < paths.size(); ++i)
    connections.push_back(std::make_unique<RawConnection>(io, server_->port()));
  // The connections are kept for three rounds, so a 400 for a bad name must not end its
  // connection, unlike the refusals of malformed HTTP.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < paths.size(); ++i) connections[i]->Write(GetRequest(paths[i], player.token));
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(paths[i]);
      ASSERT_TRUE(connections[i]->Readable(5000)) << "no reply";
      auto reply = connections[i]->Read();
      json body = json::parse(reply.body(), nullptr, false);
      // In this list only the names that are not valid UTF-8 contain a '%', so it picks out the
      // three paths to be refused; the other four must still get their value of 5.
      if (paths[i].find('%') != std::string::npos) {
        EXPECT_EQ(reply.result_int(), 400);
        EXPECT_EQ(body["error"]["name"], "InvalidParameter") << reply.body();
      } else {
        EXPECT_EQ(reply.result_int(), 200);
        EXPECT_EQ(body["entries"][0]["value"], 5);
      }
    }
  }
}

TEST_P(HttpServerTest, ABodyAnnouncedWithExpectContinueIsAskedFor) {
  api();
  net::io_context io;
  RawConnection c(io, server_->port());
  const std::string body = R"({"customId":"patient","createAccount":true})";
  // Only the headers are sent here. The body is held back until the interim reply arrives, so a
  // server that silently waited for the body would stall the test.
  c.Write(
      "POST /v1/login HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Type: application/json\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n");
  auto proceed = c.Read();
  EXPECT_EQ(proceed.result_int(), 100);
  c.Write(body);
  // The same request gets a second, final reply once the body is in; the 100 before it was only
  // the go-ahead.
  auto reply = c.Read();
  EXPECT_EQ(reply.result_int(), 200) << reply.body();
  EXPECT_TRUE(json::parse(reply.body())["newlyCreated"].get<bool>());
}

TEST_P(HttpServerTest, EscapedStatisticNamesInThePathAreDecoded) {
  Player player = Login("escaped");
  Report(player, "SHIKATSUwins", 6);
  // %77 is the letter w, so the path decodes to SHIKATSUwins and finds the reported value.
  Reply reply = api().Get("/v1/leaderboards/SHIKATSU%77ins/around-me", player.token);
  ASSERT_EQ(reply.status, 200) << reply.text;
  EXPECT_EQ(reply.body["entries"][0]["value"], 6);
  // An escaped slash stays inside the name instead of making another route.
  EXPECT_EQ(api().Get("/v1/leaderboards/SHIKATSUwins%2Faround-me", player.token).ErrorName(), "UnknownStatistic");
}

// The HTTP layer does not depend on the store.
INSTANTIATE_TEST_SUITE_P(Stores, HttpServerTest, testing::Values(Store::kSqlite), StoreName);

}  // namespace
}  // namespace server_test
