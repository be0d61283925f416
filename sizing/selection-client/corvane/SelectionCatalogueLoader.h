// SelectionCatalogueLoader.h - reading the client's catalogue codes at start-up.
//
// The rows of the application database's table "SELECTION_CATALOG_DATA" (ENTRY, CODE, VALUE,
// VALUE2) go into the record of SelectionCatalogueData.h and into the tables of the modules that
// keep their own codes; rows of an unknown ENTRY are logged and passed over.
#pragma once

// Reads the table of the connection into the record, the preselection table's layouts and
// torque-motor stand-in, the brake option's special pairs and the filter queries' second brake
// family, each replaced as a whole. False, with one log line and everything as it was, when the
// table gives no row.
[[nodiscard]] bool LoadSelectionCatalogueData(const char* connection = "MEKASTO_DB");
