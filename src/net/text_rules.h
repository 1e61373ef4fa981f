#pragma once

// Which texts the relay accepts as nicknames and names. The client checks the
// same rules before it sends, so a refusal is a fault, not a surprise.

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Up to kMaxNicknameCodePoints characters, no control character (C0, DEL,
// C1, line and paragraph separators). Empty is allowed: a player who never
// set a display name has none.
std::optional<std::string> NicknameProblem(std::string_view nickname);

// Room, template and scene names: 1 to `maxBytes` bytes, no control character.
std::optional<std::string> NameProblem(std::string_view name, std::size_t maxBytes);

}  // namespace net
