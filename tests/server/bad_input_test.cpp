/*
 * Sends a table of malformed or out-of-range requests to a running backend and checks that each is
 * refused with the expected status and error name. A player with a name and a score is set up
 * first, and its token goes with every row. After the loop the account, the score and the name are
 * read back, so a request that was refused but still took effect shows up there. A second test
 * pins the longest login id that is accepted.
 */
#include "server/backend_fixture.h"

namespace server_test {
namespace {

using BadInputTest = BackendTest;

// One row of the table. The label only serves the failure trace, and body is not sent when method
// is "GET".
struct BadRequest {
  std::string label;
  std::string method;
  std::string path;
  std::string body;
  int status;
  std::string errorName;
};

// Pastes the items in as raw JSON, with no quoting or checking, so a row can carry any fault it
// likes. Stats("") gives {"statistics":[]}, which is valid JSON: that row is refused for the empty
// list, not for its syntax.
std::string Stats(const std::string& items) { return R"({"statistics":[)" + items + "]}"; }

TEST_P(BadInputTest, IsRefusedClearlyAndChangesNothing) {
  // Several bad login ids below are "holder" plus a control character. If one were cut or stripped
  // on the way in, it would reach this account.
  Player player = Login("holder");
  SetName(player, "Holder");
  Report(player, "SHIKATSUwins", 7);
  // One character more than the longest id accepted in the next test.
  const std::string longId(101, 'x');
  const std::string huge(20000, 'x');
  // Rows sit just past a limit where there is one: 2147483648 and -2147483649 are one step outside
  // int32, max=101 is one above 100. "one bad among good" puts the valid item first, so a server
  // that stored items as it went would already have taken the 9 when it met "Coins".
  const std::vector<BadRequest> cases = {
      {"malformed login", "POST", "/v1/login", R"({"customId": "new",)", 400, "InvalidRequest"},
      {"login not an object", "POST", "/v1/login", R"(["new"])", 400, "InvalidRequest"},
      {"login without id", "POST", "/v1/login", R"({"createAccount": true})", 400, "InvalidParameter"},
      {"login id not text", "POST", "/v1/login", R"({"customId": 12, "createAccount": true})", 400, "InvalidParameter"},
      {"login flag not bool", "POST", "/v1/login", R"({"customId": "new", "createAccount": "yes"})", 400,
       "InvalidParameter"},
      {"login empty id", "POST", "/v1/login", R"({"customId": "", "createAccount": true})", 400, "InvalidParameter"},
      {"login id too long", "POST", "/v1/login", R"({"createAccount": true, "customId": ")" + longId + "\"}", 400,
       "InvalidParameter"},
      // Where the store's text ends at a NUL, this one would log into "holder".
      {"login id with NUL", "POST", "/v1/login", R"({"customId": "holder\u0000other", "createAccount": true})", 400,
       "InvalidParameter"},
      {"login id of a NUL", "POST", "/v1/login", R"({"customId": "\u0000", "createAccount": true})", 400,
       "InvalidParameter"},
      {"login id with C0", "POST", "/v1/login", R"({"customId": "holder\u001f", "createAccount": true})", 400,
       "InvalidParameter"},
      {"login id with DEL", "POST", "/v1/login", R"({"customId": "hol\u007fder", "createAccount": true})", 400,
       "InvalidParameter"},
      {"login id with C1", "POST", "/v1/login", R"({"customId": "\u0085holder", "createAccount": true})", 400,
       "InvalidParameter"},
      {"oversized body", "POST", "/v1/login", R"({"createAccount": true, "customId": "new", "pad": ")" + huge + "\"}",
       413, "PayloadTooLarge"},
      {"malformed statistics", "POST", "/v1/statistics", "{", 400, "InvalidRequest"},
      {"statistics not a list", "POST", "/v1/statistics", R"({"statistics": {"name": "SHIKATSUwins"}})", 400,
       "InvalidParameter"},
      {"empty statistics", "POST", "/v1/statistics", Stats(""), 400, "InvalidParameter"},
      {"value above int32", "POST", "/v1/statistics", Stats(R"({"name":"SHIKATSUwins","value":2147483648})"), 400,
       "InvalidParameter"},
      {"value below int32", "POST", "/v1/statistics", Stats(R"({"name":"SHIKATSUwins","value":-2147483649})"), 400,
       "InvalidParameter"},
      {"value fractional", "POST", "/v1/statistics", Stats(R"({"name":"SHIKATSUwins","value":9.5})"), 400,
       "InvalidParameter"},
      {"value as text", "POST", "/v1/statistics", Stats(R"({"name":"SHIKATSUwins","value":"9"})"), 400,
       "InvalidParameter"},
      {"value missing", "POST", "/v1/statistics", Stats(R"({"name":"SHIKATSUwins"})"), 400, "InvalidParameter"},
      {"name missing", "POST", "/v1/statistics", Stats(R"({"value":9})"), 400, "InvalidParameter"},
      {"unknown statistic", "POST", "/v1/statistics", Stats(R"({"name":"Coins","value":9})"), 400, "UnknownStatistic"},
      {"one bad among good", "POST", "/v1/statistics",
       Stats(R"({"name":"SHIKATSUwins","value":9},{"name":"Coins","value":9})"), 400, "UnknownStatistic"},
      {"twice the same", "POST", "/v1/statistics",
       Stats(R"({"name":"SHIKATSUwins","value":9},{"name":"SHIKATSUwins","value":10})"), 400, "InvalidParameter"},
      {"name not text", "POST", "/v1/display-name", R"({"displayName": 42})", 400, "InvalidParameter"},
      {"name missing", "POST", "/v1/display-name", R"({})", 400, "InvalidParameter"},
      {"max above 100", "GET", "/v1/leaderboards/SHIKATSUwins?max=101", "", 400, "InvalidParameter"},
      {"max zero", "GET", "/v1/leaderboards/SHIKATSUwins?max=0", "", 400, "InvalidParameter"},
      {"max not a number", "GET", "/v1/leaderboards/SHIKATSUwins?max=ten", "", 400, "InvalidParameter"},
      {"start negative", "GET", "/v1/leaderboards/SHIKATSUwins?start=-1", "", 400, "InvalidParameter"},
      {"unknown board", "GET", "/v1/leaderboards/Coins", "", 400, "UnknownStatistic"},
      {"around max above 100", "GET", "/v1/leaderboards/SHIKATSUwins/around-me?max=101", "", 400, "InvalidParameter"},
      {"around unknown board", "GET", "/v1/leaderboards/Coins/around-me", "", 400, "UnknownStatistic"},
      {"no such route", "GET", "/v1/nothing", "", 404, "NotFound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // PostRaw takes the text as it stands, which the rows with broken JSON need. Any method other
    // than "GET" is posted.
    Reply reply = c.method == "GET" ? api().Get(c.path, player.token) : api().PostRaw(c.path, c.body, player.token);
    // EXPECT rather than ASSERT, so one wrong row does not hide the results of those after it.
    EXPECT_EQ(reply.status, c.status) << reply.text;
    EXPECT_EQ(reply.ErrorName(), c.errorName) << reply.text;
    // The wording of the message is free, but it may not be empty; clients can match on the name
    // and the integer code.
    EXPECT_FALSE(reply.ErrorMessage().empty());
    EXPECT_TRUE(reply.body["error"]["code"].is_number_integer());
  }
  // Nothing changed: no account "new" nor a second "holder", the value and the name as they were.
  EXPECT_EQ(api().Post("/v1/login", {{"customId", "new"}}).status, 404);
  // Login creates an account for an id it does not know, so false here means the first account is
  // still found.
  EXPECT_FALSE(Login("holder").newlyCreated);
  // Comparing the whole board, not just one value, also catches an extra player or a second entry.
  EXPECT_EQ(Rows(Top(player, "SHIKATSUwins", 0, 100)),
            (std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{{0, player.accountId, 7}}));
  EXPECT_EQ(Login("holder").login["profile"]["displayName"], "Holder");
}

// Pins the accepted side of the length limit; the table above has the refused side with 101.
// newlyCreated also shows that neither id was taken for an existing account.
TEST_P(BadInputTest, IdentifiersOfExactlyOneHundredCharactersAreAccepted) {
  EXPECT_TRUE(Login(std::string(100, 'y')).newlyCreated);
  EXPECT_TRUE(Login(std::string(100, 'y').replace(0, 2, "\xC3\xA9")).newlyCreated);  // 99 + one two-byte character
}

INSTANTIATE_TEST_SUITE_P(Stores, BadInputTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
