#pragma once

#include <string>
#include <vector>

#include "platform/backend/backend_types.h"
#include "platform/engine/math.h"

namespace platform {
class Engine;
class GameObject;
class TextLabel;
}  // namespace platform

namespace leaderboard {

// The colour of the player's own row on around-player lists.
inline constexpr platform::Color kOwnRowColor{68, 68, 41, 255};

// The text labels of a row that the row shows: those on objects that are
// active within the row itself, in hierarchy order (rank, name, value). The
// panel above may be hidden while a reply fills it.
std::vector<platform::TextLabel*> RowLabels(platform::GameObject& row);

// Replaces every child of `rowsParent` with one copy of `rowTemplate` per
// entry, in the order received: rank (position + 1), display name, value,
// and, on a template with a fourth label, the entry's second value (a dash
// for a player who holds none). With `zeroIsNone` a value of 0 shows as a
// dash too.
// When `ownAccountId` is given, the labels of the entry with that account id
// take kOwnRowColor. Copies are shown even when the template is hidden, so
// the template can wait out of sight.
void FillRows(platform::Engine& engine, platform::GameObject& rowsParent, const platform::GameObject& rowTemplate,
              const platform::LeaderboardResult& result, const std::string* ownAccountId, bool zeroIsNone = false);

// "position accountId value", the position as received (0-based).
std::string EntryLogLine(const platform::LeaderboardEntry& entry);

}  // namespace leaderboard
