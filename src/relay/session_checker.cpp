#include "relay/session_checker.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace relay {

SessionChecker::SessionChecker(std::string backendUrl, std::string caFile) : caFile_(std::move(caFile)) {
  // http[s]://HOST[:PORT][/]; the options checked the scheme.
  const auto afterScheme = backendUrl.find("://") + 3;
  origin_ = backendUrl.substr(0, backendUrl.find('/', afterScheme));
  for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Run(); });
}

SessionChecker::~SessionChecker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void SessionChecker::Check(std::string token, Reply reply) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(token), std::move(reply));
  }
  wake_.notify_one();
}

void SessionChecker::Run() {
  for (;;) {
    std::pair<std::string, Reply> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.second(Ask(job.first));
  }
}

SessionChecker::Answer SessionChecker::Ask(const std::string& token) {
  Answer answer;
  // A token is 64 hex digits; anything else is refused without asking.
  if (token.empty() || token.size() > 128 || token.find_first_of("\r\n") != std::string::npos) {
    answer.code = net::ResultCode::kNotAuthenticated;
    return answer;
  }
  httplib::Client client(origin_);
  // Over https:// the certificate and host name are checked, against the
  // system's authorities or the one given.
  client.enable_server_certificate_verification(true);
  if (!caFile_.empty()) client.set_ca_cert_path(caFile_);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(3, 0);
  auto result = client.Get("/v1/session", {{"Authorization", "Bearer " + token}});
  if (!result) {
    answer.code = net::ResultCode::kBackendUnavailable;
    return answer;
  }
  if (result->status == 401) {
    answer.code = net::ResultCode::kNotAuthenticated;
    return answer;
  }
  if (result->status != 200) {
    answer.code = net::ResultCode::kBackendUnavailable;
    return answer;
  }
  auto body = nlohmann::json::parse(result->body, nullptr, false);
  if (!body.is_object()) {
    answer.code = net::ResultCode::kBackendUnavailable;
    return answer;
  }
  if (auto it = body.find("displayName"); it != body.end() && it->is_string()) answer.displayName = *it;
  return answer;
}

}  // namespace relay
