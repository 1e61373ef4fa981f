#pragma once

#include <optional>
#include <string>

namespace server {

// The secret duel-relay proves itself with when it reports the matches it
// witnessed. Read from a file (never built in, never logged); a backend
// given one takes the online statistics from those reports alone.
class ServiceCredential {
 public:
  // Throws std::runtime_error when the file cannot be read or is too short.
  static ServiceCredential FromFile(const std::string& path);

  // Whether an "Authorization: Bearer ..." header carries this credential,
  // compared in constant time.
  bool Admits(const std::string& authorization) const;

 private:
  explicit ServiceCredential(std::string secret) : secret_(std::move(secret)) {}
  std::string secret_;
};

}  // namespace server
