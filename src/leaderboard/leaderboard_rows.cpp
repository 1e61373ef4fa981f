/*
 * Rebuilds a board's rows from one reply: the old children are destroyed, then the template is
 * copied for each entry and its labels are filled by index. The depth-first walk in CollectLabels
 * sets that index, so reordering or hiding a label in the template changes which value lands
 * where.
 */
#include "leaderboard/leaderboard_rows.h"

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_label.h"

namespace leaderboard {
namespace {

void CollectLabels(platform::GameObject& object, std::vector<platform::TextLabel*>& out) {
  // An inactive object drops its whole subtree. Only its own flag is read, not its ancestors'.
  if (!object.activeSelf()) return;
  for (const auto& component : object.components()) {
    if (auto* label = dynamic_cast<platform::TextLabel*>(component.get())) out.push_back(label);
  }
  for (const auto& child : object.children()) CollectLabels(*child, out);
}

}  // namespace

std::vector<platform::TextLabel*> RowLabels(platform::GameObject& row) {
  std::vector<platform::TextLabel*> labels;
  CollectLabels(row, labels);
  return labels;
}

void FillRows(platform::Engine& engine, platform::GameObject& rowsParent, const platform::GameObject& rowTemplate,
              const platform::LeaderboardResult& result, const std::string* ownAccountId, bool zeroIsNone) {
  for (const auto& child : rowsParent.children()) engine.Destroy(*child);
  for (const auto& entry : result.entries) {
    auto& row = engine.Instantiate(rowTemplate, &rowsParent);
    row.SetName("row");
    // Must come before RowLabels: a copy that is still inactive would yield no labels.
    row.SetActive(true);
    auto labels = RowLabels(row);
    // A short row is reported and left unfilled, while the remaining entries are still handled.
    if (labels.size() < 3) {
      engine.ReportError("the row template " + rowTemplate.name() + " has " + std::to_string(labels.size()) +
                         " text labels; a row needs rank, name and value");
      continue;
    }
    // 64-bit so that the last position a 32-bit rank can hold still shows.
    labels[0]->text = std::to_string(static_cast<std::int64_t>(entry.position) + 1);
    labels[1]->text = entry.displayName.value_or("");
    labels[2]->text = zeroIsNone && entry.statValue == 0 ? "-" : std::to_string(entry.statValue);
    // zeroIsNone does not reach this label: a second value of 0 shows as 0, and only an absent one
    // as a dash.
    if (labels.size() > 3) labels[3]->text = entry.alsoValue ? std::to_string(*entry.alsoValue) : "-";
    if (ownAccountId && entry.accountId == *ownAccountId) {
      for (auto* label : labels) label->color = kOwnRowColor;
    }
  }
}

std::string EntryLogLine(const platform::LeaderboardEntry& entry) {
  return std::to_string(entry.position) + " " + entry.accountId + " " + std::to_string(entry.statValue);
}

}  // namespace leaderboard
