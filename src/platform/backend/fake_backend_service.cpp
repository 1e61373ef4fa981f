/*
 * Keeps requests in memory as Call records with their callbacks, and answers none until the test
 * picks one by index. The Succeed methods and Fail go through Answer, which checks the call and
 * marks it, and then queue a closure in ready_ for Poll to run. calls_ and callbacks_ grow
 * together and nothing is erased from them, so one index fits both and keeps its meaning for the
 * life of the object.
 */
#include "platform/backend/fake_backend_service.h"

#include <stdexcept>

namespace platform {

const char* FakeBackendService::RequestName(Kind kind) {
  switch (kind) {
    case Kind::kLogin:
      return "Login";
    case Kind::kUpdateDisplayName:
      return "UpdateDisplayName";
    case Kind::kUpdateStatistics:
      return "UpdatePlayerStatistics";
    case Kind::kGetLeaderboard:
      return "GetLeaderboard";
    case Kind::kGetLeaderboardAroundPlayer:
      return "GetLeaderboardAroundPlayer";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind lacks a name.
  return "?";
}

// Filled field by field: g++ 12 at -O2 takes the empty members of a braced
// Call for uninitialised reads.
FakeBackendService::Call FakeBackendService::NewCall(Kind kind) {
  Call call;
  call.kind = kind;
  return call;
}

// Both vectors must be appended to together, since Answer uses an index into calls_ to pick from
// callbacks_.
std::size_t FakeBackendService::Record(Call call, Callbacks callbacks) {
  calls_.push_back(std::move(call));
  callbacks_.push_back(std::move(callbacks));
  return calls_.size() - 1;
}

void FakeBackendService::Login(const LoginRequest& request, Reply<LoginResult> onSuccess, ErrorReply onError) {
  Call call = NewCall(Kind::kLogin);
  call.login = request;
  // The braces follow the member order of Callbacks: login, displayName, empty, leaderboard,
  // error. Slots given as {} hold empty functions.
  Record(std::move(call), Callbacks{std::move(onSuccess), {}, {}, {}, std::move(onError)});
}

void FakeBackendService::UpdateDisplayName(const std::string& displayName, Reply<UpdateDisplayNameResult> onSuccess,
                                           ErrorReply onError) {
  Call call = NewCall(Kind::kUpdateDisplayName);
  call.displayName = displayName;
  Record(std::move(call), Callbacks{{}, std::move(onSuccess), {}, {}, std::move(onError)});
}

void FakeBackendService::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, Reply<Empty> onSuccess,
                                                ErrorReply onError) {
  Call call = NewCall(Kind::kUpdateStatistics);
  call.statistics = statistics;
  Record(std::move(call), Callbacks{{}, {}, std::move(onSuccess), {}, std::move(onError)});
}

void FakeBackendService::GetLeaderboard(const GetLeaderboardRequest& request, Reply<LeaderboardResult> onSuccess,
                                        ErrorReply onError) {
  Call call = NewCall(Kind::kGetLeaderboard);
  call.leaderboard = request;
  Record(std::move(call), Callbacks{{}, {}, {}, std::move(onSuccess), std::move(onError)});
}

void FakeBackendService::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                                    Reply<LeaderboardResult> onSuccess, ErrorReply onError) {
  Call call = NewCall(Kind::kGetLeaderboardAroundPlayer);
  call.aroundPlayer = request;
  Record(std::move(call), Callbacks{{}, {}, {}, std::move(onSuccess), std::move(onError)});
}

void FakeBackendService::Poll() {
  // Handlers may send new requests or answers; those wait for the next Poll.
  std::vector<std::function<void()>> ready;
  // Swapping empties ready_ before the first handler runs; a handler adding to the vector being
  // looped over could invalidate its iterators.
  ready.swap(ready_);
  for (auto& deliver : ready) deliver();
}

std::optional<std::size_t> FakeBackendService::LastCall(Kind kind) const {
  // Walks from the newest call back. The test comes before the decrement, so with three calls i
  // takes 2, 1, 0 and the unsigned index never wraps inside the loop.
  for (std::size_t i = calls_.size(); i-- > 0;) {
    if (calls_[i].kind == kind) return i;
  }
  return std::nullopt;
}

std::size_t FakeBackendService::UnansweredCount() const {
  std::size_t count = 0;
  // A call counts as answered once the test has decided its reply, even if Poll has not delivered
  // it yet.
  for (const auto& call : calls_) count += !call.answered;
  return count;
}

FakeBackendService::Callbacks& FakeBackendService::Answer(std::size_t index, std::optional<Kind> expected,
                                                          std::optional<Kind> alternative) {
  if (index >= calls_.size()) throw std::logic_error("no backend call " + std::to_string(index));
  Call& call = calls_[index];
  if (call.answered) throw std::logic_error("backend call " + std::to_string(index) + " was answered already");
  // Without an expected kind every call passes, which Fail relies on; the alternative lets
  // SucceedLeaderboard accept both leaderboard requests.
  if (expected && call.kind != *expected && (!alternative || call.kind != *alternative)) {
    throw std::logic_error(std::string("backend call ") + std::to_string(index) + " is a " + RequestName(call.kind));
  }
  // Set after the checks, so an attempt with the wrong kind throws and leaves the call open for a
  // proper answer.
  call.answered = true;
  return callbacks_[index];
}

void FakeBackendService::SucceedLogin(std::size_t index, LoginResult result) {
  // Copies the callback out of callbacks_: by the time Poll runs it, newer requests may have
  // reallocated that vector.
  auto reply = Answer(index, Kind::kLogin).login;
  ready_.push_back([reply, result] {
    if (reply) reply(result);
  });
}

void FakeBackendService::SucceedDisplayName(std::size_t index, std::optional<UpdateDisplayNameResult> result) {
  auto reply = Answer(index, Kind::kUpdateDisplayName).displayName;
  UpdateDisplayNameResult value = result ? *result : UpdateDisplayNameResult{calls_[index].displayName};
  ready_.push_back([reply, value] {
    if (reply) reply(value);
  });
}

void FakeBackendService::SucceedStatistics(std::size_t index) {
  auto reply = Answer(index, Kind::kUpdateStatistics).empty;
  ready_.push_back([reply] {
    if (reply) reply(Empty{});
  });
}

void FakeBackendService::SucceedLeaderboard(std::size_t index, LeaderboardResult result) {
  auto reply = Answer(index, Kind::kGetLeaderboard, Kind::kGetLeaderboardAroundPlayer).leaderboard;
  ready_.push_back([reply, result] {
    if (reply) reply(result);
  });
}

void FakeBackendService::Fail(std::size_t index, BackendError error) {
  auto reply = Answer(index, std::nullopt).error;
  // Must follow Answer, which has checked that the index is in range.
  if (error.request.empty()) error.request = RequestName(calls_[index].kind);
  ready_.push_back([reply, error] {
    if (reply) reply(error);
  });
}

}  // namespace platform
