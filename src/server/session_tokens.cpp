/*
 * Makes random session tokens and account ids, and the token hashes, all written out through
 * HexOf.
 */
#include "server/session_tokens.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  // Any result but 1 throws, so the buffer's initial zeros cannot pass for a random token.
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the secure random generator failed");
  }
  return HexOf(buffer.data(), buffer.size());
}

}  // namespace

std::string HexOf(const unsigned char* bytes, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0xF];
  }
  return out;
}

std::string NewSessionToken() { return RandomHex(32); }

std::string NewPublicAccountId() { return RandomHex(8); }

// Unsalted, so one token gives the same 64 digits every time and a stored session can be found by
// its token's hash.
std::string HashSessionToken(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return HexOf(digest, length);
}

}  // namespace server
