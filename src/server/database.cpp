/*
 * Builds the row-reading helpers on the one virtual ForEach, so a store implements just that.
 * SqlRow keeps columns as text and converts on request, reporting NULL or malformed values as
 * DatabaseError.
 */
#include "server/database.h"

#include <charconv>

namespace server {

const std::string& SqlRow::Text(std::size_t i) const {
  const auto& column = columns_.at(i);
  if (!column) throw DatabaseError("unexpected NULL in column " + std::to_string(i), false);
  return *column;
}

std::int64_t SqlRow::Int(std::size_t i) const {
  const std::string& text = Text(i);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" parses as 12 but stops before the x, so it throws, as
  // do empty text and values beyond 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw DatabaseError("column " + std::to_string(i) + " is not an integer: " + text, false);
  }
  return value;
}

std::vector<SqlRow> DatabaseConnection::Query(const std::string& sql, const std::vector<SqlParam>& params) {
  std::vector<SqlRow> rows;
  ForEach(sql, params, [&](const SqlRow& row) { rows.push_back(row); });
  return rows;
}

std::optional<SqlRow> DatabaseConnection::QueryOne(const std::string& sql, const std::vector<SqlParam>& params) {
  std::optional<SqlRow> first;
  ForEach(sql, params, [&](const SqlRow& row) {
    // Later rows are still read, just not kept.
    if (!first) first = row;
  });
  return first;
}

void DatabaseConnection::ForEachLater(const std::string& sql, const std::vector<SqlParam>& params,
                                      std::function<void(const SqlRow&)> onRow, std::function<void()> onDone) {
  // Nothing is deferred here; if onRow throws, onDone is not called.
  ForEach(sql, params, onRow);
  onDone();
}

void DatabaseConnection::Exec(const std::string& sql, const std::vector<SqlParam>& params) {
  ForEach(sql, params, [](const SqlRow&) {});
}

}  // namespace server
