#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Relay tickets: what a game shows duel-relay, over datagrams anyone on the
// path can read, instead of its session token. A ticket names its account and
// its expiry and is signed with HMAC-SHA256 under a key the service copies
// share (a file given to each), so a ticket one copy issued checks on every
// other; it opens no backend route, and a captured one is worth only the
// minutes it has left.
class RelayTicketKey {
 public:
  static constexpr std::size_t kMinKeyBytes = 32;

  // A fresh random key: tickets then check only on this process.
  static RelayTicketKey Random();
  // The whole file is the key; throws std::runtime_error when it cannot be
  // read or holds fewer than kMinKeyBytes bytes.
  static RelayTicketKey FromFile(const std::string& path);

  std::string Issue(std::int64_t account, const std::string& publicId, std::int64_t expiresAt) const;

  struct Holder {
    std::int64_t account = 0;
    std::string publicId;
  };
  // The account of a ticket that is well formed, signed with this key and not
  // expired at `now`.
  std::optional<Holder> Check(const std::string& ticket, std::int64_t now) const;

 private:
  explicit RelayTicketKey(std::string key) : key_(std::move(key)) {}
  std::string Sign(const std::string& body) const;

  std::string key_;
};

}  // namespace server
