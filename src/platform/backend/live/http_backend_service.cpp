/*
 * Runs the backend's requests as HTTP calls on worker threads and brings their answers back to the
 * frame loop. Send wraps a request in a job; a worker in Work runs it on its own client and parses
 * the reply there, and Deliver queues a closure that calls the caller's callback from Poll. mutex_
 * guards the jobs, clients, token, login count and waiting ticket requests, answersMutex_ the
 * finished answers. Neither is held during an HTTP call or a callback. A login stores its token
 * before its answer is queued, and ticket requests wait until no login is in flight.
 */
#include "platform/backend/live/http_backend_service.h"

#include <httplib.h>

#include <csignal>
#include <optional>

// https:// needs cpp-httplib's TLS side; Debian's package turns it on in its
// compile flags, which every target linking it gets.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#error "cpp-httplib is built without OpenSSL: the backend client could not speak HTTPS"
#endif

#include <nlohmann/json.hpp>

#include "platform/backend/live/backend_json.h"

namespace platform {
namespace {

using nlohmann::json;

// A keep-alive connection idle for longer is closed before the next request
// and a new one made: a load balancer ends idle connections on a clock of its
// own (10 s behind the serve command's), and a request written into one it
// has just ended fails.
constexpr auto kIdleReuse = std::chrono::seconds(2);

// The statistic name is escaped because it becomes one path segment: a slash in it turns into %2F
// and does not split the route.
std::string Query(const std::string& statistic, const std::string& suffix, const httplib::Params& params) {
  return httplib::append_query_params("/v1/leaderboards/" + httplib::detail::encode_query_param(statistic) + suffix,
                                      params);
}

}  // namespace

HttpBackendService::HttpBackendService(std::string baseUrl) : HttpBackendService(std::move(baseUrl), Options{}) {}

HttpBackendService::HttpBackendService(std::string baseUrl, Options options) : options_(options) {
  // TLS writes go through write(2), not send(MSG_NOSIGNAL): the close_notify
  // on a keep-alive connection the load balancer has already closed would
  // raise SIGPIPE and end the game.
  std::signal(SIGPIPE, SIG_IGN);
  // httplib takes scheme://host:port; a path after it prefixes every route.
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  auto scheme = baseUrl.find("://");
  // The search starts behind "://", whose own slashes would match otherwise: for https the scheme
  // ends at 5, so it starts at 8. A base ending in /api/ has lost its last slash above, is cut at
  // /api, and a login then goes to /api/v1/login.
  auto slash = baseUrl.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash != std::string::npos) {
    pathPrefix_ = baseUrl.substr(slash);
    baseUrl.resize(slash);
  }
  baseUrl_ = baseUrl;
  // Started last, because Work reads baseUrl_ without a lock. At least one worker runs even when
  // the option is 0 or negative, else queued jobs would never be taken.
  for (int i = 0; i < std::max(1, options_.workers); ++i) workers_.emplace_back([this] { Work(); });
}

HttpBackendService::~HttpBackendService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    // Breaks off calls that are waiting on the network, so that the joins below need not sit out
    // their reply time-out.
    for (auto* client : clients_) client->stop();
  }
  wake_.notify_all();
  // Joined with mutex_ released, since each worker takes it again on its way out.
  for (auto& worker : workers_) worker.join();
}

void HttpBackendService::Work() {
  httplib::Client client(baseUrl_);
  client.set_connection_timeout(options_.connectTimeout);
  client.set_read_timeout(options_.replyTimeout);
  client.set_write_timeout(options_.replyTimeout);
  client.set_keep_alive(true);
  // Over https:// the certificate and the host name are checked, against the
  // system's authorities or the one given.
  client.enable_server_certificate_verification(true);
  if (!options_.caFile.empty()) client.set_ca_cert_path(options_.caFile);
  // Headers and body go out in separate writes; without this a POST waits for a delayed ACK.
  client.set_tcp_nodelay(true);
  {
    std::lock_guard lock(mutex_);
    // Registered so that the destructor can stop this client from its own thread.
    clients_.push_back(&client);
  }
  std::optional<std::chrono::steady_clock::time_point> lastUse;
  for (;;) {
    std::function<void(httplib::Client&)> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // Checked before the queue is touched: on shutdown the wait also ends with jobs_ empty, and
      // front() would then be invalid.
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Each worker times its own connection from the end of its last job: after 1 s idle it is
    // reused, after 3 s closed and reopened by the next call. Before the first job there is
    // nothing to close.
    if (lastUse && std::chrono::steady_clock::now() - *lastUse > kIdleReuse) client.stop();
    job(client);
    lastUse = std::chrono::steady_clock::now();
  }
  std::lock_guard lock(mutex_);
  // The client is a local of this function, so its pointer must leave the list before it is
  // destroyed.
  std::erase(clients_, &client);
}

void HttpBackendService::Deliver(std::function<void()> answer) {
  std::lock_guard lock(answersMutex_);
  answers_.push_back(std::move(answer));
}

void HttpBackendService::Poll() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(answersMutex_);
    // Swapped out so the answers run without the lock: a callback may ask for a relay ticket,
    // which can call Deliver and lock answersMutex_ again. Answers that arrive meanwhile wait for
    // the next Poll().
    ready.swap(answers_);
  }
  for (auto& answer : ready) answer();
}

std::string HttpBackendService::Token() const {
  std::lock_guard lock(mutex_);
  return token_;
}

bool HttpBackendService::HasSession() const { return !Token().empty(); }

void HttpBackendService::Send(std::string requestName, std::string method, std::string path, std::string body,
                              std::function<std::function<void()>(const std::string& body)> onReply, ErrorReply onError,
                              bool login) {
  // The job owns copies of its inputs, since it runs after the caller has returned.
  auto job = [this, requestName = std::move(requestName), method = std::move(method), path = pathPrefix_ + path,
              body = std::move(body), onReply = std::move(onReply), onError = std::move(onError),
              login](httplib::Client& client) {
    // Its destructor runs on every way out of the job, after the answer has been queued. A failed
    // login therefore also releases the waiting ticket requests, and the login's answer precedes
    // theirs.
    struct Ended {
      HttpBackendService* service;
      bool login;
      ~Ended() {
        if (login) service->LoginEnded();
      }
    } ended{this, login};
    auto fail = [&](BackendError error) {
      Deliver([onError, error] {
        if (onError) onError(error);
      });
    };
    httplib::Headers headers;
    // The token is read when the job runs, not when it was queued. With several workers, a request
    // sent right after a login may still go out without that login's token; sending it from the
    // login's reply avoids this.
    if (std::string token = Token(); !token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto call = [&] {
      return method == "GET" ? client.Get(path.c_str(), headers)
                             : client.Post(path.c_str(), headers, body, "application/json");
    };
    httplib::Result result = call();
    // A request that could not be written was not read either: the server had
    // closed the connection. Once more, on a new one.
    if (!result && result.error() == httplib::Error::Write) result = call();
    if (!result) {
      // Status 0 marks a call that got no reply.
      fail(BackendError(requestName, 0, "ConnectionError",
                        "could not reach the backend at " + baseUrl_ + ": " + httplib::to_string(result.error())));
      return;
    }
    // Only 200 counts as success; another 2xx status is reported as an error too.
    if (result->status != 200) {
      fail(ErrorFromReply(requestName, result->status, result->body));
      return;
    }
    try {
      // onReply parses here on the worker and only the closure it returns waits for Poll(), so a
      // bad body is caught below and not thrown into the frame loop.
      Deliver(onReply(result->body));
    } catch (const std::exception& e) {
      fail(BackendError(requestName, result->status, "InvalidReply", e.what()));
    }
  };
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // Counted under the same lock that queues the job, so LoginEnded cannot decrement first and a
    // following GetRelayTicket sees this login.
    if (login) ++loginsInFlight_;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HttpBackendService::LoginEnded() {
  std::vector<std::function<void(std::string)>> waiting;
  {
    std::lock_guard lock(mutex_);
    // With two logins in flight the first to end leaves 1 and returns; the second reaches 0 and
    // releases the waiting requests.
    if (--loginsInFlight_ > 0) return;
    waiting.swap(afterLogin_);
  }
  // Sent after mutex_ is released, because HasSession and Send lock it again and it is not
  // recursive.
  for (auto& answer : waiting) SendRelayTicketRequest(std::move(answer));
}

void HttpBackendService::GetRelayTicket(std::function<void(std::string ticket)> answer) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (loginsInFlight_ > 0) {
      afterLogin_.push_back(std::move(answer));
      return;
    }
  }
  SendRelayTicketRequest(std::move(answer));
}

void HttpBackendService::SendRelayTicketRequest(std::function<void(std::string ticket)> answer) {
  if (!HasSession()) {
    // Queued instead of called directly, so that the answer still comes from Poll().
    Deliver([answer] { answer(""); });
    return;
  }
  // Any failure, including a reply without a ticket, ends as an empty string. `answer` is called
  // unchecked here, unlike the other callbacks, so it must not be empty.
  Send(
      "GetRelayTicket", "POST", "/v1/relay-ticket", "{}",
      [answer](const std::string& body) -> std::function<void()> {
        std::string ticket = ParseRelayTicketReply(body);
        return [answer, ticket] { answer(ticket); };
      },
      [answer](const BackendError&) { answer(""); });
}

void HttpBackendService::Login(const LoginRequest& request, Reply<LoginResult> onSuccess, ErrorReply onError) {
  Send(
      "Login", "POST", "/v1/login", LoginBody(request).dump(),
      [this, onSuccess](const std::string& body) -> std::function<void()> {
        // Throws before token_ is touched, so a failed or malformed login leaves an earlier
        // session in place.
        auto [result, token] = ParseLoginReply(body);
        {
          // Kept at once, so requests sent from the reply handler carry it.
          std::lock_guard lock(mutex_);
          token_ = token;
        }
        return [onSuccess, result] {
          if (onSuccess) onSuccess(result);
        };
      },
      std::move(onError), true);
}

void HttpBackendService::UpdateDisplayName(const std::string& displayName, Reply<UpdateDisplayNameResult> onSuccess,
                                           ErrorReply onError) {
  Send(
      "UpdateDisplayName", "POST", "/v1/display-name", json{{"displayName", displayName}}.dump(),
      [onSuccess](const std::string& body) -> std::function<void()> {
        UpdateDisplayNameResult result = ParseDisplayNameReply(body);
        return [onSuccess, result] {
          if (onSuccess) onSuccess(result);
        };
      },
      std::move(onError));
}

void HttpBackendService::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, Reply<Empty> onSuccess,
                                                ErrorReply onError) {
  Send(
      "UpdatePlayerStatistics", "POST", "/v1/statistics", StatisticsBody(statistics).dump(),
      [onSuccess](const std::string& body) -> std::function<void()> {
        // Only checks that the body is a JSON object; otherwise the caller gets InvalidReply.
        ParseEmptyReply(body);
        return [onSuccess] {
          if (onSuccess) onSuccess(Empty{});
        };
      },
      std::move(onError));
}

void HttpBackendService::GetLeaderboard(const GetLeaderboardRequest& request, Reply<LeaderboardResult> onSuccess,
                                        ErrorReply onError) {
  httplib::Params params = {{"start", std::to_string(request.startPosition)},
                            {"max", std::to_string(request.maxResultsCount)}};
  // Without a second statistic the parameter is left out, not sent empty.
  if (request.alsoStatisticName) params.emplace("also", *request.alsoStatisticName);
  Send(
      "GetLeaderboard", "GET", Query(request.statisticName, "", params), "",
      [onSuccess](const std::string& body) -> std::function<void()> {
        LeaderboardResult result = ParseLeaderboardReply(body);
        return [onSuccess, result] {
          if (onSuccess) onSuccess(result);
        };
      },
      std::move(onError));
}

void HttpBackendService::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                                    Reply<LeaderboardResult> onSuccess, ErrorReply onError) {
  httplib::Params params = {{"max", std::to_string(request.maxResultsCount)}};
  if (request.alsoStatisticName) params.emplace("also", *request.alsoStatisticName);
  // The request names no player; the bearer token that Send adds is what tells the backend who is
  // asking.
  Send(
      "GetLeaderboardAroundPlayer", "GET", Query(request.statisticName, "/around-me", params), "",
      [onSuccess](const std::string& body) -> std::function<void()> {
        LeaderboardResult result = ParseLeaderboardReply(body);
        return [onSuccess, result] {
          if (onSuccess) onSuccess(result);
        };
      },
      std::move(onError));
}

}  // namespace platform
