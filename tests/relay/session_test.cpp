#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "relay/relay_fixture.h"
#include "server/backend_process.h"
#include "server/tls_front.h"

namespace relay_test {
namespace {

using namespace net;
using nlohmann::json;

// A duel-backend over SQLite in a temporary folder, signing relay tickets with
// a key file of the folder, and one logged-in player named "Ronin".
class WithBackend : public RelayTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/duel-relay-backend-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::ofstream(KeyPath(), std::ios::binary) << "a key the backend copies share, 32 bytes or more";
    backend_ = StartBackend({"--relay-ticket-key-file", KeyPath()});
    httplib::Client http("127.0.0.1", backend_->port());
    auto login =
        http.Post("/v1/login", json({{"customId", "device-1"}, {"createAccount", true}}).dump(), "application/json");
    ASSERT_TRUE(login && login->status == 200);
    token_ = json::parse(login->body)["sessionToken"];
    auto named = http.Post("/v1/display-name", {{"Authorization", "Bearer " + token_}},
                           json({{"displayName", "Ronin"}}).dump(), "application/json");
    ASSERT_TRUE(named && named->status == 200);
  }
  void TearDown() override {
    backend_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string KeyPath() const { return dir_ + "/ticket.key"; }
  // Another copy over the same store.
  std::unique_ptr<server_test::BackendProcess> StartBackend(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--database", dir_ + "/backend.sqlite3", "--logins-per-minute", "0"});
    return std::make_unique<server_test::BackendProcess>(args);
  }
  std::string BackendUrl() const { return "http://127.0.0.1:" + std::to_string(backend_->port()); }
  // A relay ticket for the player's session from the copy at `port`.
  std::string Ticket(int port) const {
    httplib::Client http("127.0.0.1", port);
    auto reply = http.Post("/v1/relay-ticket", {{"Authorization", "Bearer " + token_}}, "{}", "application/json");
    EXPECT_TRUE(reply && reply->status == 200);
    return reply ? json::parse(reply->body).value("ticket", "") : "";
  }

  std::string dir_;
  std::unique_ptr<server_test::BackendProcess> backend_;
  std::string token_;
};

TEST_F(WithBackend, OnlyPlayersWithAValidTicketGetInAndTheirNicknameIsTheirDisplayName) {
  // Tickets that expire a second after they are issued, and tickets signed
  // with a key of another deployment.
  auto shortLived = StartBackend({"--relay-ticket-key-file", KeyPath(), "--relay-ticket-seconds", "1"});
  auto otherKey = StartBackend({});
  const std::string expired = Ticket(shortLived->port());
  const std::string foreign = Ticket(otherKey->port());
  std::string altered = Ticket(backend_->port());
  altered[2] = altered[2] == '1' ? '2' : '1';  // another account, the same signature

  Start({"--backend", BackendUrl()});
  TestClient player;
  Welcome welcome = player.Join(relay().port(), "typed name", Ticket(backend_->port()));
  EXPECT_EQ(welcome.nickname, "Ronin");
  player.Send(CreateRoom{"Named", 2, 0});
  EXPECT_EQ(player.Expect<JoinedRoom>().players[0].nickname, "Ronin");

  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  struct Case {
    const char* what;
    std::string ticket;
  };
  const Case cases[] = {{"no ticket (a client older than tickets)", ""},
                        {"the session token itself", token_},
                        {"forged", "1.1.0011223344556677.99999999999." + std::string(64, 'f')},
                        {"altered", altered},
                        {"expired", expired},
                        {"signed with another key", foreign},
                        {"odd", "a\r\nb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestClient stranger;
    ASSERT_TRUE(stranger.Connect(relay().port()));
    stranger.Send(Hello{c.ticket, "Stranger"});
    EXPECT_EQ(stranger.Expect<Refused>().code, ResultCode::kNotAuthenticated);
    EXPECT_EQ(stranger.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kNotAuthenticated));
  }
  EXPECT_EQ(Drops("not_authenticated"), std::size(cases));
  EXPECT_EQ(relay().Log().find(token_), std::string::npos) << "a secret in the log";
}

// Behind a front that ends TLS, the relay checks the front's certificate: with
// the authority given it lets the player in; with only the system's, which do
// not know a self-signed one, the backend counts as unreachable.
TEST_F(WithBackend, AnHttpsBackendIsAskedOnlyWhenItsCertificateIsTrusted) {
  const auto own = server_test::MakeSelfSigned(dir_, "front", "IP:127.0.0.1");
  server_test::TlsFront front(own, backend_->port());
  struct Case {
    const char* what;
    std::vector<std::string> args;
    ResultCode code;
  };
  const Case cases[] = {
      {"trusted", {"--backend", front.Url(), "--backend-ca", own.cert.string()}, ResultCode::kOk},
      {"system authorities only", {"--backend", front.Url()}, ResultCode::kBackendUnavailable},
  };
  const std::string ticket = Ticket(backend_->port());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.args);
    TestClient player;
    ASSERT_TRUE(player.Connect(relay().port()));
    player.Send(Hello{ticket, "typed name"});
    if (c.code == ResultCode::kOk) {
      EXPECT_EQ(player.Expect<Welcome>(6000).nickname, "Ronin");
    } else {
      EXPECT_EQ(player.Expect<Refused>(6000).code, c.code);
    }
  }
}

// An authority file it cannot read would refuse every player as if the
// backend were away: the relay does not start.
TEST_F(WithBackend, AnUnreadableAuthorityFileStopsTheRelayAtStart) {
  server_test::ChildProcess relay(
      {DUEL_RELAY_BIN, "--listen", "127.0.0.1:0", "--backend", "https://127.0.0.1:1", "--backend-ca", dir_ + "/none.pem"},
      [](const std::string&) { return true; });
  EXPECT_EQ(relay.Stop(0), 1 << 8);
}

TEST_F(WithBackend, ABackendThatCannotBeAskedLetsNobodyIn) {
  const std::string url = BackendUrl();
  const std::string ticket = Ticket(backend_->port());
  backend_.reset();
  Start({"--backend", url});
  TestClient player;
  ASSERT_TRUE(player.Connect(relay().port()));
  player.Send(Hello{ticket, "Ronin"});
  EXPECT_EQ(player.Expect<Refused>(6000).code, ResultCode::kBackendUnavailable);
}

// Without --backend the relay takes whatever the field holds, or nothing.
TEST_F(RelayTest, ARelayWithoutABackendIgnoresTheTicket) {
  for (const std::string& ticket : {std::string(), std::string("1.2.3.4.5"), std::string(128, 'x')}) {
    TestClient player;
    EXPECT_EQ(player.Join(relay().port(), "Walk-in", ticket).nickname, "Walk-in") << ticket;
  }
}

}  // namespace
}  // namespace relay_test
