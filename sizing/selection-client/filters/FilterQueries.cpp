// FilterQueries.cpp - statements on the logic tables and the tolerance table, and the library's
// type lists with the wildcard entry.
#include "selection-client/filters/FilterQueries.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/data/CSQLBuilder.h"
#include "foundation/text/CLunexStringList.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/corvane/StringListConversions.h"
#include "selection-client/internal/ClientQuery.h"
#include "selection-client/internal/ClientTexts.h"

namespace FilterQueries {

namespace {

constexpr int32_t kLastListKind = 12;
constexpr int32_t kDefaultTolerance = 10;
constexpr size_t kSupplySelectLength = 3;

// The position is a zero-based index into the type code; a negative one means that the family
// carries no brake character.
struct CBrakeDigitFamily {
  std::string family;
  int32_t position = -1;
};

// One list shared by all callers for the life of the process, returned by reference so that
// SetBrakeDigitFamily can change it. Entry 0 is the fixed family, entry 1 the free slot, which
// matches nothing while its family is empty.
std::vector<CBrakeDigitFamily>& BrakeDigitFamilies() {
  static std::vector<CBrakeDigitFamily> families{{"TXB", 23}, {"", -1}};
  return families;
}

using CConditions = std::vector<std::pair<const char*, const CLunexString*>>;

// Joins the conditions with AND, starting with a space so that the result can follow a table name
// directly; no condition and no extra give an empty text. One condition plus an extra gives "
// WHERE motorkuehlart = 'X' AND anbauart <> ''". The extra goes in unquoted, so it must be a fixed
// text and never a value. The pairs hold pointers, so the values must outlive the call.
CLunexString Where(const CConditions& conditions, const char* extra = "") {
  std::string text;
  for (const auto& [column, value] : conditions) {
    text += text.empty() ? " WHERE " : " AND ";
    text += std::string(column) + " = " + std::string(CSQLBuilder::QuoteText(*value));
  }
  if (extra[0] != '\0') text += (text.empty() ? " WHERE " : " AND ") + std::string(extra);
  return CLunexString(text);
}

// Shared core of the list getters. Values are compared exactly, so "_ALL_" is no wildcard here but
// a text like any other. The order text needs its own leading space. A false result does not tell
// a failed query from one without rows.
bool ListQuery(const CLunexString& listName, CLunexStringList& values, const char* column,
               const CConditions& conditions, const char* order = "", const char* extra = "") {
  // Happens before the conditions are read through their pointers, so a condition must not refer
  // to an element of this same list.
  values.Clear();
  const CLunexString query = CLunexString("SELECT DISTINCT ") + column + " FROM " + GetLogicTable(listName) +
                             Where(conditions, extra) + order;
  RunClientSelect(kFilterDatabase, query, [&values](CDBRecSet& handle) {
    values.Add(ClientFieldText(handle, 0));
    return true;
  });
  return values.GetSize() > 0;
}

// Looks only at position 0; an empty prefix fits every text.
bool IsPrefix(const std::string& prefix, const std::string& text) { return text.rfind(prefix, 0) == 0; }

void PutAllInFront(CLunexStringList& values) {
  if (values.GetSize() == 0) {
    values.Add(corvane_text::kAllEntry);
  } else {
    values.InsertAt(0, corvane_text::kAllEntry);
  }
}

}  // namespace

// Maps the name to one of four fixed table names, so the list name itself never becomes part of a
// statement. Any unknown name, an empty one included, gets the last table.
const char* GetLogicTable(const CLunexString& listName) {
  if (listName == "ROTATIVE") return "Logik_SR";
  if (listName == "LINEAR") return "Logik_SL";
  if (listName == "MAIN_SPINDLE") return "Logik_MS";
  return "Logik_S1";
}

bool GetCoolingTypes(const CLunexString& listName, CLunexStringList& values) {
  // The order comes from a separate column, not from the offered text.
  return ListQuery(listName, values, "motorkuehlart", {}, " ORDER BY motorkuehlart_zahl");
}

bool GetMotorShortTypes(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling) {
  return ListQuery(listName, values, "motorkurztype", {{"motorkuehlart", &cooling}});
}

bool GetDriveFamilies(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                      const CLunexString& motorFamily) {
  return ListQuery(listName, values, "Antriebsfamilie",
                   {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}});
}

bool GetK(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
          const CLunexString& motorFamily) {
  return ListQuery(listName, values, "K", {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}},
                   " ORDER BY ABS(K)");
}

bool GetMs(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
           const CLunexString& motorFamily, const CLunexString& driveFamily) {
  return ListQuery(
      listName, values, "ms",
      {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}, {"Antriebsfamilie", &driveFamily}},
      " ORDER BY ABS(ms)");
}

bool GetPWMFrequencies(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                       const CLunexString& motorFamily, const CLunexString& driveFamily) {
  // Sorting by ABS gives a numeric order, 4 before 16, where a text order would put 16 first.
  return ListQuery(
      listName, values, "Taktfrequenz",
      {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}, {"Antriebsfamilie", &driveFamily}},
      " ORDER BY ABS(Taktfrequenz)");
}

bool GetSupplies(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                 const CLunexString& motorFamily, const CLunexString& driveFamily) {
  return ListQuery(
      listName, values, "Versorgung",
      {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}, {"Antriebsfamilie", &driveFamily}});
}

bool GetVoltages(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                 const CLunexString& motorFamily, const CLunexString& driveFamily,
                 const CLunexString& supply) {
  // The supply narrows the list further, so it must be chosen before the voltages are asked for;
  // GetRegulators then needs both.
  return ListQuery(listName, values, "Spannung",
                   {{"motorkuehlart", &cooling},
                    {"motorkurztype", &motorFamily},
                    {"Antriebsfamilie", &driveFamily},
                    {"Versorgung", &supply}},
                   " ORDER BY ABS(Spannung)");
}

bool GetRegulators(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                   const CLunexString& motorFamily, const CLunexString& driveFamily,
                   const CLunexString& supply, const CLunexString& voltage) {
  return ListQuery(listName, values, "Regelgeraet",
                   {{"motorkuehlart", &cooling},
                    {"motorkurztype", &motorFamily},
                    {"Antriebsfamilie", &driveFamily},
                    {"Versorgung", &supply},
                    {"Spannung", &voltage}});
}

bool GetTypeKeyOptions(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                       const CLunexString& motorFamily, const CLunexString& driveFamily) {
  // The empty order text is only there to reach the extra condition behind it. That condition
  // keeps a blank entry out of the list, and by SQL's rules for NULL it drops NULL rows too.
  return ListQuery(
      listName, values, "Typenschluesseloption",
      {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}, {"Antriebsfamilie", &driveFamily}}, "",
      "Typenschluesseloption <> ''");
}

bool GetMountings(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                  const CLunexString& motorFamily, const CLunexString& driveFamily) {
  return ListQuery(
      listName, values, "anbauart",
      {{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}, {"Antriebsfamilie", &driveFamily}},
      " ORDER BY anbauart", "anbauart <> ''");
}

bool GetListKinds(const CLunexString& listName, int32_t& listKind, const CLunexString& cooling,
                  const CLunexString& motorFamily) {
  if (motorFamily == corvane_text::kAllEntry) return false;
  const CLunexString query = CLunexString("SELECT Listenart FROM ") + GetLogicTable(listName) +
                             Where({{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}});
  bool accepted = false;
  RunClientSelect(kFilterDatabase, query, [&](CDBRecSet& handle) {
    // A kind outside the range, such as 13, leaves the output untouched and the result false.
    const int32_t kind = LeadingInteger(ClientFieldText(handle, 0));
    if (kind >= 0 && kind <= kLastListKind) {
      listKind = kind;
      accepted = true;
    }
    // Stops after the first row whether or not its kind was accepted. The statement has no order,
    // so the rows of one cooling and motor family should agree on the kind.
    return false;
  });
  return accepted;
}

bool GetParallelDriveFamilies(const CLunexString& listName, const CLunexString& cooling,
                              const CLunexString& motorFamily) {
  // The linear table marks parallel operation in a different column and with a different text than
  // the other tables.
  const char* parallel = listName == "LINEAR" ? "Anordnung = 'Parallel'" : "parallelbetrieb = 'true'";
  const CLunexString query = CLunexString("SELECT Antriebsfamilie FROM ") + GetLogicTable(listName) +
                             Where({{"motorkuehlart", &cooling}, {"motorkurztype", &motorFamily}}, parallel);
  // Only the existence of a row counts, so reading stops at the first one.
  return RunClientSelect(kFilterDatabase, query, [](CDBRecSet&) { return false; }) > 0;
}

bool GetVoltageTolerance(int32_t& lower, int32_t& upper, const CLunexString& supply) {
  // Set before anything can return, so the defaults hold for an empty supply, for no rows and for
  // rows that all fail the prefix rule. In that last case the result is still true, so true does
  // not prove that the bounds came from the table.
  lower = -kDefaultTolerance;
  upper = kDefaultTolerance;
  if (supply.IsEmpty()) return true;
  // A "_" in the supply stays a LIKE wildcard; the prefix rule below decides.
  const CLunexString query =
      "SELECT SUPPLY, LOWER_BOUND, UPPER_BOUND FROM VOLTAGE_TOLERANCE WHERE SUPPLY LIKE " +
      CSQLBuilder::QuoteText('%' + supply.substr(0, kSupplySelectLength) + "%");
  return RunClientSelect(kMekastoDatabase, query, [&](CDBRecSet& handle) {
           const CLunexString rowSupply = ClientFieldText(handle, 0);
           // LIKE finds the first three characters anywhere in the row's supply, so this check
           // does the real choice. For "3AC400" the rows "3AC" and "3AC400V" both fit, while
           // "X3AC" and "3AC480" are passed over. The first fitting row ends the search.
           if (!IsPrefix(rowSupply, supply) && !IsPrefix(supply, rowSupply)) return true;
           lower = LeadingInteger(ClientFieldText(handle, 1));
           upper = LeadingInteger(ClientFieldText(handle, 2));
           return false;
         }) > 0;
}

void SetBrakeDigitFamily(const CLunexString& family, int32_t position) {
  // Overwrites the one free slot, so a second call replaces the family of the first; an empty
  // family switches the slot off.
  BrakeDigitFamilies()[1] = CBrakeDigitFamily{family, position};
}

void AppendByBrake(CLunexStringList& output, const CLunexStringList& codes, const CLunexString& motorFamily,
                   bool withBrake) {
  int32_t position = -1;
  for (const CBrakeDigitFamily& entry : BrakeDigitFamilies()) {
    // There is no break, so the last matching entry wins: setting "TXB" in the free slot overrides
    // its fixed position.
    if (!entry.family.empty() && entry.family == motorFamily) position = entry.position;
  }
  for (const CLunexString& code : codes) {
    // With position 23 a code needs at least 24 characters to count as braked, and any character
    // other than '0' there means a brake. The length test must come first, as it guards the index.
    const bool hasBrake = position >= 0 && static_cast<size_t>(position) < code.size() &&
                          code[static_cast<size_t>(position)] != '0';
    if (position < 0 || hasBrake == withBrake) output.Add(code);
  }
}

bool GetMotorSizes(CLunexStringList& values, const CLunexString& cooling, const CLunexString& driveFamily,
                   const CLunexString& motorFamily) {
  const bool result = CCorvaneWorker::GetMotorSizes(&values, &cooling, &driveFamily, &motorFamily);
  PutAllInFront(values);
  return result;
}

bool GetMotorTypes(CLunexStringList& values, const CLunexString& driveFamily, const CLunexString& cooling,
                   const CLunexString& motorFamily, const CLunexString& motorSize,
                   const CLunexString& controllerType, int brakeMode, double voltage) {
  values.Clear();
  // Any mode outside -1 to 1 is treated as no brake choice.
  if (brakeMode < -1 || brakeMode > 1) brakeMode = -1;
  // A chosen size takes the place of the family as the prefix handed to the worker; "_ALL_" falls
  // back to the whole family.
  const CLunexString prefix = motorSize == corvane_text::kAllEntry ? motorFamily : motorSize;
  bool result = false;
  if (brakeMode == -1) {
    result =
        CCorvaneWorker::GetMotorTypes(&values, &cooling, &driveFamily, &prefix, &controllerType, voltage);
  } else {
    CLunexStringList codes;
    result = CCorvaneWorker::GetMotorTypes(&codes, &cooling, &driveFamily, &prefix, &controllerType, voltage);
    // The brake position is looked up by the family, not by the prefix, which may be a frame size.
    // If the brake choice removes every code, the result stays true and the list holds only
    // "_ALL_".
    if (result && codes.GetSize() > 0) AppendByBrake(values, codes, motorFamily, brakeMode == 1);
  }
  PutAllInFront(values);
  return result;
}

bool GetRegulatorTypes(const CLunexString& cooling, const CLunexString& driveFamily,
                       const CLunexString& motorFamily, const CLunexString& controllerType, double voltage,
                       CLunexStringList& values) {
  // This family without a controller type is answered without asking the worker: only the wildcard
  // is offered, and that counts as success.
  if (motorFamily == "TXB" && controllerType.IsEmpty()) {
    values.Clear();
    values.Add(corvane_text::kAllEntry);
    return true;
  }
  // The list is not cleared here first, unlike in GetMotorTypes, so its content after a failure is
  // whatever the worker leaves in it.
  const bool result = CCorvaneWorker::GetRegulatorTypes(&values, &cooling, &driveFamily, &motorFamily,
                                                        &controllerType, voltage);
  if (result && values.GetSize() > 0) values.InsertAt(0, corvane_text::kAllEntry);
  return result;
}

}  // namespace FilterQueries
