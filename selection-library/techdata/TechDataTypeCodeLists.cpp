// TechDataTypeCodeLists.cpp - the technical-data class's type-code lists and relevant fields.
//
// A list is the all-rows array of its query, one column, type code of row i in (0, i); a query
// without rows answers with the empty text, so callers test for an array first. The offered
// type codes are those whose selection-list status ("AWL-Status") is neither "Inaktiv" nor
// "Planung"; that status is stored under patterns built from its own dependent fields, which is
// why callers ask GetRelevanteFelder_neu first.
#include "selection-library/techdata/CTechData.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSourceTechDataLists = "Corvane.TechData";

// The sub-grouped motor family's six sub-group codes, the four families with fan data, and the
// one of those whose fan data are keyed with "????" at positions 9-12.
constexpr int kSubGroupCount = 6;
constexpr int kFanFamilyCount = 4;
constexpr const char* kRoleFanFamilyMaskedKey = "FanFamily.Masked";

// Index counts from 1, as the loops over kSubGroupCount and kFanFamilyCount do: 1 gives
// "MotorFamily.B1". These are role names for CProductCodeTable::Code, not codes. GetBaugroesse
// spells out the roles of B1 and B2 itself, so both places must change together.
std::string SubGroupRole(int index) { return "MotorFamily.B" + std::to_string(index); }
std::string FanFamilyRole(int index) { return "FanFamily." + std::to_string(index); }

// Every blank removed (leading, trailing and inner alike).
std::u16string WithoutBlanks(std::u16string_view text) {
  std::u16string result;
  for (char16_t ch : text) {
    // Only the blank itself is dropped; a tab would stay. "1, 2, 7" becomes "1,2,7", the form in
    // which the dependent-field list is compared for equality with the stored column.
    if (ch != u' ') result += ch;
  }
  return result;
}

// Needs a freshly opened row set: the end test means "no rows" only while nothing has been read
// from it.
void StoreRowsOrEmptyText(const CSQLiteRecordSet& rows, VARIANT* result) {
  if (rows.IsEOF()) {
    StoreVariantResult(CVariantValue(std::u16string_view()).Get(), result);
  } else {
    StoreAllRowsOfTechData(rows, result);
  }
}

// A one-column array of the texts, or one without rows.
void StoreTextColumn(const std::vector<std::u16string>& texts, VARIANT* result) {
  // The first dimension is the single column, the second the rows, both from 0. Three texts lie at
  // (0,0), (0,1) and (0,2).
  SAFEARRAYBOUND bounds[2] = {{1, 0}, {static_cast<uint32_t>(texts.size()), 0}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (array == nullptr) throw std::bad_alloc();
  // The holder owns the array from here on, so a failure while filling it, or a null result
  // pointer, still frees it.
  CVariantValue holder;
  holder.Ptr()->vt = VT_ARRAY | VT_VARIANT;
  holder.Ptr()->parray = array;
  for (size_t row = 0; row < texts.size(); ++row) {
    int32_t indices[2] = {0, static_cast<int32_t>(row)};
    CVariantValue text(texts[row]);
    RaiseIfAutomationFailed(SafeArrayPutElement(array, indices, text.Ptr()));
  }
  RequireResultPointer(result);
  *result = holder.Get();
  // The line above copied the Variant bit by bit, so the caller now owns the array. Resetting the
  // holder without clearing it keeps its destructor from freeing that same array.
  VariantInit(holder.Ptr());
}

}  // namespace

// Ignores its first three arguments and succeeds with a message text that names the member to use
// instead. A caller that tests for an array finds none.
HRESULT CTechData::GetExistingTypecodes(BSTR*, BSTR*, BSTR*, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLists,
      [&] {
        StoreVariantResult(
            CVariantValue(
                std::u16string_view(u"Bitte die neue Funktion (GetExistingTypecodes_neu) verwenden!"))
                .Get(),
            result);
      },
      result);
}

// Lists every type code of the product group that has an item with exactly these dependent fields.
// Unlike GetExistingTypecodes_neu it does not look at the selection-list status.
HRESULT CTechData::GetTypecodes(BSTR* Productgroup, BSTR* DependendFields, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLists,
      [&] {
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            std::string("SELECT DISTINCT t.TYPENSCHLUESSEL") + kTechDataJoinedTables +
                "WHERE m.PRODUKTGRUPPE = ? AND d.ABHAENGIGVONFELDNUMMER = ? ORDER BY t.TYPENSCHLUESSEL",
            {SqlText(TextOfReferenceArgument(Productgroup)),
             SqlText(WithoutBlanks(TextOfReferenceArgument(DependendFields)))});
        StoreRowsOrEmptyText(*rows, result);
      },
      result);
}

// Here Productgroup is a prefix of the type code itself, not a value of the product-group column.
// The join uses TDID and LFDNR together, so the selection mark counts only for the item row that
// carries it; DISTINCT then lists a code once however many of its items are marked.
HRESULT CTechData::GetExistingTypecodesAuswahldaten(BSTR* Productgroup, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLists,
      [&] {
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT DISTINCT t.TYPENSCHLUESSEL FROM TECHNISCHEDATEN t INNER JOIN TECHDATDETAILDATEN d "
            "ON t.TDID = d.TDID AND t.LFDNR = d.LFDNR WHERE (d.Auswahldaten = 'X' OR d.Auswahldaten = 'x') "
            "AND t.TYPENSCHLUESSEL LIKE ? || '%' ORDER BY t.TYPENSCHLUESSEL",
            {SqlText(TextOfReferenceArgument(Productgroup))});
        StoreRowsOrEmptyText(*rows, result);
      },
      result);
}

// Reads the first row alone, and the statement sets no order, so the status rows of one product
// group are expected to agree on their field list. The answer is what ExistingTypeCodes needs as
// its dependent fields; a group without a status row gives the empty text.
std::u16string CTechData::RelevantFieldsOf(std::u16string_view productGroup) const {
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
      "SELECT d.ABHAENGIGVONFELDNUMMER FROM TECHDATDETAILDATEN d INNER JOIN TECHDATDEFINITIONMASTER m "
      "ON d.TDID = m.TDID WHERE m.PRODUKTGRUPPE = ? AND d.NAME = 'AWL-Status'",
      {SqlText(productGroup)});
  if (rows->IsEOF()) return {};
  // A NULL list is invalid use of Null (94).
  return ToUtf16Text(rows->Field(0));
}

HRESULT CTechData::GetRelevanteFelder_neu(BSTR* KT, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataLists, [&] { StoreTextResult(RelevantFieldsOf(TextOfReferenceArgument(KT)), result); },
      result);
}

// Same answer as GetRelevanteFelder_neu, for callers that pass KT by value.
HRESULT CTechData::HoleRelevanteFelderKomplett(BSTR KT, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataLists, [&] { StoreTextResult(RelevantFieldsOf(BstrView(KT)), result); }, result);
}

HRESULT CTechData::GetExistingTypecodes_neu(BSTR* Productgroup, BSTR* DependendFields, BSTR* userid,
                                            BSTR* anwendungsart, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLists,
      [&] {
        // Tested before the query runs and before an argument of the caller is changed.
        RequireResultPointer(result);
        std::u16string group = TextOfReferenceArgument(Productgroup);
        std::u16string user = TextOfReferenceArgument(userid);
        CVariantValue list = ExistingTypeCodes(group, TextOfReferenceArgument(DependendFields), user,
                                               TextOfReferenceArgument(anwendungsart));
        // Both arguments are written back as ExistingTypeCodes left them, and only once it has
        // succeeded. A kit code returns as its stored code, so a second call with the same
        // variable no longer gets the kit prefix put into its list.
        StoreChangedTextIntoArgument(Productgroup, group);
        StoreChangedTextIntoArgument(userid, user);
        *result = list.Get();
        VariantInit(list.Ptr());
      },
      result);
}

// Brings group and user into their stored form (both are changed for the caller), builds one
// statement with its bound values, and reads the codes through the kept-value store. The result is
// then adapted: kit requests get their own prefix back, and fan families lose the codes without a
// fan where the application kind asks for it. The order matters, since the fan test, the family
// and the statement all use the rewritten group.
CVariantValue CTechData::ExistingTypeCodes(std::u16string& group, std::u16string_view dependentFields,
                                           std::u16string& user, std::u16string_view applicationKind) {
  // A log-on name loses its domain: "DOMAIN\name" becomes "name". A text without a backslash stays
  // as it is.
  size_t backslash = user.find(u'\\');
  if (backslash != std::u16string::npos) user.erase(0, backslash + 1);

  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  std::u16string kitPrefix;
  // Kit codes have no list of their own; the data are searched under the code of the matching 'S'
  // role, while kitPrefix remembers what was asked for. Leaving the loop at the first hit keeps
  // the rewritten code from being tested against the remaining rows.
  for (int row = 1; row <= 6; ++row) {
    if (group == codes.Code(KitRewriteRole(row, 'K'))) {
      kitPrefix = group;
      group = codes.Code(KitRewriteRole(row, 'S'));
      break;
    }
  }
  // A sub-group request is widened to its whole family, so the list holds the codes of all
  // sub-groups.
  for (int index = 1; index <= kSubGroupCount; ++index) {
    if (group == codes.Code(SubGroupRole(index))) {
      group = codes.Code("MotorFamily.B");
      break;
    }
  }
  bool fanFamily = false;
  CInterfacePtr<_Daten> fanData;
  for (int index = 1; index <= kFanFamilyCount; ++index) {
    if (group == codes.Code(FanFamilyRole(index))) fanFamily = true;
  }
  if (fanFamily) {
    CBstr prefix(group);
    // Fetched whatever the application kind is, and a failure here fails the whole request. Only
    // the look-up of a single code further down is forgiven.
    RaiseIfFailed(KFLuefterCOLL(prefix.Get(), fanData.Receive()));
  }

  // The product group is matched by at most three characters, while the type codes are matched by
  // the full group. A group "ABC12" gives the family "ABC" and the code prefix "ABC12".
  const std::u16string family = group.substr(0, 3);
  const bool foreignList = group == u"FR" || group == u"FV";
  // The other lists are ordered by their codes, so they may start from the status items.
  std::string statement =
      std::string("SELECT DISTINCT t.TYPENSCHLUESSEL") +
      (foreignList ? kTechDataJoinedTables : kTechDataJoinedByItem) +
      "WHERE d.ABHAENGIGVONFELDNUMMER = ? AND d.NAME = 'AWL-Status' "
      "AND t.WERT NOT IN ('Inaktiv', 'Planung', 'inaktiv', 'planung') AND t.TYPENSCHLUESSEL LIKE ? || '%' ";
  // The values are bound by position, so each branch below must append its conditions and its
  // parameters in the same order.
  std::vector<CSqlParameter> parameters = {SqlText(WithoutBlanks(dependentFields)), SqlText(group)};
  if (foreignList) {
    // A table name cannot be bound, so it is picked from two literals and no caller text enters
    // the statement. The list is limited to codes entered for this user and, unlike the other two,
    // has no set order.
    statement += std::string("AND m.PRODUKTGRUPPE = ? AND EXISTS (SELECT 1 FROM ") +
                 (group == u"FR" ? "FremdRegler" : "FremdVersorgung") +
                 " f WHERE f.typenschluessel = t.TYPENSCHLUESSEL AND f.User = ?)";
    parameters.push_back(SqlText(family));
    parameters.push_back(SqlText(user));
  } else if (group == codes.Code("MotorFamily.B")) {
    // Compares by prefix, so product groups that continue the family code with further characters
    // count as well.
    statement += "AND m.PRODUKTGRUPPE LIKE ? || '%' ORDER BY t.TYPENSCHLUESSEL";
    parameters.push_back(SqlText(family));
  } else {
    statement += "AND m.PRODUKTGRUPPE = ? ORDER BY t.TYPENSCHLUESSEL";
    parameters.push_back(SqlText(family));
  }
  auto read = [&] {
    std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(statement, parameters);
    std::vector<std::u16string> read;
    for (; !rows->IsEOF(); rows->MoveNext()) read.push_back(TechDataFieldText(*rows, "TYPENSCHLUESSEL"));
    return read;
  };
  // Every list request asks for the codes of its family, a statement over all of them: in a kept
  // read transaction they last while the file stays as it was, under the statement and its
  // values.
  struct CKeptTypeCodes final : CKeptReadValue {
    explicit CKeptTypeCodes(std::vector<std::u16string> read) : codes(std::move(read)) {}
    std::vector<std::u16string> codes;
  };
  // The leading words keep this entry apart from other kept values, which the cast below relies
  // on. The zero character between the values keeps "AB","C" from giving the same key as "A","BC".
  std::string key = "existing type codes " + statement;
  for (const CSqlParameter& parameter : parameters) {
    key += '\0';
    // Throws if a parameter is not a text, so a numeric one would need its own form in the key.
    key += std::get<std::string>(parameter);
  }
  const std::shared_ptr<const CKeptReadValue> keptCodes =
      Connection().KeptReadValue(key, [&] { return std::make_unique<CKeptTypeCodes>(read()); });
  // Without a kept value the statement is run directly. The kept list is shared and constant, so
  // it is copied before the kit prefix is written into the codes.
  std::vector<std::u16string> typeCodes =
      keptCodes != nullptr ? static_cast<const CKeptTypeCodes&>(*keptCodes).codes : read();
  if (typeCodes.empty()) return CVariantValue(std::u16string_view());
  if (!kitPrefix.empty()) {
    // With the kit code "XYZ", a stored "ABC040" is listed as "XYZ040".
    for (std::u16string& code : typeCodes) code.replace(0, std::min<size_t>(3, code.size()), kitPrefix);
  }
  // Kit lists skip the fan filter: their codes now start with the kit code, while the fan data
  // were fetched for the stored one. The application kind must match one of the two texts exactly,
  // including case.
  if (!kitPrefix.empty() || !fanFamily || (applicationKind != u"Surface" && applicationKind != u"2")) {
    CVariantValue list;
    StoreTextColumn(typeCodes, list.Ptr());
    return list;
  }

  // The fan filter: a code whose lookup fails is kept, as if the test had not been made; the
  // member reports no failure from here on.
  const bool maskedKey = group == codes.Code(kRoleFanFamilyMaskedKey);
  std::vector<std::u16string> kept;
  for (const std::u16string& code : typeCodes) {
    std::u16string key = code;
    if (maskedKey)
      key = code.substr(0, 8) + u"????" + (code.size() > 12 ? code.substr(12) : std::u16string());
    CVariantValue index(std::u16string_view{key});
    CInterfacePtr<_Datenobjekt> item;
    CBstr value;
    if (FAILED(fanData->get_Item(index.Ptr(), item.Receive())) || FAILED(item->get_Wert(value.Receive()))) {
      LogSkippedStep("GetExistingTypecodes_neu",
                     "no fan data for " + Utf16ToUtf8(key) + ", the code is kept");
      // The failed look-up may have left error information behind, which must not reach the caller
      // together with a successful result.
      ClearErrorInfo();
    } else if (value.View() == u"---" || value.View() == u" ---") {
      // The value is one of the two dash texts, so the code is left out of the list.
      continue;
    }
    kept.push_back(code);
  }
  CVariantValue list;
  // If every code was dropped this is an array without rows, not the empty text returned above for
  // a query without rows.
  StoreTextColumn(kept, list.Ptr());
  return list;
}

// Reads back what the list members answer. Anything but a direct array of Variants, such as the
// empty text, gives no codes; in an array without rows the upper bound is -1 and the loop does not
// run.
std::vector<std::u16string> FirstColumnOfTechDataList(const CVariantValue& list) {
  std::vector<std::u16string> codes;
  if (list.Type() != (VT_ARRAY | VT_VARIANT)) return codes;
  int32_t lastRow = -1;
  RaiseIfAutomationFailed(SafeArrayGetUBound(list.Get().parray, 2, &lastRow));
  for (int32_t row = 0; row <= lastRow; ++row) {
    int32_t indices[2] = {0, row};
    CVariantValue element;
    RaiseIfAutomationFailed(SafeArrayGetElement(list.Get().parray, indices, element.Ptr()));
    codes.push_back(ToUtf16Text(element.Get()));
  }
  return codes;
}

// ---- frame sizes and multi-axis units ----

HRESULT CTechData::GetBaugroesse(BSTR KT, SAFEARRAY** Baugroessen, BSTR* Regler) {
  // A frame size is the first six characters of a type code. The offered codes of the family are
  // narrowed to those found in the list of check_Sonderprodukt and then, depending on the family,
  // by speed class or by characters that must suit m_coolingType, which therefore has to be set
  // before the call.
  return RunComMethod(kSourceTechDataLists, [&] {
    RequireResultPointer(Baugroessen);
    const CProductCodeTable& codes = CProductCodeTable::OfProcess();
    std::u16string family = TextOfArgument(KT);
    const std::u16string controller = TextOfReferenceArgument(Regler);
    const std::u16string& kitFamily = codes.Code(KitRewriteRole(3, 'S'));
    // The alias stands for the high-speed part of the kit family. Both requests read the same
    // list, and this flag later decides which part is kept.
    const bool highSpeedWanted = family == codes.Code("HighSpeedKit.StoredAlias");
    if (highSpeedWanted) family = kitFamily;
    // The controller picks the sub-group whose dependent fields are looked up. The list itself is
    // still that of the whole family, because ExistingTypeCodes turns the sub-group code back.
    if (family.size() == 3 && family == codes.Code("MotorFamily.B")) {
      if (controller.substr(0, 3) == codes.Code("WildcardController.C")) {
        family = codes.Code("MotorFamily.B2");
      } else if (controller.substr(0, 5) == codes.Code("Zusatz.S1")) {
        family = codes.Code("MotorFamily.B1");
      }
    }
    const bool seriesA = family == codes.Code("MotorSeries.A");
    // A copy, since ExistingTypeCodes rewrites its group, while the comparisons below need the
    // family as chosen here.
    std::u16string group = family, user;
    CVariantValue typeCodes = ExistingTypeCodes(group, RelevantFieldsOf(family), user,
                                                seriesA && m_coolingType == ctsurface ? u"Surface" : u"");
    m_sonderprodukte = 0;
    CVariantValue special;
    CBstr prefix(std::u16string_view(family).substr(0, 3));
    RaiseIfFailed(check_Sonderprodukt(prefix.Get(), special.Ptr()));

    const std::vector<std::u16string> codesOfList = FirstColumnOfTechDataList(typeCodes);
    std::vector<std::u16string> sizes;
    auto taken = [&](std::u16string_view size) {
      return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
    };
    for (size_t row = 0; row < codesOfList.size(); ++row) {
      const std::u16string& code = codesOfList[row];
      const std::u16string size = code.substr(0, 6);
      // Looks only at the row before, even if that row was skipped, and relies on the list being
      // ordered so that equal sizes stand together.
      const bool differsFromPrevious = row == 0 || size != codesOfList[row - 1].substr(0, 6);
      CVariantValue value(std::u16string_view{code}), flag(int16_t{0});
      // With the flag 0 the code is compared as text, first as it is and then as its stored
      // pattern. If special holds no array, no code passes.
      if (!ValueIsInArray(*value.Ptr(), special.Get(), flag.Get(),
                          [this]() -> const CTechData& { return *this; })) {
        continue;
      }
      // Positions count from 1 as in the type-code definitions: at(14, 2) reads the 14th and 15th
      // characters, and gives nothing when the code is shorter.
      auto at = [&](size_t position, size_t count) {
        return position - 1 < code.size() ? std::u16string_view(code).substr(position - 1, count)
                                          : std::u16string_view();
      };
      if (family == kitFamily) {
        CBstr sizeText(size);
        VARIANT_BOOL highSpeed = VARIANT_FALSE;
        RaiseIfFailed(QXZIsHighSpeed(sizeText.Get(), &highSpeed));
        if ((highSpeed != VARIANT_FALSE) != highSpeedWanted) continue;
        if (differsFromPrevious) sizes.push_back(size);
      } else if (seriesA) {
        // "FN" must be present for liquid cooling and absent for every other cooling type.
        if ((at(14, 2) == u"FN") != (m_coolingType == ctliquid)) continue;
        if (!taken(size)) sizes.push_back(size);
      } else if (family == codes.Code("Motor.Further2")) {
        if (at(9, 1) != u"V") continue;
        if (!taken(size)) sizes.push_back(size);
      } else if (family == codes.Code(KitRewriteRole(2, 'S'))) {
        const char16_t* wanted = m_coolingType == ctsurface ? u"S" : m_coolingType == ctliquid ? u"F" : u"N";
        if (at(14, 1) != wanted) continue;
        if (sizes.empty() || differsFromPrevious) sizes.push_back(size);
      } else if (differsFromPrevious) {
        sizes.push_back(size);
      }
    }
    // No size: the empty list cannot be dimensioned, and the caller's array stays as it was.
    if (sizes.empty()) RaiseRuntimeError(kErrorSubscriptOutOfRange);
    // An array passed in is resized and reused. It must have one dimension and hold Variants,
    // because the elements are stored as Variants below.
    SAFEARRAY* array = *Baugroessen;
    SAFEARRAYBOUND bound = {static_cast<uint32_t>(sizes.size()), 0};
    if (array == nullptr) {
      array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<uint32_t>(sizes.size()));
      if (array == nullptr) throw std::bad_alloc();
      *Baugroessen = array;
    } else {
      RaiseIfAutomationFailed(SafeArrayRedim(array, &bound));
    }
    for (size_t index = 0; index < sizes.size(); ++index) {
      int32_t position = static_cast<int32_t>(index);
      CVariantValue text(std::u16string_view{sizes[index]});
      RaiseIfAutomationFailed(SafeArrayPutElement(array, &position, text.Ptr()));
    }
  });
}

// Finds the axis of a multi-axis unit that the controller code names, and answers that axis's
// A_GVZ type. The unit's data are read under the first 19 characters with the rest left open. If
// no axis has that name, the call succeeds and TSAGVZ stays unchanged.
HRESULT CTechData::GetAGVZ(BSTR* tsWJR, BSTR* TSAGVZ) {
  return RunComMethod(kSourceTechDataLists, [&] {
    const std::u16string controller = TextOfReferenceArgument(tsWJR);
    const std::u16string unit = controller.substr(0, 19) + u"-_-__-__-__-__-__-__";
    BSTR noComponent = nullptr;
    CBstr component(u"---");
    // Only borrows the text, so component must live until ReadTechnicalData has returned.
    noComponent = component.Get();
    VARIANT_BOOL newer = VARIANT_FALSE;
    CInterfacePtr<_Daten> data = ReadTechnicalData(unit, ReadSettings(tdAlles, &noComponent, &newer));
    auto valueOf = [&](const std::u16string& key) {
      CVariantValue index(std::u16string_view{key});
      CInterfacePtr<_Datenobjekt> item;
      // A missing item is an error here, so the axis count and the name of each axis up to the
      // matching one must exist.
      RaiseIfFailed(data->get_Item(index.Ptr(), item.Receive()));
      CBstr value;
      RaiseIfFailed(item->get_Wert(value.Receive()));
      return std::u16string(value.View());
    };
    const int16_t axes = ToInteger(Utf16ToUtf8(valueOf(u"Anzahl_Achsen")));
    // Characters 22 to 25 name the axis; a shorter controller code gives an empty name.
    const std::u16string axis = controller.size() >= 22 ? controller.substr(21, 4) : std::u16string();
    for (int16_t number = 1; number <= axes; ++number) {
      const std::u16string text = Utf8ToUtf16(std::to_string(number));
      // If "Mehrachs_Achse_2_Name" equals the axis, the answer is the value of
      // "A_GVZ_Typ_Achse_2". The first match ends the search.
      if (valueOf(u"Mehrachs_Achse_" + text + u"_Name") != axis) continue;
      StoreChangedTextIntoArgument(RequireResultPointer(TSAGVZ), valueOf(u"A_GVZ_Typ_Achse_" + text));
      return;
    }
  });
}
