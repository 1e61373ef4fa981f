#pragma once

#include <cstddef>
#include <string>

namespace server {

// Bytes as lower-case hex, the form every token, hash and signature takes.
std::string HexOf(const unsigned char* bytes, std::size_t size);

// A fresh session token: 32 bytes from the system's secure generator, as hex.
std::string NewSessionToken();

// What the store keeps instead of the token: its SHA-256, as hex.
std::string HashSessionToken(const std::string& token);

// A random public account id (16 hex digits).
std::string NewPublicAccountId();

}  // namespace server
