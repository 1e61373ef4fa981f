/*
 * Drives one HTTP connection as a chain of asynchronous steps: read a header, read the body,
 * convert the message, call the handler, write the reply, then read again or close. Each step's
 * completion handler holds a shared pointer to the connection, which keeps it alive in between.
 * The parser, response and buffer are members shared by the steps, and a new read starts only
 * after the reply is written. Messages that are refused go out through the same Send, with
 * keep-alive off and draining on.
 */
#include "server/http_connection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "server/error_reply.h"
#include "server/request_target.h"

namespace server {
namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Checked after each read of at most 4096 bytes, so a drain may pass the limit by one read.
constexpr std::size_t kMaxDrainBytes = 1 << 20;
constexpr auto kDrainTime = std::chrono::seconds(2);
const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// The result points into the message and is valid only as long as that text is.
std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

ApiError Unreadable() { return {400, 1000, "InvalidRequest", "the HTTP request could not be read"}; }

}  // namespace

std::variant<HttpRequest, ApiError> ToHttpRequest(HttpMessage& message, const std::string& remoteAddress) {
  // HTTP/1.1 names the host in every request, once.
  const auto hosts = message.count(http::field::host);
  // Version 11 is HTTP/1.1: a 1.0 request without Host passes, one with two is refused.
  if (hosts > 1 || (hosts == 0 && message.version() >= 11)) {
    return ApiError::InvalidRequest("an HTTP/1.1 request needs exactly one Host header");
  }
  // Two credentials leave it open whose request this is.
  if (message.count(http::field::authorization) > 1) {
    return ApiError::InvalidRequest("a request may carry at most one Authorization header");
  }
  auto target = SplitRequestTarget(View(message.target()));
  if (!target) return ApiError::InvalidRequest("the request target holds a malformed escape");
  HttpRequest request;
  // HEAD is answered as GET without the body.
  const bool head = message.method() == http::verb::head;
  request.method = head ? std::string("GET") : std::string(View(message.method_string()));
  request.path = std::move(target->path);
  request.params = std::move(target->params);
  // Empty when the field is absent; repeated fields were refused above, so the look-up is
  // unambiguous.
  request.authorization = std::string(View(message[http::field::authorization]));
  request.body = std::move(message.body());
  request.remoteAddress = remoteAddress;
  return request;
}

// Limits and handler are kept by reference and must outlive the connection.
HttpConnection::HttpConnection(tcp::socket socket, std::string remoteAddress,
                               std::unique_ptr<ConnectionTable::Slot> slot, const HttpLimits& limits,
                               const HttpHandler& handler)
    : stream_(std::move(socket)),
      limits_(limits),
      handler_(handler),
      remote_(std::move(remoteAddress)),
      slot_(std::move(slot)) {
  boost::system::error_code ec;
  stream_.socket().set_option(tcp::no_delay(true), ec);
}

// Needs a shared_ptr to own the object already, because shared_from_this throws otherwise; the
// constructor could not do this.
void HttpConnection::Start() { ReadHeader(); }

// Posted to the connection's executor so that closing does not run beside its handlers. A request
// may arrive before the post runs, hence the slot is asked again there.
void HttpConnection::Shed() {
  net::post(executor(), [self = shared_from_this()] {
    if (self->slot_->ConfirmShed()) self->Close();
  });
}

void HttpConnection::ReadHeader() {
  slot_->Idle(weak_from_this());
  parser_.emplace();
  parser_->body_limit(limits_.maxBodyBytes);
  // One deadline for header and body together: ReadBody does not renew it.
  stream_.expires_after(limits_.readTimeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

bool HttpConnection::Refused(beast::error_code ec) {
  if (!ec) return false;
  if (ec == http::error::body_limit) {
    drainAfterReply_ = true;
    // Keep-alive is off because the unread rest of this message would be taken for the next
    // request.
    Send(ErrorReply(ApiError::PayloadTooLarge()), false, false);
  } else if (ec.category() == beast::error_code(http::error::bad_method).category() &&
             ec != http::error::end_of_stream && ec != http::error::partial_message) {
    drainAfterReply_ = true;
    Send(ErrorReply(Unreadable()), false, false);
  } else {
    // The peer left, went quiet or the server is stopping.
    Close();
  }
  return true;
}

void HttpConnection::OnHeader(beast::error_code ec) {
  // Marked before the error is looked at, so a connection still writing a refusal does not count
  // as idle.
  slot_->Busy();
  if (Refused(ec)) return;
  if (parser_->is_done()) {
    Dispatch();
    return;
  }
  if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
    // The client may hold its body back until it gets this line. The length leaves out the
    // terminating zero.
    net::async_write(stream_, net::buffer(kContinue, sizeof kContinue - 1),
                     [self = shared_from_this()](beast::error_code written, std::size_t) {
                       if (written) return self->Close();
                       self->ReadBody();
                     });
    return;
  }
  ReadBody();
}

void HttpConnection::ReadBody() {
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
}

void HttpConnection::OnBody(beast::error_code ec) {
  if (Refused(ec)) return;
  Dispatch();
}

void HttpConnection::Dispatch() {
  auto& message = parser_->get();
  // Both are read here for the reply, since the converted request shows HEAD as GET.
  const bool keepAlive = message.keep_alive();
  const bool headOnly = message.method() == http::verb::head;
  auto request = ToHttpRequest(message, remote_);
  if (auto* refusal = std::get_if<ApiError>(&request)) {
    drainAfterReply_ = true;
    Send(ErrorReply(*refusal), false, headOnly);
    return;
  }
  // The read deadline may pass while a store thread works on the request;
  // that ends no operation, since none is pending, and Send sets a new one.
  handler_(std::move(std::get<HttpRequest>(request)),
           [self = shared_from_this(), keepAlive, headOnly](HttpReply reply) {
             // The handler may answer from another thread; dispatch moves the reply to the
             // executor, where stream and response are used.
             net::dispatch(self->executor(), [self, reply = std::move(reply), keepAlive, headOnly]() mutable {
               self->Send(std::move(reply), keepAlive, headOnly);
             });
           });
}

void HttpConnection::Send(HttpReply reply, bool keepAlive, bool headOnly) {
  // A member, since it must outlive the asynchronous write; cleared so that no field of the
  // previous reply remains.
  response_ = {};
  response_.version(11);
  response_.result(static_cast<unsigned>(reply.status));
  if (!reply.contentType.empty()) response_.set(http::field::content_type, reply.contentType);
  for (const auto& [field, value] : reply.headers) response_.set(field, value);
  response_.keep_alive(keepAlive);
  // Measured before the body is moved: a HEAD reply for 500 bytes announces 500 and sends none.
  const std::size_t length = reply.body.size();
  if (!headOnly) response_.body() = std::move(reply.body);
  response_.content_length(length);
  stream_.expires_after(limits_.writeTimeout);
  http::async_write(stream_, response_, [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
    self->OnWritten(ec, keepAlive);
  });
}

void HttpConnection::OnWritten(beast::error_code ec, bool keepAlive) {
  if (ec) return Close();
  if (keepAlive) return ReadHeader();
  if (drainAfterReply_) return CloseAfterDraining();
  Close();
}

// May run twice: closing ends a pending read with an error, which leads here again through
// Refused. Errors are therefore ignored.
void HttpConnection::Close() {
  boost::system::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  stream_.close();
}

void HttpConnection::CloseAfterDraining() {
  boost::system::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  // Set once for the whole drain, so a client that keeps trickling bytes cannot extend it.
  stream_.expires_after(kDrainTime);
  Drain();
}

void HttpConnection::Drain() {
  stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
    self->drained_ += n;
    if (ec || self->drained_ > kMaxDrainBytes) return self->stream_.close();
    self->Drain();
  });
}

}  // namespace server
