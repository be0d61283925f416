// TechDataCrestValues.cpp - crest values: the back-calculation of one value and the recomputation of all.
//
// A crest value is the second form of a stored value: for currents the peak value (the value
// times the crest factor), for a few SERCOS parameters a quotient or a code number. Which rule
// applies follows from the item's SERCOS id, its name and the family prefix of the type code
// (its first three characters); the families are codes of the product-code table. Number texts
// are read and written with the runtime's decimal separator. The recomputation rewrites every
// stored crest value that changed in one transaction, with a protocol row per change; a row
// whose back-calculation fails keeps its crest value, and a failing commit undoes the run and is
// reported in the result.
#include "selection-library/techdata/CTechData.h"

#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>

namespace {

constexpr const char* kSourceCrestValues = "Corvane.TechData";

// The crest factor as the stored crest values were computed with: 13 decimal places, not the
// full square root of 2.
constexpr double kCrestFactor = 1.4142135623731;
constexpr std::u16string_view kNoCrestValue = u"?";

// Crest families 1 to 14 by product-code role: 1 is the older motor series, 2 the family of the
// suffix models, 9 and 10 the storage prefixes of kit rows 1 and 6, 11 to 14 the families
// written out in the rules (the storage prefixes of kit rows 3, 2, 4 and 5).
constexpr const char* kCrestFamilyRoles[] = {
    "OlderMotor.Series", "Selection.CV", "Crest.3", "Crest.4", "Crest.5", "Crest.6", "Crest.7",
    "Crest.8",           "Kit1.S",       "Kit6.S",  "Kit3.S",  "Kit2.S",  "Kit4.S",  "Kit5.S"};
constexpr size_t kCrestFamilyCount = std::size(kCrestFamilyRoles);
constexpr const char* kLinearMotorFamilyRole = "Kit4.S";
// The drive-controller families whose current values carry a PWM frequency in their names; the
// third is the controller family S of the additional components.
constexpr const char* kControllerFamilyRoles[] = {"Crest.U1", "Crest.U2", "Zusatz.S"};
constexpr const char* kRecomputeExclusionRoles[] = {"Kit3.S", "Kit5.S", "Kit6.S", "Crest.Q1", "Crest.Q2"};
constexpr const char* kRecomputeUserRole = "Crest.RecomputeUser";
constexpr std::u16string_view kDefaultRecomputeUser = u"TDB";

// The current names of the controller rule: every stem with every PWM frequency, and five
// peak currents (there is no 4 kHz one of them).
constexpr std::u16string_view kCurrentStems[] = {u"IKB44%",
                                                 u"Icont1",
                                                 u"Icont20",
                                                 u"Icont2",
                                                 u"Icont60s_Ipeak1_3s",
                                                 u"Icont_Ikz1.1/60s_10%ED",
                                                 u"Icont_Ikz1.5/10s",
                                                 u"Icont_Ikz1.5/60s_20%ED",
                                                 u"Icont_Ikz2.0/10s",
                                                 u"Icont_Ikz2.0/2s_10%ED",
                                                 u"Ikz1.1/60s_10%ED",
                                                 u"Ikz1.5/10s",
                                                 u"Ikz1.5/60s",
                                                 u"Ikz1.5/60s_20%ED",
                                                 u"Ikz2.0/10s",
                                                 u"Ikz2.0/2s_10%ED",
                                                 u"Ikz2.0/60s"};
constexpr std::u16string_view kPwmFrequencies[] = {u"2kHz", u"4kHz", u"8kHz", u"10kHz", u"12kHz", u"16kHz"};
constexpr std::u16string_view kPeakCurrentNames[] = {u"Ipeak1_2kHz", u"Ipeak1_8kHz", u"Ipeak1_10kHz",
                                                     u"Ipeak1_12kHz", u"Ipeak1_16kHz"};

bool IsCurrentName(std::u16string_view name) {
  if (std::find(std::begin(kPeakCurrentNames), std::end(kPeakCurrentNames), name) !=
      std::end(kPeakCurrentNames))
    return true;
  const size_t separator = name.rfind(u'_');
  if (separator == std::u16string_view::npos) return false;
  const std::u16string_view stem = name.substr(0, separator), frequency = name.substr(separator + 1);
  return std::find(std::begin(kCurrentStems), std::end(kCurrentStems), stem) != std::end(kCurrentStems) &&
         std::find(std::begin(kPwmFrequencies), std::end(kPwmFrequencies), frequency) !=
             std::end(kPwmFrequencies);
}

// Whether the family prefix is the code of one of the roles.
bool FamilyIsOneOf(std::u16string_view family, std::span<const char* const> roles) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  for (const char* role : roles) {
    if (family == codes.Code(role)) return true;
  }
  return false;
}

// Whether the family is crest family 1 to `last`.
bool IsCrestFamily(std::u16string_view family, size_t last = kCrestFamilyCount) {
  return FamilyIsOneOf(family, std::span<const char* const>(kCrestFamilyRoles, last));
}

bool IsStandstillFamily(std::u16string_view family) {
  return IsCrestFamily(family, 3) || family == CProductCodeTable::OfProcess().Code("Crest.T");
}

// The item of crest family n (1 to 3) whose crest value the recomputation rewrites.
bool IsKeptItem(size_t family, int32_t tdid, int32_t lfdnr) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  const std::string role = "CrestKept" + std::to_string(family);
  return ToLong(Utf16ToUtf8(codes.Code(role + ".TDID"))) == tdid &&
         ToLong(Utf16ToUtf8(codes.Code(role + ".LFDNR"))) == lfdnr;
}

CBasicDouble NumberOfCrestText(std::u16string_view text) { return ToDouble(Utf16ToUtf8(text)); }
std::u16string TextOfCrestNumber(CBasicDouble number) { return Utf8ToUtf16(ToText(number.Value())); }

// The value with exactly `places` decimal places, at least one integer digit, no grouping and
// the runtime's separator.
std::u16string CrestTextWithPlaces(double value, int places) {
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  if (error != std::errc()) RaiseRuntimeError(kErrorOverflow);
  std::u16string text;
  for (const char* ch = buffer; ch != end; ++ch)
    text += *ch == '.' ? static_cast<char16_t>(GetDecimalSeparator()) : static_cast<char16_t>(*ch);
  return text;
}

// The code numbers of the "P-0-4014" bit patterns by the "P-0-0512" value p; the empty code
// stands for the one that follows from the "P-0-1000" value.
struct SBitPatternCode {
  std::u16string_view bits;
  int p;
  std::u16string_view code;
};
constexpr SBitPatternCode kBitPatternCodes[] = {
    {u"0000010000000000", 1, u""},   {u"0000000100000000", 2, u"2"},  {u"0000000100000000", 1, u"6"},
    {u"0000000100000000", 3, u"8"},  {u"0000001000000000", 1, u"3"},  {u"0000001000000000", 3, u"9"},
    {u"0000001100000000", 1, u"4"},  {u"0000001100000000", 3, u"10"}, {u"0000000000000000", 1, u"7"},
    {u"0000000000000000", 3, u"11"}, {u"0000100000000000", 1, u"7"},  {u"0000100000000000", 3, u"11"},
};

}  // namespace

// ---- back-calculation ----

std::u16string CTechData::CrestValueOf(std::u16string_view entered, std::u16string_view tempTs, int32_t tdid,
                                       int32_t lfdnr, std::u16string_view ts) const {
  if (entered.find(u'?') != std::u16string_view::npos || entered == u"---" ||
      entered.find(u"&lt") != std::u16string_view::npos)
    return std::u16string(kNoCrestValue);
  const std::u16string family(tempTs.substr(0, 3));
  CSQLiteConnection& connection = Connection();
  std::unique_ptr<CSQLiteRecordSet> item = connection.OpenRecordSet(
      "SELECT SERCOSID, NAME, ABHAENGIGVONFELDNUMMER FROM TECHDATDETAILDATEN WHERE TDID = ? AND LFDNR = ?",
      {CSqlParameter(int64_t{tdid}), CSqlParameter(int64_t{lfdnr})});
  if (item->IsEOF()) return std::u16string(kNoCrestValue);
  const std::u16string id = TechDataFieldText(*item, "SERCOSID");
  const bool nameIsNull = TechDataFieldIsNull(*item, "NAME");
  const std::u16string name = TechDataFieldText(*item, "NAME");
  const CBasicDouble factor(kCrestFactor);
  auto enteredNumber = [&] { return NumberOfCrestText(entered); };
  // The first value of an item with the SERCOS id under a code beginning like the type code.
  const std::u16string leading(tempTs.substr(0, 6));
  auto valueUnderLeadingCode = [&](const char* sercosId) -> std::optional<std::u16string> {
    std::unique_ptr<CSQLiteRecordSet> rows = connection.OpenRecordSet(
        std::string("SELECT t.WERT") + kTechDataJoinedTables +
            "WHERE substr(t.TYPENSCHLUESSEL, 1, ?) = ? AND d.SERCOSID = ?",
        {CSqlParameter(static_cast<int64_t>(leading.size())), SqlText(leading), std::string(sercosId)});
    if (rows->IsEOF()) return std::nullopt;
    return TechDataFieldText(*rows, "WERT");
  };

  std::u16string result(kNoCrestValue);
  if (id == u"S-0-0100") {
    if (IsCrestFamily(family)) {
      // The velocity gain over the motor's "P-0-0051" value of the same stored pattern.
      std::u16string fields = TechDataFieldText(*item, "ABHAENGIGVONFELDNUMMER"), selection, itemName = name;
      const std::u16string pattern =
          BuildStoredPattern(ts, u"", tempTs.substr(0, 6), fields, selection, itemName);
      std::unique_ptr<CSQLiteRecordSet> motor =
          connection.OpenRecordSet(std::string("SELECT t.WERT") + kTechDataJoinedTables +
                                       "WHERE t.TYPENSCHLUESSEL = ? AND d.SERCOSID = 'P-0-0051'",
                                   {SqlText(pattern)});
      if (!motor->IsEOF()) {
        const std::u16string divisorText = TechDataFieldText(*motor, "WERT");
        if (divisorText == kNoCrestValue) return std::u16string(kNoCrestValue);
        const CBasicDouble divisor = NumberOfCrestText(divisorText);
        if (divisor == 0.0) return std::u16string(kNoCrestValue);
        const CBasicDouble v = enteredNumber();
        if (IsCrestFamily(family, 3)) {
          result = TextOfCrestNumber(v * factor / divisor * 1000.0);
        } else if (family == CProductCodeTable::OfProcess().Code(kLinearMotorFamilyRole)) {
          result = TextOfCrestNumber(v * 1000.0 / divisor);
        } else {
          result = TextOfCrestNumber(v * factor / divisor);
        }
      }
    }
  } else if (id == u"S-0-0109" || id == u"S-0-0111") {
    if (IsCrestFamily(family)) result = TextOfCrestNumber(enteredNumber() * factor);
  } else if (id == u"P-0-0051") {
    if (IsCrestFamily(family)) result = TextOfCrestNumber(enteredNumber() / factor);
  } else if (id == u"P-0-0525") {
    if (entered == u"100" || entered == u"000") result = u"0";
    if (entered == u"101") result = u"1";
  } else if (id == u"P-0-4004") {
    if (IsCrestFamily(family, 10)) result = TextOfCrestNumber(enteredNumber() * factor);
  } else if (id == u"P-0-4014") {
    if (IsCrestFamily(family)) {
      std::optional<std::u16string> p = valueUnderLeadingCode("P-0-0512");
      if (p) {
        const std::u16string bits(TrimTechDataBlanks(entered));
        for (const SBitPatternCode& row : kBitPatternCodes) {
          if (row.bits != bits || NumberOfCrestText(*p) != static_cast<double>(row.p)) continue;
          if (!row.code.empty()) {
            result = row.code;
          } else {
            std::optional<std::u16string> kind = valueUnderLeadingCode("P-0-1000");
            if (kind == u"0x0004") result = u"1";
            if (kind == u"0x0000") result = u"5";
          }
          break;
        }
      }
    }
  } else if (id == u"S-0-0110") {
    if (FamilyIsOneOf(family, kControllerFamilyRoles)) result = TextOfCrestNumber(enteredNumber() * factor);
  }

  if (!nameIsNull) {
    if (name == u"standstrombel" && IsStandstillFamily(family)) {
      result = TextOfCrestNumber(enteredNumber() * factor);
    } else if (name == u"Standstrom100") {
      result = TextOfCrestNumber(enteredNumber() * factor);
    } else if (FamilyIsOneOf(family, kControllerFamilyRoles) && IsCurrentName(name)) {
      result = TextOfCrestNumber(enteredNumber() * factor);
    }
  }
  return result;
}

HRESULT CTechData::GetScheitelRueckrechnung(BSTR* WertEingabe, BSTR* txtTempTs, int32_t* TDID, int32_t* LfdNr,
                                            BSTR* ts, BSTR* result) {
  return RunComMethodWithResults(
      kSourceCrestValues,
      [&] {
        StoreTextResult(CrestValueOf(TextOfReferenceArgument(WertEingabe), TextOfReferenceArgument(txtTempTs),
                                     *RequireResultPointer(TDID), *RequireResultPointer(LfdNr),
                                     TextOfReferenceArgument(ts)),
                        result);
      },
      result);
}

// ---- recomputation ----

std::u16string CTechData::RecomputeCrestValues() {
  const std::u16string dateText = TechDataChangeDateText();
  const std::u16string* configuredUser = CProductCodeTable::OfProcess().Find(kRecomputeUserRole);
  const std::u16string userName =
      configuredUser != nullptr ? *configuredUser : std::u16string(kDefaultRecomputeUser);
  CSQLiteConnection& connection = Connection();
  std::unique_ptr<CSQLiteRecordSet> rows;
  CResumeNextSection reading;
  if (!reading.Run([&] {
        rows = connection.OpenRecordSet(
            "SELECT TYPENSCHLUESSEL, TDID, LFDNR, WERT, SCHEITEL FROM TECHNISCHEDATEN WHERE SCHEITEL IS NOT "
            "NULL "
            "ORDER BY TYPENSCHLUESSEL");
      })) {
    LogSkippedStep("RechneScheitelWert", reading.LastError().Description());
    return {};
  }

  auto recomputeRow = [&] {
    const std::u16string code = TechDataFieldText(*rows, "TYPENSCHLUESSEL");
    const std::u16string family = code.substr(0, 3);
    if (FamilyIsOneOf(family, kRecomputeExclusionRoles)) return;
    const int32_t tdid = ToLong(rows->Field("TDID")), lfdnr = ToLong(rows->Field("LFDNR"));
    if (TechDataFieldIsNull(*rows, "WERT")) RaiseRuntimeError(kErrorInvalidUseOfNull);
    std::u16string fresh = CrestValueOf(TechDataFieldText(*rows, "WERT"), code, tdid, lfdnr, code);
    // Of the first three crest families only the kept item is rewritten.
    for (size_t kept = 1; kept <= 3; ++kept) {
      if (family == CProductCodeTable::OfProcess().Code(kCrestFamilyRoles[kept - 1]) &&
          !IsKeptItem(kept, tdid, lfdnr))
        fresh.clear();
    }
    if (fresh == kNoCrestValue) fresh.clear();
    if (TrimTechDataBlanks(fresh).empty()) return;
    fresh = TextOfCrestNumber(NumberOfCrestText(fresh));

    // The stored text gives the precision: its places after the first comma, else none. The
    // texts written here carry the runtime's separator, which counts as a comma too: with "." a
    // crest value written as 12.73 would otherwise be read as whole and lose its places on the
    // next run.
    const std::u16string stored = TechDataFieldText(*rows, "SCHEITEL");
    const std::u16string separators = {u',', static_cast<char16_t>(GetDecimalSeparator())};
    const size_t comma = stored.find_first_of(separators);
    const int places = comma == std::u16string::npos ? 0 : static_cast<int>(stored.size() - comma - 1);
    const double rounded = RoundToDigits(NumberOfCrestText(fresh), places).Value();
    fresh = places >= 1 && places <= 4 ? CrestTextWithPlaces(rounded, places) : TextOfCrestNumber(rounded);
    if (fresh == stored) return;
    connection.Execute(
        "UPDATE TECHNISCHEDATEN SET SCHEITEL = ? WHERE TYPENSCHLUESSEL = ? AND TDID = ? AND LFDNR = ?",
        {SqlText(fresh), SqlText(code), CSqlParameter(int64_t{tdid}), CSqlParameter(int64_t{lfdnr})});
    connection.Execute(
        "INSERT INTO TECHDATPROTOKOLL (TYPENSCHLUESSEL, TDID, LFDNR, TEXT, DATUM, NAME) VALUES (?, ?, ?, ?, "
        "?, ?)",
        {SqlText(code), CSqlParameter(int64_t{tdid}), CSqlParameter(int64_t{lfdnr}),
         SqlText(u"Scheitelwert von " + stored + u" auf " + fresh + u" geändert."), SqlText(dateText),
         SqlText(userName)});
  };

  try {
    connection.BeginTransaction();
    for (; !rows->IsEOF(); rows->MoveNext()) {
      CResumeNextSection row;
      if (!row.Run(recomputeRow)) LogSkippedStep("RechneScheitelWert", row.LastError().Description());
    }
    connection.CommitTransaction();
  } catch (const CBasicError& error) {
    CResumeNextSection undo;
    undo.Run([&] { connection.RollbackTransaction(); });
    LogFailedStep("RechneScheitelWert", error.Description());
    return Utf8ToUtf16(std::to_string(error.Number()));
  }
  return {};
}

HRESULT CTechData::RechneScheitelWert(BSTR* result) {
  return RunComMethodWithResults(
      kSourceCrestValues, [&] { StoreTextResult(RecomputeCrestValues(), result); }, result);
}
