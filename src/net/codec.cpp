/*
 * Turns messages into bytes and back. A message's Fields method lists its fields once and runs
 * against either a Writer, which appends them, or a Reader, which fills them in, so both
 * directions share one field order. Encoding puts the version and type bytes first and throws
 * std::length_error when a limit is broken. Decoding does not throw for bad input: the Reader
 * keeps its first error, and Decode turns that into a result code with a detail text.
 */
#include "net/codec.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace net {
namespace {

// Appends to a vector owned by the caller, which must outlive the Writer. Its methods mirror the
// Reader's by name, so the same Fields code can call either.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  void U8(const std::uint8_t& v) { out_.push_back(v); }
  void U16(const std::uint16_t& v) { Raw(v); }
  void U32(const std::uint32_t& v) { Raw(v); }
  void F32(const float& v) {
    // Checked on both sides: NaN and infinity are refused here with an exception and in the Reader
    // with an error.
    if (!std::isfinite(v)) throw std::length_error("a position or rotation is not finite");
    U32(std::bit_cast<std::uint32_t>(v));
  }
  void Code(const ResultCode& c) { U16(static_cast<std::uint16_t>(c)); }
  void Text(const std::string& s, std::size_t maxBytes) {
    // The length is sent as one byte, so maxBytes must not exceed 255 or the cast below would drop
    // the high bits.
    if (s.size() > maxBytes)
      throw std::length_error("text of " + std::to_string(s.size()) + " bytes, limit " + std::to_string(maxBytes));
    U8(static_cast<std::uint8_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Bytes(const Ticket& t) { out_.insert(out_.end(), t.begin(), t.end()); }
  template <class T>
  void List(const std::vector<T>& list) {
    if (list.size() > 255) throw std::length_error("list of more than 255");
    U8(static_cast<std::uint8_t>(list.size()));
    // Fields also has to fill values in for the Reader, hence the cast; the Writer itself takes
    // its arguments as const and changes nothing.
    for (const T& item : list) const_cast<T&>(item).Fields(*this);
  }
  void Entries(const std::vector<StreamEntry>& entries) {
    if (entries.size() > kMaxEntriesPerStream) throw std::length_error("too many stream entries");
    U8(static_cast<std::uint8_t>(entries.size()));
    for (const StreamEntry& e : entries) {
      if (e.items.size() > kMaxItemsPerEntry) throw std::length_error("too many items in a stream entry");
      U32(e.objectId);
      U8(static_cast<std::uint8_t>(e.items.size()));
      for (const StreamItem& item : e.items) {
        if (const bool* b = std::get_if<bool>(&item)) {
          // A bool needs no payload because the tag itself is the value: one byte, against five
          // for an int32 or float.
          U8(static_cast<std::uint8_t>(*b ? ItemTag::kTrue : ItemTag::kFalse));
        } else if (const std::int32_t* i = std::get_if<std::int32_t>(&item)) {
          U8(static_cast<std::uint8_t>(ItemTag::kInt32));
          U32(static_cast<std::uint32_t>(*i));
        } else {
          // Stream floats go as they are: the relay does not read them.
          U8(static_cast<std::uint8_t>(ItemTag::kFloat32));
          U32(std::bit_cast<std::uint32_t>(std::get<float>(item)));
        }
      }
    }
  }

 private:
  // Least significant byte first, whatever the machine's own order.
  template <class T>
  void Raw(T v) {
    // Shifts the value down a byte at a time, so a 16-bit 0x1234 is written as 0x34, 0x12.
    for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// Reads fields; on the first problem it records it and every later read
// yields zeros, so a message's Fields can run to the end unguarded.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

  // The error text doubles as the failure flag, so a recorded error must not be an empty string.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool AtEnd() const { return pos_ == in_.size(); }

  void U8(std::uint8_t& v) {
    v = 0;
    if (Need(1, "u8")) v = in_[pos_++];
  }
  void U16(std::uint16_t& v) { v = Raw<std::uint16_t>("u16"); }
  void U32(std::uint32_t& v) { v = Raw<std::uint32_t>("u32"); }
  void F32(float& v) {
    v = std::bit_cast<float>(Raw<std::uint32_t>("f32"));
    // A read that ran out of bytes gives 0, which is finite, so the earlier error stands.
    if (!std::isfinite(v)) {
      Fail("a position or rotation is not finite");
      v = 0;
    }
  }
  void Code(ResultCode& c) { c = static_cast<ResultCode>(Raw<std::uint16_t>("code")); }
  void Text(std::string& s, std::size_t maxBytes) {
    s.clear();
    std::uint8_t length = 0;
    U8(length);
    // If the length byte itself could not be read, length is 0 here and Need below returns false
    // on the error already recorded.
    if (length > maxBytes) {
      Fail("text of " + std::to_string(length) + " bytes, limit " + std::to_string(maxBytes));
      return;
    }
    if (!Need(length, "text")) return;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    // The bytes are consumed before the check; invalid text is then emptied, so it never reaches
    // the message.
    if (!IsValidUtf8(s)) {
      Fail("text is not UTF-8");
      s.clear();
    }
  }
  void Bytes(Ticket& t) {
    t.fill(0);
    if (!Need(t.size(), "ticket")) return;
    std::memcpy(t.data(), in_.data() + pos_, t.size());
    pos_ += t.size();
  }
  template <class T>
  void List(std::vector<T>& list) {
    list.clear();
    std::uint8_t count = 0;
    U8(count);
    // Every element takes at least one byte, so a count above what is left
    // is refused before anything is allocated for it.
    if (!Need(count, "list")) return;
    list.reserve(count);
    // Stops at the first failure, so a bad element does not cause the remaining ones to be added.
    for (std::uint8_t i = 0; i < count && ok(); ++i) list.emplace_back().Fields(*this);
  }
  void Entries(std::vector<StreamEntry>& entries) {
    entries.clear();
    std::uint8_t count = 0;
    U8(count);
    if (count > kMaxEntriesPerStream) return Fail("too many stream entries");
    entries.reserve(count);
    for (std::uint8_t i = 0; i < count && ok(); ++i) {
      StreamEntry& e = entries.emplace_back();
      U32(e.objectId);
      std::uint8_t items = 0;
      U8(items);
      if (items > kMaxItemsPerEntry) return Fail("too many items in a stream entry");
      // An item takes at least its tag byte, so a count larger than the bytes left is refused
      // before space is reserved.
      if (!Need(items, "stream items")) return;
      e.items.reserve(items);
      for (std::uint8_t k = 0; k < items && ok(); ++k) {
        std::uint8_t tag = 0;
        U8(tag);
        switch (static_cast<ItemTag>(tag)) {
          case ItemTag::kFalse:
            e.items.emplace_back(false);
            break;
          case ItemTag::kTrue:
            e.items.emplace_back(true);
            break;
          case ItemTag::kInt32:
            e.items.emplace_back(static_cast<std::int32_t>(Raw<std::uint32_t>("int32 item")));
            break;
          case ItemTag::kFloat32:
            e.items.emplace_back(std::bit_cast<float>(Raw<std::uint32_t>("float32 item")));
            break;
          default:
            // The size of an unknown item cannot be worked out, so nothing after it could be read
            // correctly.
            return Fail("unknown item tag " + std::to_string(tag));
        }
      }
    }
  }

 private:
  void Fail(std::string what) {
    // Later failures are usually consequences of the first one, so the first text is kept.
    if (error_.empty()) error_ = std::move(what);
  }
  bool Need(std::size_t n, const char* what) {
    if (!ok()) return false;
    // Comparing with the bytes left avoids adding n to pos_, which could overflow; pos_ never
    // passes the end, so the subtraction cannot wrap.
    if (in_.size() - pos_ < n) {
      Fail(std::string("message ends inside ") + what);
      return false;
    }
    return true;
  }
  template <class T>
  T Raw(const char* what) {
    if (!Need(sizeof(T), what)) return 0;
    T v = 0;
    // Rebuilds the value from its lowest byte up: 0x34, 0x12 gives 0x34 | 0x1200 = 0x1234. On
    // failure the method has already returned 0 without moving pos_.
    for (std::size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | (T{in_[pos_ + i]} << (8 * i)));
    pos_ += sizeof(T);
    return v;
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Finds the alternative whose type byte matches and reads its fields.
template <std::size_t I = 0>
bool DecodeAlternative(std::uint8_t type, Reader& reader, std::optional<Message>& out) {
  // Ends the recursion: each step tries one alternative of Message, and running past the last
  // means the type byte is unknown.
  if constexpr (I == std::variant_size_v<Message>) {
    return false;
  } else {
    using T = std::variant_alternative_t<I, Message>;
    if (static_cast<std::uint8_t>(T::kType) != type) return DecodeAlternative<I + 1>(type, reader, out);
    T value;
    value.Fields(reader);
    out.emplace(std::move(value));
    // True means just that the type was known; the caller still has to ask the reader whether the
    // fields were good.
    return true;
  }
}

}  // namespace

void EncodeTo(const Message& message, std::vector<std::uint8_t>& out) {
  // The message is appended, so the size limit is measured from here and not from the start of
  // out.
  const std::size_t start = out.size();
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        out.push_back(kProtocolVersion);
        out.push_back(static_cast<std::uint8_t>(T::kType));
        Writer writer(out);
        const_cast<T&>(m).Fields(writer);
      },
      message);
  if (out.size() - start > kMaxMessageBytes) {
    // Cuts the oversized message off again, leaving what out held before the call.
    out.resize(start);
    throw std::length_error("message over " + std::to_string(kMaxMessageBytes) + " bytes");
  }
}

std::vector<std::uint8_t> Encode(const Message& message) {
  std::vector<std::uint8_t> out;
  EncodeTo(message, out);
  return out;
}

DecodeResult Decode(std::span<const std::uint8_t> bytes) {
  DecodeResult result;
  if (bytes.size() > kMaxMessageBytes) {
    result.error = ResultCode::kMessageTooLarge;
    result.detail = "message of " + std::to_string(bytes.size()) + " bytes, limit " + std::to_string(kMaxMessageBytes);
    return result;
  }
  if (bytes.size() < kHeaderBytes) {
    result.error = ResultCode::kMalformed;
    result.detail = "message shorter than its header";
    // A single byte is still enough to report the sender's version.
    if (!bytes.empty()) result.version = bytes[0];
    return result;
  }
  result.version = bytes[0];
  const std::uint8_t type = bytes[1];
  // A refusal is read whatever its version, so a peer speaking another version can still say why
  // it refused.
  if (result.version != kProtocolVersion && type != static_cast<std::uint8_t>(MessageType::kRefused)) {
    result.error = ResultCode::kVersionMismatch;
    result.detail =
        "protocol version " + std::to_string(result.version) + ", this side speaks " + std::to_string(kProtocolVersion);
    return result;
  }
  Reader reader(bytes.subspan(kHeaderBytes));
  std::optional<Message> message;
  if (!DecodeAlternative(type, reader, message)) {
    result.error = ResultCode::kMalformed;
    result.detail = "unknown message type " + std::to_string(type);
    return result;
  }
  // Leftover bytes are an error even when the fields read well, since they mean the two sides
  // disagree about the layout.
  if (reader.ok() && !reader.AtEnd()) {
    result.error = ResultCode::kMalformed;
    result.detail = std::string("bytes after the end of ") + MessageTypeName(static_cast<MessageType>(type));
    return result;
  }
  if (!reader.ok()) {
    result.error = ResultCode::kMalformed;
    result.detail = std::string(MessageTypeName(static_cast<MessageType>(type))) + ": " + reader.error();
    return result;
  }
  // The message is handed over after all the checks, so a failed result does not carry a half-read
  // one.
  result.message = std::move(message);
  return result;
}

std::size_t EncodedSize(const StreamEntry& entry) {
  // Four bytes of object id and one of item count, matching Writer::Entries. An entry with one
  // bool and one int32 comes to 5 + 1 + 5 = 11.
  std::size_t bytes = 4 + 1;
  for (const StreamItem& item : entry.items) bytes += std::holds_alternative<bool>(item) ? 1 : 5;
  return bytes;
}

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t cp;
    // The high bits of the first byte give the sequence length, and its remaining bits start the
    // code point.
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop below
    // from reading past it.
    if (n - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects values written in more bytes than they need, such as C0 80 for 0, along with
    // surrogates and anything above the Unicode range.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace net
