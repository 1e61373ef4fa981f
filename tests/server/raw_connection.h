#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <string>

namespace server_test {

// A raw keep-alive connection: requests are written as given, replies read
// with Beast's parser, so the tests control exactly what goes on the wire.
// `source` picks the client's own loopback address (any of 127.0.0.0/8), so
// that one test can be several clients.
class RawConnection {
 public:
  RawConnection(boost::asio::io_context& io, int port, const std::string& source = "127.0.0.1");
  void Write(const std::string& bytes);
  // True when a reply starts arriving within `ms`; the server must answer
  // at once, so only a server that left the connection waiting misses it.
  bool Readable(int ms);
  boost::beast::http::response<boost::beast::http::string_body> Read(bool head = false);
  // True when the server closed the connection (after all it sent was read).
  bool Closed();
  // True when the server closed the connection within `ms`.
  bool ClosedWithin(int ms);

 private:
  boost::asio::ip::tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
};

// Requests of HTTP/1.1, with the bearer token when given.
std::string GetRequest(const std::string& path, const std::string& token = "");
std::string PostRequest(const std::string& path, const std::string& body, const std::string& token = "");

}  // namespace server_test
