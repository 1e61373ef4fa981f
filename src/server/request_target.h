#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Decodes %XX escapes (and '+' as a space when `plusIsSpace`, as in query
// strings); empty when an escape is malformed.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

// Splits a request target ("/path?a=1&b=2") into its path, left encoded, and
// its decoded query parameters. Empty when the query holds a malformed escape.
struct RequestTarget {
  std::string path;
  std::multimap<std::string, std::string> params;
};
std::optional<RequestTarget> SplitRequestTarget(std::string_view target);

}  // namespace server
