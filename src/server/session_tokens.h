#pragma once

#include <string>

namespace server {

// A fresh session token: 32 bytes from the system's secure generator, as hex.
std::string NewSessionToken();

// What the store keeps instead of the token: its SHA-256, as hex.
std::string HashSessionToken(const std::string& token);

// A random public account id (16 hex digits).
std::string NewPublicAccountId();

}  // namespace server
