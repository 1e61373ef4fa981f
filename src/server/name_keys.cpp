#include "server/name_keys.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/display_name.h"

namespace server {
namespace {

// Names keyed per transaction: a PostgreSQL pipeline of this many answers
// stays well within the socket's buffers.
constexpr std::int64_t kNamesPerTransaction = 500;

const char* const kUnkeyedSql =
    "SELECT id, public_id, display_name FROM accounts WHERE display_name IS NOT NULL AND name_skeleton IS NULL"
    " ORDER BY name_seq, id LIMIT $1";
// In the order the names were taken, so the later of two look-alikes is the
// one marked (with its own id, which keeps both within the unique indexes).
const char* const kKeySql =
    "UPDATE accounts SET name_skeleton = $1, name_skeleton_folded = $2,"
    " name_twin = CASE WHEN EXISTS (SELECT 1 FROM accounts o WHERE o.id <> $3"
    "  AND (o.name_skeleton = $1 OR o.name_skeleton_folded = $2)) THEN id ELSE 0 END"
    " WHERE id = $3 AND name_skeleton IS NULL RETURNING name_twin";
const char* const kLookAlikeSql =
    "SELECT public_id, display_name FROM accounts WHERE id <> $3 AND (name_skeleton = $1 OR name_skeleton_folded = $2)"
    " ORDER BY name_seq, id LIMIT 1";

struct Marked {
  std::int64_t id;
  std::string publicId;
  std::string name;
  DisplayNameKeys keys;
};

// Names as JSON strings: what cannot be seen shows as an escape.
std::string Quoted(const std::string& name) { return nlohmann::json(name).dump(-1, ' ', true); }

void LockKeys(DatabaseConnection& db) {
  // Copies starting at once key the names one after the other. Any fixed
  // key: only our own start-up takes this lock.
  if (db.Dialect() == SqlDialect::kPostgres) db.Exec("SELECT pg_advisory_xact_lock(4408441)");
}

// One transaction's worth; false when no name was left.
bool KeySome(DatabaseConnection& db) {
  std::vector<Marked> marked;
  std::size_t keyed = 0;
  InTransaction(db, true, [&] {
    marked.clear();
    LockKeys(db);
    const std::vector<SqlRow> rows = db.Query(kUnkeyedSql, {kNamesPerTransaction});
    keyed = rows.size();
    db.DeferWrites(true);
    struct Undefer {
      DatabaseConnection& db;
      ~Undefer() { db.DeferWrites(false); }
    } undefer{db};
    for (const SqlRow& row : rows) {
      Marked name{row.Int(0), row.Text(1), row.Text(2), DisplayNameKeysOf(row.Text(2))};
      db.ForEachLater(
          kKeySql, {name.keys.written, name.keys.folded, name.id},
          [&marked, name](const SqlRow& result) {
            if (result.Int(0) != 0) marked.push_back(name);
          },
          [] {});
    }
  });
  for (const Marked& name : marked) {
    auto other = db.QueryOne(kLookAlikeSql, {name.keys.written, name.keys.folded, name.id});
    std::fprintf(stderr,
                 "duel-backend: display name %s of player %s looks like %s of player %s; both keep their names\n",
                 Quoted(name.name).c_str(), name.publicId.c_str(), other ? Quoted(other->Text(1)).c_str() : "another",
                 other ? other->Text(0).c_str() : "?");
  }
  return keyed > 0;
}

}  // namespace

void MakeNameKeys(DatabaseConnection& db) {
  const std::string version = DisplayNameKeysVersion();
  std::optional<std::string> stored;
  bool unkeyed = false;
  InTransaction(db, false, [&] {
    auto row = db.QueryOne("SELECT made_by FROM name_keys_version");
    stored = row ? std::optional<std::string>(row->Text(0)) : std::nullopt;
    unkeyed = db.QueryOne(kUnkeyedSql, {std::int64_t{1}}).has_value();
  });
  if (stored == version && !unkeyed) return;
  if (stored != version) {
    InTransaction(db, true, [&] {
      LockKeys(db);
      auto row = db.QueryOne("SELECT made_by FROM name_keys_version");
      if (row && row->Text(0) == version) return;
      if (row) {
        std::fprintf(stderr, "duel-backend: display-name keys were made by %s; making them again (%s)\n",
                     row->Text(0).c_str(), version.c_str());
        db.Exec(
            "UPDATE accounts SET name_skeleton = NULL, name_skeleton_folded = NULL, name_twin = 0"
            " WHERE name_skeleton IS NOT NULL");
        db.Exec("UPDATE name_keys_version SET made_by = $1", {version});
      } else {
        db.Exec("INSERT INTO name_keys_version (made_by) VALUES ($1)", {version});
      }
    });
  }
  // A copy of this version renaming at the same moment may take a key a
  // name here is given: the next pass sees it and marks the name instead.
  for (int clashes = 0;;) {
    try {
      if (!KeySome(db)) return;
    } catch (const DatabaseError& e) {
      if (!e.uniqueViolation() || ++clashes == 3) throw;
    }
  }
}

}  // namespace server
