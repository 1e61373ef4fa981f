#pragma once

#include <string>
#include <vector>

#include "server/database.h"

namespace server {

// Creates the tables on first start and applies later migrations in order.
// Several copies starting at once against one PostgreSQL serialise here.
void MigrateSchema(DatabaseConnection& db);

// Brings the planner's statistics up to date where the store keeps them, so
// that a store loaded in bulk does not keep plans made for empty tables.
void RefreshPlannerStatistics(DatabaseConnection& db);

constexpr int kSchemaVersion = 3;

}  // namespace server
