#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend_service.h"

namespace httplib {
class Client;
}

namespace platform {

// The backend over HTTP/JSON (duel-backend). Requests run on worker threads,
// never on the frame loop; their answers wait in a queue until Poll(). A
// connection failure or time-out becomes an error like any other, so every
// request is answered exactly once.
class HttpBackendService : public BackendService {
 public:
  struct Options {
    int workers = 2;
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds replyTimeout{5000};
    // For an https:// backend whose certificate no system authority signed
    // (a studio's own): the PEM file of the authority to trust instead.
    std::string caFile;
  };

  explicit HttpBackendService(std::string baseUrl);
  HttpBackendService(std::string baseUrl, Options options);
  // Stops the workers; requests still unanswered are dropped with the service.
  ~HttpBackendService() override;
  HttpBackendService(const HttpBackendService&) = delete;
  HttpBackendService& operator=(const HttpBackendService&) = delete;

  void Login(const LoginRequest& request, Reply<LoginResult> onSuccess, ErrorReply onError) override;
  void UpdateDisplayName(const std::string& displayName, Reply<UpdateDisplayNameResult> onSuccess,
                         ErrorReply onError) override;
  void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, Reply<Empty> onSuccess,
                              ErrorReply onError) override;
  void GetLeaderboard(const GetLeaderboardRequest& request, Reply<LeaderboardResult> onSuccess,
                      ErrorReply onError) override;
  void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request, Reply<LeaderboardResult> onSuccess,
                                  ErrorReply onError) override;
  void Poll() override;

  bool HasSession() const;

  // A relay ticket for the session (what duel-relay is shown instead of the
  // session token), asked once every login sent before it has been answered,
  // so a connection made while the game is still signing in gets the ticket
  // of that sign-in. `answer` runs inside Poll() with the ticket, or with an
  // empty string when there is no session or the backend said no.
  void GetRelayTicket(std::function<void(std::string ticket)> answer);

 private:
  struct HttpCall;
  struct Outcome;

  // Queues one call; `onReply` turns a 200 body into the answer to deliver,
  // and throws when the body is not what the route returns.
  void Send(std::string requestName, std::string method, std::string path, std::string body,
            std::function<std::function<void()>(const std::string& body)> onReply, ErrorReply onError,
            bool login = false);
  void SendRelayTicketRequest(std::function<void(std::string ticket)> answer);
  // A login's answer came (or it could not be sent): the ticket requests
  // that waited for it may go.
  void LoginEnded();
  void Work();
  void Deliver(std::function<void()> answer);
  std::string Token() const;

  std::string baseUrl_;
  std::string pathPrefix_;
  Options options_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void(httplib::Client&)>> jobs_;
  std::vector<httplib::Client*> clients_;
  bool stopping_ = false;
  std::string token_;
  int loginsInFlight_ = 0;
  std::vector<std::function<void(std::string)>> afterLogin_;

  std::mutex answersMutex_;
  std::vector<std::function<void()>> answers_;

  std::vector<std::thread> workers_;
};

}  // namespace platform
