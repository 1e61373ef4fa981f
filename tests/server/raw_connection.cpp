/*
 * Implements a blocking client connection over one TCP socket, and the builders for request text.
 * Replies are read through a buffer kept between calls, since one read may already take in bytes
 * of the next reply; the checks for waiting data and for a close therefore look at the buffer
 * before the socket.
 */
#include "server/raw_connection.h"

#include <poll.h>

#include <boost/asio/write.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>

namespace server_test {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

RawConnection::RawConnection(net::io_context& io, int port, const std::string& source) : socket_(io) {
  socket_.open(tcp::v4());
  // Binding before connecting fixes the address the server sees; port 0 lets the system pick the
  // client's port.
  socket_.bind(tcp::endpoint(net::ip::make_address(source), 0));
  socket_.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
}

void RawConnection::Write(const std::string& bytes) { net::write(socket_, net::buffer(bytes)); }

bool RawConnection::Readable(int ms) {
  if (buffer_.size() > 0) return true;
  pollfd p{socket_.native_handle(), POLLIN, 0};
  // An end of stream also counts as readable, which is how ClosedWithin notices a close in time.
  return poll(&p, 1, ms) == 1;
}

http::response<http::string_body> RawConnection::Read(bool head) {
  http::response_parser<http::string_body> parser;
  // A reply to HEAD may give a Content-Length but has no body; without this the parser would wait
  // for it.
  parser.skip(head);
  http::read(socket_, buffer_, parser);
  return parser.release();
}

bool RawConnection::Closed() {
  boost::system::error_code ec;
  char byte;
  if (buffer_.size() > 0) return false;
  socket_.read_some(net::buffer(&byte, 1), ec);
  return ec == net::error::eof || ec == net::error::connection_reset;
}

bool RawConnection::ClosedWithin(int ms) { return Readable(ms) && Closed(); }

namespace {

std::string Head(const std::string& method, const std::string& path, const std::string& token) {
  std::string out = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) out += "Authorization: Bearer " + token + "\r\n";
  return out;
}

}  // namespace

std::string GetRequest(const std::string& path, const std::string& token) { return Head("GET", path, token) + "\r\n"; }

std::string PostRequest(const std::string& path, const std::string& body, const std::string& token) {
  return Head("POST", path, token) +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace server_test
