// SelectionCatalogueLoader.cpp - the rows of "SELECTION_CATALOG_DATA" read into the client's tables.
#include "selection-client/corvane/SelectionCatalogueLoader.h"

#include <utility>

#include "foundation/log/QNLogTrace.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/filters/CHoldingBrakeOption.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/FilterQueries.h"
#include "selection-client/internal/ClientQuery.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// Everything one load gathers before it replaces the tables at once.
struct CCatalogueRows {
  CSelectionCatalogueData data;
  // Kept in the order the rows arrive and applied in that order after the read.
  std::vector<std::pair<CLunexString, CPreselectionTable::CLayout>> layouts;
  CLunexString torqueMotorRowsPrefix;
  CHoldingBrakeOption::CSpecialPairs specialPairs;
  CLunexString brakeDigitFamily;
  // Stays -1 when the table has no BRAKE_DIGIT_FAMILY row, and is passed on like that.
  int32_t brakeDigitPosition = -1;
};

// The three columns are kept as text. Readers that need a number convert it themselves.
struct CCatalogueRow {
  CLunexString code;
  CLunexString value;
  CLunexString value2;
};

// Fills CFilterDefaults by position, so reordering its members would silently swap the defaults.
CFilterDefaults ReadDefaults(const CCatalogueRow& row) { return {row.code, row.value, row.value2}; }

// One ENTRY of the table: what its CODE, VALUE and VALUE2 mean.
struct CCatalogueEntry {
  const char* name;
  // A plain function pointer, so the readers are lambdas without captures and can reach the load
  // only through the rows argument.
  void (*read)(CCatalogueRows& rows, const CCatalogueRow& row);
};

// A new ENTRY needs just one line here. Readers that assign keep the last row of their name, while
// those that append gather one element per row. The query sets no order, so list order and the
// winning duplicate follow the order in which the database delivers the rows.
constexpr CCatalogueEntry kCatalogueEntries[] = {
    // CODE family prefix, VALUE identifying length, VALUE2 1-based brake digit position.
    {"PRESELECTION_LAYOUT",
     [](CCatalogueRows& rows, const CCatalogueRow& row) {
       // VALUE 4 and VALUE2 10 give CLayout{4, 10}. The brake position counts from 1 here but from
       // 0 in BRAKE_DIGIT_FAMILY, so the tenth character is 10 in this row and 9 in that one.
       rows.layouts.emplace_back(
           row.code, CPreselectionTable::CLayout{LeadingInteger(row.value), LeadingInteger(row.value2)});
     }},
    {"TORQUE_MOTOR_ROWS",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.torqueMotorRowsPrefix = row.code; }},
    {"BRAKE_SPECIAL_CONTROLLER",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.specialPairs.controller = row.code; }},
    {"BRAKE_SPECIAL_FAMILY",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.specialPairs.motorFamily = row.code; }},
    {"BRAKE_SPECIAL_SIZE",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.specialPairs.sizes.push_back(row.code); }},
    // CODE family, VALUE zero-based position of its brake character.
    {"BRAKE_DIGIT_FAMILY",
     [](CCatalogueRows& rows, const CCatalogueRow& row) {
       rows.brakeDigitFamily = row.code;
       rows.brakeDigitPosition = LeadingInteger(row.value);
     }},
    {"SIZE_CONTROLLER_FAMILY",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.data.sizeControllerFamily = row.code; }},
    // CODE drive family, VALUE the controller code sent with it.
    {"SIZE_CONTROLLER",
     [](CCatalogueRows& rows, const CCatalogueRow& row) {
       rows.data.sizeControllers.push_back({row.code, row.value});
     }},
    // CODE motor family, VALUE drive family, VALUE2 controller type.
    {"DEFAULT_ROTARY",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.data.rotaryDefaults = ReadDefaults(row); }},
    {"DEFAULT_LINEAR",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.data.linearDefaults = ReadDefaults(row); }},
    {"SMALL_SERVO_FAMILY",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.data.smallServoFamily = row.code; }},
    // CODE the first controller type, VALUE its replacement.
    {"CONTROLLER_TYPE_PAIR",
     [](CCatalogueRows& rows, const CCatalogueRow& row) {
       // Both codes come from the same row, so a second row replaces the pair as a whole and never
       // mixes two pairs.
       rows.data.controllerTypeFirst = row.code;
       rows.data.controllerTypeReplacement = row.value;
     }},
    {"SUPPLY_WITHOUT_ADDITIONAL",
     [](CCatalogueRows& rows, const CCatalogueRow& row) {
       rows.data.suppliesWithoutAdditional.push_back(row.code);
     }},
    {"FIXED_ADDITIONAL_CONTROLLER",
     [](CCatalogueRows& rows, const CCatalogueRow& row) {
       rows.data.fixedAdditionalControllers.push_back(row.code);
     }},
    {"FIXED_ADDITIONAL_COMPONENT",
     [](CCatalogueRows& rows, const CCatalogueRow& row) { rows.data.fixedAdditionalComponent = row.code; }},
};

// Returns a pointer into the constant table, or null for a name it does not list. The caller logs
// such a row and skips it, so one unknown name does not stop the load.
const CCatalogueEntry* FindCatalogueEntry(const CLunexString& name) {
  for (const CCatalogueEntry& entry : kCatalogueEntries) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

}  // namespace

// Reads everything into a local object first and touches the shared tables only after the count
// check, so a query without rows leaves the earlier catalogue in force.
bool LoadSelectionCatalogueData(const char* connection) {
  CCatalogueRows rows;
  const int32_t count = RunClientSelect(
      connection, "SELECT ENTRY, CODE, VALUE, VALUE2 FROM SELECTION_CATALOG_DATA",
      [&rows](CDBRecSet& handle) {
        // The field numbers 0 to 3 follow the column order of the SELECT, so the two must be
        // changed together.
        const CLunexString name = ClientFieldText(handle, 0);
        const CCatalogueEntry* entry = FindCatalogueEntry(name);
        if (entry == nullptr) {
          QNLogTrace::GetInstance().Printf("LoadSelectionCatalogueData - unknown entry \"%s\" passed over\n",
                                           name.c_str());
        } else {
          entry->read(rows,
                      {ClientFieldText(handle, 1), ClientFieldText(handle, 2), ClientFieldText(handle, 3)});
        }
        return true;
      });
  if (count < 1) {
    QNLogTrace::GetInstance().Printf(
        "LoadSelectionCatalogueData - no rows of SELECTION_CATALOG_DATA on \"%s\"; catalogue codes stay as "
        "they were\n",
        connection);
    return false;
  }
  // Replaces the whole structure. An entry that has no row this time falls back to its default
  // instead of keeping the value of an earlier load. The steps below use other members of rows,
  // which this move leaves intact.
  GetSelectionCatalogueData() = std::move(rows.data);
  CPreselectionTable& table = CPreselectionTable::GetInstance();
  // Must come before the loop, or prefixes that are no longer in the table would keep their old
  // layouts.
  table.ClearLayouts();
  for (const auto& [prefix, layout] : rows.layouts) table.SetLayout(prefix, layout);
  table.SetTorqueMotorRowsPrefix(rows.torqueMotorRowsPrefix);
  CHoldingBrakeOption::SetSpecialPairs(std::move(rows.specialPairs));
  // Family and position go over together, also when no row set them, so the setting of an earlier
  // load does not survive.
  FilterQueries::SetBrakeDigitFamily(rows.brakeDigitFamily, rows.brakeDigitPosition);
  return true;
}
