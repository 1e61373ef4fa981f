#include "server/backend_fixture.h"

namespace server_test {
namespace {

using MultiCopyTest = BackendTest;

// Two server copies over one store answer alike, whichever gets the request.
TEST_P(MultiCopyTest, CopiesOverOneStoreAgree) {
  Player a = Login("copy-a");
  Player b = Login("copy-b");
  Report(a, "SHIKATSUwins", 5);
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess other(args);
  ApiClient second(other.port());

  // A session made on one copy works on the other, and writes on either are
  // seen by both at once.
  Reply report = second.Post("/v1/statistics", {{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 9}}}}}, b.token);
  ASSERT_EQ(report.status, 200) << report.text;
  Reply rename = second.Post("/v1/display-name", {{"displayName", "Mai"}}, a.token);
  ASSERT_EQ(rename.status, 200) << rename.text;
  const ApiClient* first = &api();
  for (const ApiClient* copy : {first, static_cast<const ApiClient*>(&second)}) {
    Reply top = copy->Get("/v1/leaderboards/SHIKATSUwins?max=10", a.token);
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(Rows(top.body["entries"]), (std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{
                                             {0, b.accountId, 9}, {1, a.accountId, 5}}));
    EXPECT_EQ(top.body["entries"][1]["displayName"], "Mai");
  }
  Report(a, "SHIKATSUwins", 12);
  Reply around = second.Get("/v1/leaderboards/SHIKATSUwins/around-me?max=1", a.token);
  EXPECT_EQ(Rows(around.body["entries"]),
            (std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{{0, a.accountId, 12}}));
  // Names stay unique across copies.
  Reply taken = api().Post("/v1/display-name", {{"displayName", "MAI"}}, b.token);
  EXPECT_EQ(taken.status, 409);
}

INSTANTIATE_TEST_SUITE_P(Stores, MultiCopyTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
