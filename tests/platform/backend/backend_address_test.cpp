/*
 * Checks which source decides the backend address and how an error report is worded. The address
 * test changes the process environment, so it clears the variable before and after.
 */
#include "platform/backend/backend_address.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/backend_error.h"

namespace platform {
namespace {

TEST(BackendAddressTest, CommandLineThenEnvironmentThenDefault) {
  unsetenv("DUEL_BACKEND_URL");
  EXPECT_EQ(ResolveBackendUrl(std::nullopt), "http://127.0.0.1:8440");
  // An empty command-line value counts as none given.
  EXPECT_EQ(ResolveBackendUrl(std::string("")), "http://127.0.0.1:8440");
  setenv("DUEL_BACKEND_URL", "http://127.0.0.9:9000", 1);
  EXPECT_EQ(ResolveBackendUrl(std::nullopt), "http://127.0.0.9:9000");
  EXPECT_EQ(ResolveBackendUrl(std::string("http://localhost:1")), "http://localhost:1");
  unsetenv("DUEL_BACKEND_URL");
}

TEST(BackendErrorTest, ReportNamesRequestStatusNameAndMessage) {
  EXPECT_EQ(BackendError("GetLeaderboard", 401, "NotAuthenticated", "log in again").ReportText(),
            "GetLeaderboard failed: HTTP 401 NotAuthenticated: log in again");
  // Status 0 means that no HTTP reply came, and the report says so instead of printing a code.
  EXPECT_EQ(BackendError("Login", 0, "ConnectionError", "refused").ReportText(),
            "Login failed: no reply ConnectionError: refused");
}

}  // namespace
}  // namespace platform
