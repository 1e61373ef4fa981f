#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/api_error.h"
#include "server/connection_table.h"
#include "server/http_server.h"

namespace server {

using HttpMessage = boost::beast::http::request<boost::beast::http::string_body>;

// The request as the routes see it, or the refusal of a message that Beast
// parsed but that is no acceptable request (an HTTP/1.1 request without
// exactly one Host, a malformed escape in the target). Takes the body.
std::variant<HttpRequest, ApiError> ToHttpRequest(HttpMessage& message, const std::string& remoteAddress);

// One keep-alive connection: reads a request (Beast parses it), hands it to
// the handler, writes the reply, then reads the next. Lives as long as an
// operation of its own is pending. While it waits for a request it may be
// shed to make room for a newcomer.
class HttpConnection : public std::enable_shared_from_this<HttpConnection>, public Sheddable {
 public:
  HttpConnection(boost::asio::ip::tcp::socket socket, std::string remoteAddress,
                 std::unique_ptr<ConnectionTable::Slot> slot, const HttpLimits& limits, const HttpHandler& handler);
  boost::beast::tcp_stream::executor_type executor() { return stream_.get_executor(); }
  void Start();
  void Shed() override;

 private:
  void ReadHeader();
  void OnHeader(boost::beast::error_code ec);
  void ReadBody();
  void OnBody(boost::beast::error_code ec);
  // Answers what cannot be read as a request; true when `ec` was handled.
  bool Refused(boost::beast::error_code ec);
  void Dispatch();
  void Send(HttpReply reply, bool keepAlive, bool headOnly);
  void OnWritten(boost::beast::error_code ec, bool keepAlive);
  void Close();
  // Refusals end the connection; what the client still sends is read and
  // dropped for a moment first, so that the reply is not lost to a reset.
  void CloseAfterDraining();
  void Drain();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
  const HttpLimits& limits_;
  const HttpHandler& handler_;
  std::string remote_;
  std::unique_ptr<ConnectionTable::Slot> slot_;
  bool drainAfterReply_ = false;
  std::size_t drained_ = 0;
  std::array<char, 4096> scratch_{};
};

}  // namespace server
