#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "relay/relay_fixture.h"
#include "server/backend_process.h"
#include "server/tls_front.h"

namespace relay_test {
namespace {

using namespace net;
using nlohmann::json;

// A duel-backend over SQLite in a temporary folder, with one logged-in player.
class WithBackend : public RelayTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/duel-relay-backend-XXXXXX";
    dir_ = mkdtemp(pattern);
    backend_ = std::make_unique<server_test::BackendProcess>(
        std::vector<std::string>{"--database", dir_ + "/backend.sqlite3", "--logins-per-minute", "0"});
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
  std::string BackendUrl() const { return "http://127.0.0.1:" + std::to_string(backend_->port()); }

  std::string dir_;
  std::unique_ptr<server_test::BackendProcess> backend_;
  std::string token_;
};

TEST_F(WithBackend, OnlyPlayersWithALiveSessionGetInAndTheirNicknameIsTheirDisplayName) {
  Start({"--backend", BackendUrl()});
  TestClient player;
  Welcome welcome = player.Join(relay().port(), "typed name", token_);
  EXPECT_EQ(welcome.nickname, "Ronin");
  player.Send(CreateRoom{"Named", 2, 0});
  EXPECT_EQ(player.Expect<JoinedRoom>().players[0].nickname, "Ronin");

  struct Case {
    const char* what;
    std::string token;
  };
  for (const Case& c : {Case{"no token", ""}, Case{"forged", std::string(64, 'f')}, Case{"odd", "a\r\nb"}}) {
    SCOPED_TRACE(c.what);
    TestClient stranger;
    ASSERT_TRUE(stranger.Connect(relay().port()));
    stranger.Send(Hello{c.token, "Stranger"});
    EXPECT_EQ(stranger.Expect<Refused>().code, ResultCode::kNotAuthenticated);
    EXPECT_EQ(stranger.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kNotAuthenticated));
  }
  EXPECT_EQ(Drops("not_authenticated"), 3);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.args);
    TestClient player;
    ASSERT_TRUE(player.Connect(relay().port()));
    player.Send(Hello{token_, "typed name"});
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
  backend_.reset();
  Start({"--backend", url});
  TestClient player;
  ASSERT_TRUE(player.Connect(relay().port()));
  player.Send(Hello{token_, "Ronin"});
  EXPECT_EQ(player.Expect<Refused>(6000).code, ResultCode::kBackendUnavailable);
}

}  // namespace
}  // namespace relay_test
