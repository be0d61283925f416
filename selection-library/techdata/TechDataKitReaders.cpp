// TechDataKitReaders.cpp - kit-motor technical data: a kit part's rows, special products, fan factors.
//
// Several stored parts of the third kit family can match one part code. ReadDataCollectionQXZ
// picks the one with the highest maximum mechanical speed, and among parts that tie on it the
// one with the highest rotor inertia, then reads that part's rows. Here the caller's code is the
// pattern and the stored code the text (the stored code must begin with it); the probes write
// the open positions as "?", which the stored part codes hold in the same places and LIKE
// compares as a plain character.
#include "selection-library/techdata/CTechData.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr std::u16string_view kRotorInertia = u"J_rot";

// The number a stored text denotes with either decimal separator, or nothing when it is no
// number.
std::optional<double> KitNumberOfText(std::u16string text) {
  const char16_t separator = static_cast<char16_t>(GetDecimalSeparator());
  std::u16string local = text;
  for (char16_t& ch : local) {
    if (ch == u'.' || ch == u',') ch = separator;
  }
  if (!IsNumericText(Utf16ToUtf8(local))) return std::nullopt;
  return TechDataValueOfText(std::move(text));
}

// A probe row's value: nothing for NULL; a text that is no number raises type mismatch (13).
std::optional<double> KitProbeValue(const CSQLiteRecordSet& rows) {
  if (TechDataFieldIsNull(rows, "WERT")) return std::nullopt;
  std::optional<double> value = KitNumberOfText(TechDataFieldText(rows, "WERT"));
  if (!value) RaiseRuntimeError(kErrorTypeMismatch);
  return value;
}

// Whether a held rotor inertia beats a later row's: as numbers when both read as numbers, else
// as texts by character codes. A NULL row value never loses.
bool HeldInertiaIsGreater(const std::u16string& held, const CSQLiteRecordSet& rows) {
  if (TechDataFieldIsNull(rows, "WERT")) return false;
  std::u16string later = TechDataFieldText(rows, "WERT");
  std::optional<double> heldNumber = KitNumberOfText(held), laterNumber = KitNumberOfText(later);
  if (heldNumber && laterNumber) return *heldNumber > *laterNumber;
  return held > later;
}

}  // namespace

CInterfacePtr<_Daten> CTechData::ReadKitPartData(std::u16string_view strTS,
                                                 const STechDataReadSettings& settings) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  std::u16string code(strTS);
  const std::u16string& partPrefix = codes.Code(KitRewriteRole(3, 'X'));
  if (code.starts_with(partPrefix))
    code = RewriteKitPartCode(code, partPrefix.size(), codes.Code(KitRewriteRole(3, 'P')));
  LengthenToStoredCode(code);
  const std::u16string patternCode = code;

  const std::string filters = std::string(kTechDataGenerationFilter) + " AND " + kTechDataComponentFilter +
                              " AND t.TYPENSCHLUESSEL LIKE ?";
  const std::string generation = TechDataGenerationOf(settings);
  auto openProbe = [&](std::u16string_view itemName) {
    std::u16string match = code;
    for (char16_t& ch : match) {
      if (ch == u'_') ch = u'?';
    }
    std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
        TechDataRowStatementHead(settings) + filters + " AND d.NAME = ?" + TechDataKindFilter(settings) +
            kTechDataRowOrder,
        {generation, SqlText(settings.zusatzkomponente), SqlText(match + u"%"), SqlText(itemName)});
    if (rows->IsEOF() && rows->IsBOF()) RaiseNoTechnicalData(patternCode);
    return rows;
  };

  // The speed maximum is a 32-bit whole number: a high-speed part of 40000 min-1 is valid.
  int32_t speedMaximum = 0;
  bool tie = false;
  std::unique_ptr<CSQLiteRecordSet> speeds = openProbe(u"n_max_mech");
  for (; !speeds->IsEOF(); speeds->MoveNext()) {
    std::optional<double> speed = KitProbeValue(*speeds);
    if (!speed) continue;
    if (*speed > speedMaximum) {
      code = TechDataFieldText(*speeds, "TYPENSCHLUESSEL");
      speedMaximum = ToLong(*speed);
      tie = false;
    } else if (*speed == speedMaximum) {
      tie = true;
      code = patternCode;
    }
  }
  if (tie) {
    double inertiaMaximum = 0.0;
    std::unique_ptr<CSQLiteRecordSet> inertias = openProbe(kRotorInertia);
    for (; !inertias->IsEOF(); inertias->MoveNext()) {
      std::optional<double> inertia = KitProbeValue(*inertias);
      if (!inertia || !(*inertia > inertiaMaximum)) continue;
      std::u16string stored = TechDataFieldText(*inertias, "TYPENSCHLUESSEL");
      code = stored.substr(0, 11) + u"????" + (stored.size() > 15 ? stored.substr(15) : std::u16string());
      inertiaMaximum = *inertia;
    }
  }

  CInterfacePtr<_Daten> collection = CInterfacePtr<_Daten>::Adopt(new CDaten());
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
      TechDataRowStatementHead(settings) + filters + TechDataKindFilter(settings) + kTechDataRowOrder,
      {generation, SqlText(settings.zusatzkomponente), SqlText(code + u"%")});
  for (; !rows->IsEOF(); rows->MoveNext()) {
    if (TechDataFieldText(*rows, "NAME") == kRotorInertia) {
      // Of several rotor inertias the highest stays, as the last entry.
      CBstr key(kRotorInertia);
      BSTR rawKey = key.Get();
      _Daten* held = collection.Get();
      VARIANT_BOOL present = VARIANT_FALSE;
      RaiseIfFailed(IsInCollection(&held, &rawKey, &present));
      if (present != VARIANT_FALSE) {
        CVariantValue index(kRotorInertia);
        CInterfacePtr<_Datenobjekt> entry;
        RaiseIfFailed(collection->get_Item(index.Ptr(), entry.Receive()));
        CBstr heldValue;
        RaiseIfFailed(entry->get_Wert(heldValue.Receive()));
        if (HeldInertiaIsGreater(std::u16string(heldValue.View()), *rows)) continue;
        RaiseIfFailed(collection->Remove(index.Ptr()));
      }
    }
    STechDataEntry entry = EntryOfTechDataRow(*rows, ETechDataRowReader::kKitPart, settings);
    AddTechDataEntry(*collection.Get(), entry, entry.feldname);
  }
  return collection;
}

HRESULT CTechData::ReadDataCollectionQXZ(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                         VARIANT_BOOL* AlteWerte, _Daten** result) {
  return RunTechDataReaderMethod(result, [&] {
    *result =
        ReadKitPartData(BstrView(strTS), ReadSettings(enumdatenart, Zusatzkomponente, AlteWerte)).Detach();
  });
}

HRESULT CTechData::check_Sonderprodukt(BSTR strTS, VARIANT* result) {
  return RunTechDataReaderMethod(result, [&] {
    const CProductCodeTable& codes = CProductCodeTable::OfProcess();
    std::u16string code(BstrView(strTS));
    // The kit's whole second generation: every complete motor of the family.
    const bool secondGeneration = code == codes.Code("HighSpeedKit.Alias");
    if (secondGeneration) code = codes.Code(KitRewriteRole(3, 'S'));
    auto read = [&] {
      return Connection().OpenRecordSet(
          std::string("SELECT t.TYPENSCHLUESSEL, t.WERT, d.NAME, d.TDID, d.LFDNR, d.ABHaeNGIGVONFELDNUMMER") +
              kTechDataJoinedByItem +
              "WHERE t.TYPENSCHLUESSEL LIKE ? AND t.WERT = ? AND d.NAME = 'AWL-Sonder'" +
              (secondGeneration ? " AND d.GENERATION = '2'" : "") + kTechDataRowOrder,
          {SqlText(code + u"%"), std::to_string(m_sonderprodukte)});
    };
    // Every list request asks for the special products of its family, which scans the rows of
    // every type code of it: in a kept read transaction the rows last while the file stays as it
    // was, under everything the statement depends on.
    struct CKeptSpecialProducts final : CKeptReadValue {
      explicit CKeptSpecialProducts(std::unique_ptr<CSQLiteRecordSet> read)
          : rows(std::move(read)), found(!rows->IsEOF()) {}
      std::unique_ptr<CSQLiteRecordSet> rows;
      bool found;
    };
    std::string key = "special products ";
    key += Utf16ToUtf8(code);
    key += '\0';
    key += std::to_string(m_sonderprodukte);
    key += secondGeneration ? "\0second generation" : "";
    const std::shared_ptr<const CKeptReadValue> kept =
        Connection().KeptReadValue(key, [&] { return std::make_unique<CKeptSpecialProducts>(read()); });
    if (kept != nullptr) {
      const auto& special = static_cast<const CKeptSpecialProducts&>(*kept);
      if (special.found) StoreAllRowsOfTechData(*special.rows, result);
      return;
    }
    std::unique_ptr<CSQLiteRecordSet> rows = read();
    if (!rows->IsEOF()) StoreAllRowsOfTechData(*rows, result);
  });
}

HRESULT CTechData::KFLuefterCOLL(BSTR strTS, _Daten** result) {
  return RunTechDataReaderMethod(result, [&] {
    std::u16string code(BstrView(strTS));
    std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
        std::string("SELECT t.TYPENSCHLUESSEL, t.WERT, d.NAME, d.TDID, d.LFDNR") + kTechDataJoinedTables +
            "WHERE t.TYPENSCHLUESSEL LIKE ? AND d.NAME = 'K_F_Luefter'" + kTechDataRowOrder,
        {SqlText(code + u"%")});
    if (rows->IsEOF() && rows->IsBOF()) RaiseNoTechnicalData(code);
    CInterfacePtr<_Daten> collection = CInterfacePtr<_Daten>::Adopt(new CDaten());
    for (; !rows->IsEOF(); rows->MoveNext()) {
      // A fan factor is known by its type code alone.
      STechDataEntry entry;
      entry.sercosId = entry.datenart = entry.definition = entry.einheit = entry.symbol = entry.status = u"0";
      entry.wert = TechDataFieldText(*rows, "WERT");
      entry.feldname = TechDataFieldText(*rows, "TYPENSCHLUESSEL");
      AddTechDataEntryNamingDuplicate(*collection.Get(), entry, TechDataFieldText(*rows, "NAME"));
    }
    *result = collection.Detach();
  });
}
