/*
 * Exercises relay tickets at two levels: the key class alone, with the current time passed in as a
 * number, and running backends asked over HTTP. A temporary key file feeds both, and two server
 * processes agree on tickets when they are started with the path of the same file. In the server
 * tests a player logs in, trades the session token for a ticket, and the ticket is then presented
 * without that token. Those tests repeat for each store the suite is instantiated with.
 */
#include "server/relay_ticket.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

// A key file of its own, removed after.
class KeyFile {
 public:
  explicit KeyFile(const std::string& bytes) {
    char pattern[] = "/tmp/duel-ticket-key-XXXXXX";
    // mkstemp creates the file and replaces the X's in `pattern` with a unique ending, so tests
    // running side by side never share a key. Only the name is needed, so the descriptor is closed
    // at once.
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path_ = pattern;
    // The unnamed stream is destroyed at the end of this statement, which flushes the bytes before
    // any reader is given the path.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~KeyFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string kKey = "0123456789abcdef0123456789abcdef-shared-by-the-copies";

TEST(RelayTicketKeyTest, ATicketChecksUntilItsExpiryUnderItsOwnKeyOnly) {
  KeyFile file(kKey);
  const auto key = server::RelayTicketKey::FromFile(file.path());
  const std::string ticket = key.Issue(42, "00112233aabbccdd", 1000);
  EXPECT_LE(ticket.size(), 128u) << "must fit the relay's Hello";
  // The expiry is exclusive: a ticket issued until 1000 passes at 999 and fails at 1000.
  auto holder = key.Check(ticket, 999);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->account, 42);
  EXPECT_EQ(holder->publicId, "00112233aabbccdd");
  EXPECT_FALSE(key.Check(ticket, 1000)) << "expired at its time";
  EXPECT_TRUE(server::RelayTicketKey::FromFile(file.path()).Check(ticket, 999)) << "the same key read again";
  EXPECT_FALSE(server::RelayTicketKey::Random().Check(ticket, 999)) << "another key";

  // Any change to what was signed, or to the signature, is refused.
  const std::string signature = ticket.substr(ticket.rfind('.') + 1);
  struct Case {
    const char* what;
    std::string ticket;
  };
  std::string flipped = signature;
  // Writing 'a' alone would change nothing if the sixth character already was one, so that case
  // gets 'b'.
  flipped[5] = flipped[5] == 'a' ? 'b' : 'a';
  // The parts are version, account, public id, expiry and signature, joined by dots. The first
  // four cases alter one part and keep the genuine signature; all are checked at 999, so age
  // cannot be what refuses them.
  const Case cases[] = {
      {"another account", "1.43.00112233aabbccdd.1000." + signature},
      {"another public id", "1.42.00112233aabbccde.1000." + signature},
      {"a later expiry", "1.42.00112233aabbccdd.99999." + signature},
      {"another version", "2.42.00112233aabbccdd.1000." + signature},
      {"a changed signature", "1.42.00112233aabbccdd.1000." + flipped},
      {"a short signature", ticket.substr(0, ticket.size() - 2)},
      {"no signature", "1.42.00112233aabbccdd.1000"},
      {"an extra part", ticket + ".0"},
      {"empty", ""},
      {"a session token", std::string(64, 'a')},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(key.Check(c.ticket, 999)) << c.what;
  }
}

TEST(RelayTicketKeyTest, AKeyFileMustHoldEnoughBytes) {
  KeyFile shortFile("too short");
  EXPECT_THROW(server::RelayTicketKey::FromFile(shortFile.path()), std::runtime_error);
  EXPECT_THROW(server::RelayTicketKey::FromFile("/nonexistent/key"), std::runtime_error);
}

class RelayTicketTest : public BackendTest {
 protected:
  std::vector<std::string> Args(const std::vector<std::string>& more) const {
    std::vector<std::string> args = DefaultArgs();
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result. On a failed reply
  // without a ticket the caller gets an empty string.
  std::string Ticket(const ApiClient& api, const Player& player) {
    Reply reply = api.Post("/v1/relay-ticket", json::object(), player.token);
    EXPECT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.body.value("expiresInSeconds", 0), 300);
    return reply.body.value("ticket", "");
  }
  // No session token is passed: the ticket in the body is the only credential here.
  static Reply Check(const ApiClient& api, const std::string& ticket) {
    return api.Post("/v1/relay-ticket/check", {{"ticket", ticket}});
  }
  KeyFile key_{kKey};
};

// Copies behind one load balancer share the key file and the store: a ticket
// one issued names its account on the other; a copy with a key of its own
// refuses it.
TEST_P(RelayTicketTest, ATicketIssuedByOneCopyChecksOnAnotherWithTheSameKey) {
  StartServer(Args({"--relay-ticket-key-file", key_.path()}));
  Player player = Login("ticket-holder");
  SetName(player, "Ronin");
  const std::string ticket = Ticket(api(), player);

  // A process made directly needs its store named, unlike StartServer's above. Both use the same
  // database, so the second copy can find the name and the rating.
  BackendProcess other([&] {
    std::vector<std::string> a = {"--database", DatabaseArg()};
    for (const auto& arg : Args({"--relay-ticket-key-file", key_.path()})) a.push_back(arg);
    return a;
  }());
  ApiClient second(other.port());
  // The cast gives both pointers one type, which the braced list needs to be deduced.
  for (const ApiClient* copy : {&api(), static_cast<const ApiClient*>(&second)}) {
    Reply checked = Check(*copy, ticket);
    ASSERT_EQ(checked.status, 200) << checked.text;
    EXPECT_EQ(checked.body, json({{"accountId", player.accountId}, {"displayName", "Ronin"}, {"rating", 1500}}))
        << "an account with no witnessed match has the starting rating";
  }

  // The same store but no key file option, so the key is the one difference behind the 401.
  std::vector<std::string> ownKey = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) ownKey.push_back(arg);
  BackendProcess stranger(ownKey);
  Reply refused = Check(ApiClient(stranger.port()), ticket);
  EXPECT_EQ(refused.status, 401) << refused.text;
  EXPECT_EQ(refused.ErrorName(), "NotAuthenticated");
}

// What a relay is shown travels in clear datagrams: a captured ticket must be
// worth nothing at the backend, and asking for one needs the session.
TEST_P(RelayTicketTest, ACapturedTicketOpensNoRoute) {
  Player player = Login("captured");
  Report(player, "SHIKATSUwins", 3);
  const std::string ticket = Ticket(api(), player);
  ASSERT_FALSE(ticket.empty());
  for (const std::string& credential : {ticket, std::string(), std::string("not-a-token")}) {
    SCOPED_TRACE("Bearer " + credential);
    // All six requests are sent while the array is built, before any status is looked at. Had one
    // of the writes been let through, the entries read below would show the name or the 99 in
    // place of 3.
    const Reply replies[] = {
        api().Post("/v1/display-name", {{"displayName", "Intruder"}}, credential),
        api().Post("/v1/statistics", {{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 99}}}}}, credential),
        api().Get("/v1/leaderboards/SHIKATSUwins", credential),
        api().Get("/v1/leaderboards/SHIKATSUwins/around-me", credential),
        api().Get("/v1/session", credential),
        api().Post("/v1/relay-ticket", json::object(), credential),
    };
    for (const Reply& reply : replies) {
      EXPECT_EQ(reply.status, 401) << reply.text;
      EXPECT_EQ(reply.ErrorName(), "NotAuthenticated");
    }
  }
  // Nothing changed: no name, the value as reported.
  json entries = Top(player, "SHIKATSUwins", 0, 10);
  // Must stop the test on failure, since the lines after it index the first entry.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["value"], 3);
  EXPECT_FALSE(entries[0].contains("displayName"));
}

TEST_P(RelayTicketTest, ForgedAlteredOrMalformedTicketsAreRefused) {
  Player player = Login("forger");
  const std::string ticket = Ticket(api(), player);
  std::string altered = ticket;
  altered.back() = altered.back() == 'a' ? 'b' : 'a';
  struct Case {
    const char* what;
    std::string ticket;
  };
  // The forged ticket has the layout of a real one and an expiry far ahead, which leaves its
  // signature as the thing to refuse.
  const Case cases[] = {{"altered", altered},
                        {"the session token", player.token},
                        {"empty", ""},
                        {"forged", "1.1." + player.accountId + ".99999999999." + std::string(64, 'f')}};
  for (const Case& c : cases) {
    Reply reply = Check(api(), c.ticket);
    EXPECT_EQ(reply.status, 401) << c.what << ": " << reply.text;
    EXPECT_EQ(reply.ErrorName(), "NotAuthenticated") << c.what;
  }
  // An empty ticket is a failed credential and gets 401, while a body without the field is a
  // malformed request and gets 400.
  EXPECT_EQ(api().Post("/v1/relay-ticket/check", json::object()).status, 400) << "no ticket field";
}

TEST_P(RelayTicketTest, AKeyFileThatCannotServeStopsTheStart) {
  KeyFile shortKey("short");
  std::vector<std::string> args = {"--database", DatabaseArg(), "--relay-ticket-key-file", shortKey.path()};
  // The braces matter: with parentheses the statement would declare a new variable called `args`
  // instead of starting a process with these arguments.
  EXPECT_THROW(BackendProcess{args}, std::exception);
}

INSTANTIATE_TEST_SUITE_P(Stores, RelayTicketTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
