// libFuzzer target of the relay decoder: whatever the bytes, Decode must not
// read outside them, crash or hang, and what it accepts must encode again to
// the same length and decode again.
#include <cstdlib>

#include "net/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const net::DecodeResult result = net::Decode(std::span(data, size));
  if (!result.message) {
    if (result.error == net::ResultCode::kOk || result.detail.empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> again = net::Encode(*result.message);
  if (again.size() != size) std::abort();
  if (!net::Decode(again).message) std::abort();
  return 0;
}
