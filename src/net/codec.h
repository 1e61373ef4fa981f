#pragma once

// Encoder and decoder of relay messages. One message is one ENet packet:
// version byte, type byte, then the fields of the type in the order its
// struct lists them, little-endian. The decoder checks every length against
// the bytes present and the protocol's limits before it reads, and rejects
// trailing bytes; it never reads outside the span it is given.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/messages.h"

namespace net {

// Appends the encoded message to `out`. Throws std::length_error when a field
// is over its limit or the message over kMaxMessageBytes: a sender must never
// put on the wire what a receiver refuses.
void EncodeTo(const Message& message, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Encode(const Message& message);

// Bytes one entry takes in a Stream message, for packing entries into
// messages of at most kMaxMessageBytes.
std::size_t EncodedSize(const StreamEntry& entry);
// Bytes a Stream message takes before its first entry.
constexpr std::size_t kStreamHeaderBytes = kHeaderBytes + 1;

struct DecodeResult {
  std::optional<Message> message;
  // kOk, kVersionMismatch, kMessageTooLarge or kMalformed.
  ResultCode error = ResultCode::kOk;
  // The version byte seen (0 for an empty packet).
  std::uint8_t version = 0;
  // What was wrong, for a log line.
  std::string detail;
};

// A Refused message decodes whatever its version byte says, so a client of
// any version can show why it was turned away.
DecodeResult Decode(std::span<const std::uint8_t> bytes);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

}  // namespace net
