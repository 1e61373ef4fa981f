/*
 * Issues and checks expiring relay tickets that name an account and its public id, authenticated
 * with HMAC-SHA256 under a secret key. The key is either random or read from a file, and whoever
 * checks a ticket needs the same key bytes as its issuer. Issuing joins the fields with dots and
 * appends the signature; checking splits them again, recomputes the signature over the received
 * text and looks at the expiry last. Nothing is stored per ticket, so a ticket passes any number
 * of times until it expires.
 */
#include "server/relay_ticket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "server/session_tokens.h"

namespace server {
namespace {

// "1.<account>.<public id>.<expiry>.<signature>": at most 114 characters, so
// it fits the relay's Hello.
constexpr char kVersion[] = "1";
// The signed text starts with what it is for, so that no other signature
// made with the key could pass for a ticket's.
constexpr char kPurpose[] = "duel relay ticket ";


// Digits only, so a minus sign is refused. The largest 64-bit value has 19 digits, but so does
// 9999999999999999999, which from_chars reports as out of range.
std::optional<std::int64_t> Number(const std::string& text) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty pieces are kept: "a..b" gives three parts, so a stray dot changes the count that Check
// tests.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

RelayTicketKey RelayTicketKey::Random() {
  std::string key(kMinKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) {
    throw std::runtime_error("the secure random generator failed");
  }
  return RelayTicketKey(std::move(key));
}

RelayTicketKey RelayTicketKey::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the relay ticket key file " + path);
  // Every byte counts, a trailing newline included, so copies sharing a key need identical files.
  std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the relay ticket key file " + path);
  if (key.size() < kMinKeyBytes) {
    throw std::runtime_error("the relay ticket key file " + path + " holds fewer than " + std::to_string(kMinKeyBytes) +
                             " bytes");
  }
  return RelayTicketKey(std::move(key));
}

std::string RelayTicketKey::Sign(const std::string& body) const {
  const std::string text = kPurpose + body;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
            reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length)) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return HexOf(mac, length);
}

// Nothing is validated here: Check refuses a negative number, or a public id that is not 1 to 32
// lowercase hex digits.
std::string RelayTicketKey::Issue(std::int64_t account, const std::string& publicId, std::int64_t expiresAt) const {
  const std::string body =
      std::string(kVersion) + "." + std::to_string(account) + "." + publicId + "." + std::to_string(expiresAt);
  return body + "." + Sign(body);
}

std::optional<RelayTicketKey::Holder> RelayTicketKey::Check(const std::string& ticket, std::int64_t now) const {
  if (ticket.size() > 128) return std::nullopt;
  const std::vector<std::string> parts = Split(ticket, '.');
  if (parts.size() != 5 || parts[0] != kVersion) return std::nullopt;
  const auto account = Number(parts[1]);
  const auto expiresAt = Number(parts[3]);
  const std::string& publicId = parts[2];
  if (!account || !expiresAt || publicId.empty() || publicId.size() > 32 ||
      publicId.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return std::nullopt;
  }
  // Cuts the signature and the dot before it; five parts guarantee that dot exists.
  const std::string expected = Sign(ticket.substr(0, ticket.size() - parts[4].size() - 1));
  // Lengths must match first, since CRYPTO_memcmp reads that many bytes from both sides. Its time
  // does not depend on where they differ.
  if (parts[4].size() != expected.size() || CRYPTO_memcmp(parts[4].data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  // A ticket expiring at 1000 is already refused when now is 1000.
  if (*expiresAt <= now) return std::nullopt;
  return Holder{*account, publicId};
}

}  // namespace server
