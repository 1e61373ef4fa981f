#pragma once

#include "server/database.h"

namespace server {

// Makes the keys of the display names that have none (names held before the
// keys existed, or rows loaded while no server ran), and of every name again
// when the stored keys were made by another ICU release. Run at start, after
// the schema is migrated; a store with nothing to do is only read.
//
// A name that shares a key with a name held before it is kept and marked as
// its look-alike, and one line says so: once, since its keys are then made.
void MakeNameKeys(DatabaseConnection& db);

}  // namespace server
