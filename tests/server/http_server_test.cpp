#include <poll.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>
#include <string>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

// A raw keep-alive connection: requests are written as given, replies read
// with Beast's parser, so the tests control exactly what goes on the wire.
class RawConnection {
 public:
  RawConnection(net::io_context& io, int port) : socket_(io) {
    socket_.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  }
  void Write(const std::string& bytes) { net::write(socket_, net::buffer(bytes)); }
  // True when a reply starts arriving within `ms`; the server must answer
  // at once, so only a server that left the connection waiting misses it.
  bool Readable(int ms) {
    if (buffer_.size() > 0) return true;
    pollfd p{socket_.native_handle(), POLLIN, 0};
    return poll(&p, 1, ms) == 1;
  }
  http::response<http::string_body> Read(bool head = false) {
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    http::read(socket_, buffer_, parser);
    return parser.release();
  }
  // True when the server closed the connection (after all it sent was read).
  bool Closed() {
    boost::system::error_code ec;
    char byte;
    if (buffer_.size() > 0) return false;
    socket_.read_some(net::buffer(&byte, 1), ec);
    return ec == net::error::eof || ec == net::error::connection_reset;
  }

 private:
  tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
};

std::string Get(const std::string& path, const std::string& token = "") {
  std::string out = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) out += "Authorization: Bearer " + token + "\r\n";
  return out + "\r\n";
}

using HttpServerTest = BackendTest;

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
    for (auto& c : connections) c->Write(Get("/v1/leaderboards/SHIKATSUwins/around-me?max=1", player.token));
    for (auto it = connections.rbegin(); it != connections.rend(); ++it) {
      ASSERT_TRUE((*it)->Readable(5000)) << "connection " << (connections.rend() - it) << " got no reply";
      auto reply = (*it)->Read();
      EXPECT_EQ(reply.result_int(), 200);
      EXPECT_EQ(json::parse(reply.body())["entries"][0]["value"], 4);
      EXPECT_TRUE(reply.keep_alive());
    }
  }
}

TEST_P(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
  Player player = Login("pipeline");
  net::io_context io;
  RawConnection c(io, server_->port());
  const std::string statistics = R"({"statistics":[{"name":"SHIKATSUwins","value":8}]})";
  // A write between two reads on one connection: the read after it sees it.
  c.Write(Get("/v1/leaderboards/SHIKATSUwins/around-me", player.token) +
          "POST /v1/statistics HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + player.token +
          "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(statistics.size()) + "\r\n\r\n" +
          statistics + Get("/v1/nothing") + Get("/v1/leaderboards/SHIKATSUwins/around-me", player.token) +
          "HEAD /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
          "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  auto before = c.Read();
  EXPECT_EQ(before.result_int(), 200);
  EXPECT_EQ(json::parse(before.body())["entries"][0]["value"], 0);
  EXPECT_EQ(c.Read().result_int(), 200);
  auto missing = c.Read();
  EXPECT_EQ(missing.result_int(), 404);
  EXPECT_EQ(json::parse(missing.body())["error"]["name"], "NotFound");
  auto after = c.Read();
  EXPECT_EQ(json::parse(after.body())["entries"][0]["value"], 8);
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
  const std::string huge(200000, 'x');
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
    EXPECT_FALSE(reply.keep_alive());
    EXPECT_TRUE(connection.Closed());
  }
  // The server goes on serving.
  EXPECT_EQ(api().Get("/healthz").status, 200);
}

TEST_P(HttpServerTest, ABodyAnnouncedWithExpectContinueIsAskedFor) {
  api();
  net::io_context io;
  RawConnection c(io, server_->port());
  const std::string body = R"({"customId":"patient","createAccount":true})";
  c.Write(
      "POST /v1/login HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Type: application/json\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n");
  auto proceed = c.Read();
  EXPECT_EQ(proceed.result_int(), 100);
  c.Write(body);
  auto reply = c.Read();
  EXPECT_EQ(reply.result_int(), 200) << reply.body();
  EXPECT_TRUE(json::parse(reply.body())["newlyCreated"].get<bool>());
}

TEST_P(HttpServerTest, EscapedStatisticNamesInThePathAreDecoded) {
  Player player = Login("escaped");
  Report(player, "SHIKATSUwins", 6);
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
