/*
 * Loads the service credential from its file and checks Authorization headers against it.
 */
#include "server/service_credential.h"

#include <openssl/crypto.h>

#include "service/secret_file.h"

namespace server {
ServiceCredential ServiceCredential::FromFile(const std::string& path) {
  return ServiceCredential(service::ReadSecretFile(path, "service credential"));
}

bool ServiceCredential::Admits(const std::string& authorization) const {
  const std::string prefix = "Bearer ";
  if (authorization.rfind(prefix, 0) != 0) return false;
  // Equal lengths are a precondition of the comparison: CRYPTO_memcmp reads `length` bytes from
  // both buffers. The prefix must match exactly, case included.
  const std::size_t length = authorization.size() - prefix.size();
  // The length is no secret worth hiding; the bytes are.
  return length == secret_.size() && CRYPTO_memcmp(authorization.data() + prefix.size(), secret_.data(), length) == 0;
}

}  // namespace server
