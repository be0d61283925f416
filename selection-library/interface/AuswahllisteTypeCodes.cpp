// AuswahllisteTypeCodes.cpp - the selection class's type codes of a short type, its controllers with
// additional components and its array look-up.
//
// HoleTypenschluessel reads nothing itself: the candidates come from the object's technical-data
// object, and a fixed table of rules on the settings and on single characters of each candidate
// decides which are offered. It never fails: a failing step is skipped with one log line and the
// next runs, and a test that cannot be evaluated for a candidate rejects that candidate. The
// codes the rules name are roles of the product-code table, never written here.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kSourceAuswahllisteTypeCodes = "Corvane.Auswahlliste";

const std::u16string& Code(const char* role) { return CProductCodeTable::OfProcess().Code(role); }
std::u16string_view Left(std::u16string_view text, size_t count) { return text.substr(0, count); }

// Characters first..first+count-1 (from 1); fewer or none where the text ends.
std::u16string_view Middle(std::u16string_view text, size_t first, size_t count) {
  if (first - 1 >= text.size()) return {};
  return text.substr(first - 1, count);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// ---- controllers with additional components ----

constexpr std::u16string_view kRatingsH[] = {u"040", u"100", u"200"};
constexpr std::u16string_view kRatingsS1[] = {u"0028", u"0054"};
constexpr std::u16string_view kRatingsS2[] = {u"0028", u"0054", u"0070"};
constexpr int kModelCountD = 8;

template <size_t N>
bool CharactersAreOneOf(std::u16string_view code, size_t first, size_t length,
                        const std::u16string_view (&texts)[N]) {
  if (code.size() < first - 1 + length) return false;
  const std::u16string_view part = code.substr(first - 1, length);
  for (std::u16string_view text : texts) {
    if (part == text) return true;
  }
  return false;
}

// Whether the controller qualifies for its additional component; nullopt for a controller of no
// family (or model) with rules of its own.
std::optional<bool> ControllerQualifies(std::u16string_view code) {
  const std::u16string_view family = Left(code, 3);
  if (family == FixedRoleCode<"Zusatz.H">()) return CharactersAreOneOf(code, 10, 3, kRatingsH);
  if (family == FixedRoleCode<"Zusatz.D">()) {
    for (int model = 1; model <= kModelCountD; ++model) {
      if (code.size() >= 12 && code.substr(0, 12) == Code(("Zusatz.D" + std::to_string(model)).c_str()))
        return true;
    }
    return false;
  }
  if (family == FixedRoleCode<"Zusatz.S">()) {
    const std::u16string_view model = Left(code, 5);
    if (model == FixedRoleCode<"Zusatz.S2">()) return CharactersAreOneOf(code, 11, 4, kRatingsS2);
    if (model == FixedRoleCode<"Zusatz.S1">()) return CharactersAreOneOf(code, 11, 4, kRatingsS1);
  }
  return std::nullopt;
}

// The controllers of the ":"-list that are run with their additional component. A controller
// without rules of its own replaces what was collected by the whole list, and later qualifying
// entries follow it, so [X, Y] gives "X:Y:Y": the combination search then runs Y twice, which
// its callers accept.
std::u16string ControllersWithAdditionalComponent(std::u16string_view list) {
  std::u16string result;
  size_t start = 0;
  while (true) {
    const size_t colon = list.find(u':', start);
    const std::u16string_view code =
        list.substr(start, colon == std::u16string_view::npos ? std::u16string_view::npos : colon - start);
    const std::optional<bool> qualifies = ControllerQualifies(code);
    if (!qualifies.has_value()) {
      result.assign(list);
    } else if (*qualifies) {
      result += u':';
      result += code;
    }
    if (colon == std::u16string_view::npos) break;
    start = colon + 1;
  }
  if (!result.empty() && result.front() == u':') result.erase(0, 1);
  return result;
}

// ---- type codes of a short type ----

// Writes the text into a by-reference Variant argument (into the Variant or text it refers to).
void StoreTextIntoArgument(VARIANT& argument, std::u16string_view text) {
  if (argument.vt == (VT_BYREF | VT_BSTR) && argument.pbstrVal != nullptr) {
    StoreChangedTextIntoArgument(argument.pbstrVal, text);
    return;
  }
  VARIANT* target =
      argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal != nullptr ? argument.pvarVal : &argument;
  CVariantValue value(text);
  RaiseIfAutomationFailed(VariantClear(target));
  RaiseIfAutomationFailed(VariantCopy(target, value.Ptr()));
}

std::u16string TextOfVariantArgument(const VARIANT* argument) {
  if (argument == nullptr) return {};
  return Utf8ToUtf16(ToText(*argument));
}

// The first n characters of the drive family compared with a drive-family name of the table,
// which keeps its codes without trailing blanks: the name is padded with blanks to n.
bool DriveFamilyStartsAs(std::u16string_view driveFamily, const char* role, size_t length) {
  std::u16string name = Code(role);
  name.resize(std::max(name.size(), length), u' ');
  return Left(driveFamily, length) == name;
}

struct SSelectionSettings {
  std::u16string kt, motorFamily, driveFamily;
  int32_t cooling = 0;
  double voltage = 0.0;
  bool highSpeed = false;
};

// The number characters 9-11 denote; a text that is no whole number cannot be evaluated.
int32_t RatingOf(std::u16string_view code) { return ToLong(Utf16ToUtf8(Middle(code, 9, 3))); }

// The acceptance rule of the family p (first three characters of KT) for candidate t. Raises
// when a test cannot be evaluated; the caller then rejects the candidate.
bool AcceptedByFamilyRule(const SSelectionSettings& settings, std::u16string_view t,
                          const std::function<bool(std::u16string_view)>& isHighSpeed) {
  const std::u16string_view p = Left(settings.kt, 3);
  const int32_t c = settings.cooling;
  if (p == FixedRoleCode<"WildcardController.C">()) {
    if (settings.driveFamily == FixedRoleCode<"Drive.V3">()) {
      if (Middle(t, 9, 3) == u"016") {
        return settings.motorFamily == FixedRoleCode<"OlderMotor.Series">() ||
               settings.motorFamily == FixedRoleCode<"Selection.OM2">();
      }
      return RatingOf(t) >= 19;
    }
    if (settings.driveFamily == FixedRoleCode<"Drive.V2">()) {
      int32_t rating = RatingOf(t);
      return rating == 4 || rating == 8 || rating == 12 || rating == 18;
    }
    return false;
  }
  if (p == FixedRoleCode<"Selection.CV">()) {
    const bool first =
        StartsWith(t, FixedRoleCode<"Selection.CV-1">()) || StartsWith(t, FixedRoleCode<"Selection.CV-2">());
    const bool third = StartsWith(t, FixedRoleCode<"Selection.CV-3">());
    const std::u16string_view at18 = Middle(t, 18, 1);
    if (c == 2) return (first && at18 == u"N") || (third && at18 == u"F");
    if (c == 1) {
      return !StartsWith(t, FixedRoleCode<"Selection.CV-4">()) &&
             !StartsWith(t, FixedRoleCode<"Selection.CV-5">()) && !(first && at18 == u"N");
    }
    if (c == 0) return ((first || third) && at18 == u"N") || !(first || third);
    return false;
  }
  if (p == FixedRoleCode<"OlderMotor.Series">()) {
    if (c == 1)
      return !StartsWith(t, FixedRoleCode<"OlderMotor.ExcludedPrefix">()) &&
             !StartsWith(t, FixedRoleCode<"Selection.OM-X2">());
    return c == 0;
  }
  if (p == FixedRoleCode<"Kit6.S">()) {
    if (c == 0) return Middle(t, 12, 1) == u"0";
    if (c == 1) return Middle(t, 12, 1) == u"1";
    return false;
  }
  if (p == FixedRoleCode<"Kit1.S">()) return true;
  if (p == FixedRoleCode<"Kit3.S">()) return isHighSpeed(Left(t, 6)) == settings.highSpeed;
  if (p == FixedRoleCode<"Selection.FK">()) return (Middle(t, 14, 2) == u"FN") == (c == 2);
  // The synchronous family ZRK: its cooling variants sit at positions 14-15.
  if (p == FixedRoleCode<"Motor.Further3">()) {
    if (c == 2) return Middle(t, 14, 2) == u"FQ";
    if (c == 1) return Middle(t, 14, 2) == u"SA";
    return false;
  }
  if (p == FixedRoleCode<"Selection.RG">()) {
    if (settings.kt != FixedRoleCode<"Selection.RG-1">()) return true;
    if (settings.voltage >= 3380.0) return Middle(t, 18, 2) == u"03";
    const std::string voltageText = ToText(settings.voltage);
    if (voltageText.empty() || voltageText[0] < '0' || voltageText[0] > '9')
      RaiseRuntimeError(kErrorTypeMismatch);
    if (voltageText[0] == '1') return Middle(t, 18, 2) == u"02";
    return true;
  }
  if (p == FixedRoleCode<"MotorFamily.B">()) {
    for (const char* role : {"MotorFamily.B2", "MotorFamily.B3", "MotorFamily.B4"}) {
      if (t.find(Code(role)) != std::u16string_view::npos) return Middle(t, 22, 1) == u"0";
    }
    return true;
  }
  if (p == FixedRoleCode<"Kit2.S">()) {
    if (c == 2) return Middle(t, 14, 1) == u"F";
    if (c == 1) return Middle(t, 14, 1) == u"S";
    return Middle(t, 14, 1) == u"N";
  }
  // The synchronous family ZVT: with the drive series W3 only its "V" variant.
  if (p == FixedRoleCode<"Motor.Further2">())
    return settings.driveFamily != FixedRoleCode<"Drive.W3">() || Middle(t, 9, 1) == u"V";
  return true;
}

}  // namespace

HRESULT CAuswahlliste::ReglerZusatz(BSTR Regler, BSTR* result) {
  return RunComMethodWithResults(
      kSourceAuswahllisteTypeCodes,
      [&] { StoreTextResult(ControllersWithAdditionalComponent(BstrView(Regler)), result); }, result);
}

bool CAuswahlliste::ValueIsInArray(VARIANT& value, const VARIANT& arr, const VARIANT& integerFlag,
                                   CInterfacePtr<CTechData>& patternObject,
                                   const CTypeCodeListTexts* listTexts) {
  // The pattern is built on a technical-data object of its own, opened on the object's database
  // the first time a look-up of the caller needs it.
  return CTechData::ValueIsInArray(
      value, arr, integerFlag,
      [&]() -> const CTechData& {
        if (!patternObject) {
          CInterfacePtr<CTechData> opened = CInterfacePtr<CTechData>::Adopt(new CTechData());
          opened->SetDatenbankname(m_datenbankname);
          RaiseIfFailed(opened->offline_sqlite());
          // The object serves the look-ups of one call and goes with it: one request, whose memory
          // goes with the object.
          opened->BeginRequest();
          patternObject = opened;
        }
        return *patternObject.Get();
      },
      listTexts);
}

HRESULT CAuswahlliste::IsInArray(VARIANT* Value, VARIANT* arr, VARIANT* bCint, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceAuswahllisteTypeCodes,
      [&] {
        RequireResultPointer(result);
        CInterfacePtr<CTechData> patternObject;
        bool found = ValueIsInArray(*RequireResultPointer(Value), *RequireResultPointer(arr),
                                    bCint == nullptr ? CVariantValue().Get() : *bCint, patternObject);
        StoreVariantResult(CVariantValue(found).Get(), result);
      },
      result);
}

HRESULT CAuswahlliste::HoleTypenschluessel(VARIANT* KT, VARIANT* MotorFamilie, VARIANT* Antriebsfamilie,
                                           BSTR* result) {
  return RunComMethodWithResults(
      kSourceAuswahllisteTypeCodes,
      [&] {
        RequireResultPointer(result);
        CResumeNextSection section;
        auto step = [&](const char* what, auto&& body) {
          if (section.Run(body)) return true;
          LogSkippedStep("HoleTypenschluessel", std::string(what) + ": " + section.LastError().Description());
          return false;
        };
        SSelectionSettings settings;
        settings.cooling = static_cast<int32_t>(m_coolingType);
        settings.voltage = m_spannung;
        step("KT", [&] {
          settings.kt = TextOfVariantArgument(RequireObject(KT));
          // The high-speed kit variant is asked for by one of its two names; the caller's code
          // becomes the family it belongs to.
          if (settings.kt == FixedRoleCode<"HighSpeedKit.Alias">() ||
              settings.kt == FixedRoleCode<"HighSpeedKit.StoredAlias">()) {
            settings.kt = FixedRoleCode<"Kit3.S">();
            StoreTextIntoArgument(*KT, settings.kt);
            settings.highSpeed = true;
          }
          if (Middle(settings.kt, 6, 1) == u"2") settings.highSpeed = true;
        });
        step("MotorFamilie", [&] { settings.motorFamily = TextOfVariantArgument(MotorFamilie); });
        step("Antriebsfamilie", [&] { settings.driveFamily = TextOfVariantArgument(Antriebsfamilie); });
        m_sonderprodukte = 0;

        CTechData* techData = m_techData.Get();
        auto typeCodesOf = [&](const std::u16string& group, const char16_t* kind, CVariantValue& list) {
          CBstr groupText(group), fields, user(u""), kindText{std::u16string_view(kind)};
          BSTR rawGroup = groupText.Get();
          RaiseIfFailed(RequireObject(techData)->GetRelevanteFelder_neu(&rawGroup, fields.Receive()));
          BSTR rawFields = fields.Get(), rawUser = user.Get(), rawKind = kindText.Get();
          CBstr groupCopy(group);
          BSTR rawCopy = groupCopy.Detach();
          HRESULT hr =
              techData->GetExistingTypecodes_neu(&rawCopy, &rawFields, &rawUser, &rawKind, list.Ptr());
          SysFreeString(rawCopy);
          RaiseIfFailed(hr);
        };
        auto specialProductsOf = [&](std::u16string_view prefix, CVariantValue& list) {
          CBstr text(prefix);
          RaiseIfFailed(RequireObject(techData)->check_Sonderprodukt(text.Get(), list.Ptr()));
        };

        CVariantValue mainList, partnerList, partnerSpecial, special;
        step("Hauptliste", [&] {
          std::u16string group;
          const std::u16string& familyB = FixedRoleCode<"MotorFamily.B">();
          const char16_t* kind = u"";
          if (settings.kt == familyB) {
            if (DriveFamilyStartsAs(settings.driveFamily, "Drive.V1", 11) ||
                DriveFamilyStartsAs(settings.driveFamily, "Drive.V2", 11)) {
              group = FixedRoleCode<"MotorFamily.B2">();
            } else if (DriveFamilyStartsAs(settings.driveFamily, "Drive.W1", 11) ||
                       DriveFamilyStartsAs(settings.driveFamily, "Drive.W2", 11)) {
              group = FixedRoleCode<"MotorFamily.B1">();
            }
          } else if (Left(settings.kt, 3) == familyB) {
            group = settings.kt.substr(0, 6);
          } else {
            group = settings.kt.substr(0, 3);
            if (settings.cooling == 1) kind = u"Surface";
          }
          if (!group.empty()) typeCodesOf(group, kind, mainList);
        });
        // The partner family's special products are fetched with the switch the technical-data
        // object had until the put below.
        step("Partnerliste", [&] {
          if (settings.kt == FixedRoleCode<"Selection.PF">())
            typeCodesOf(FixedRoleCode<"Selection.PF2">(), u"", partnerList);
        });
        step("Partner-Sonderprodukte", [&] {
          if (settings.kt == FixedRoleCode<"Selection.PF">())
            specialProductsOf(FixedRoleCode<"Selection.PF2">(), partnerSpecial);
        });
        if (techData != nullptr) static_cast<void>(techData->put_Sonderprodukte(m_sonderprodukte));
        step("Sonderprodukte", [&] { specialProductsOf(Left(settings.kt, 3), special); });

        std::u16string accepted;
        auto accept = [&](std::u16string_view code) {
          accepted += u':';
          accepted += code;
        };
        // One object builds the patterns of every candidate not listed directly.
        CInterfacePtr<CTechData> patternObject;
        // Every candidate is looked up in the same two lists: their texts are gathered once.
        std::optional<CTypeCodeListTexts> partnerSpecialTexts, specialTexts;
        bool listTextsGathered = false;
        auto isListed = [&](const std::u16string& code, const CVariantValue& list) {
          if (!listTextsGathered) {
            partnerSpecialTexts = CTypeCodeListTexts::Of(partnerSpecial.Get());
            specialTexts = CTypeCodeListTexts::Of(special.Get());
            listTextsGathered = true;
          }
          const std::optional<CTypeCodeListTexts>& texts =
              &list == &special ? specialTexts : partnerSpecialTexts;
          CVariantValue value(std::u16string_view{code}), flag(int16_t{0});
          return ValueIsInArray(*value.Ptr(), list.Get(), flag.Get(), patternObject,
                                texts ? &*texts : nullptr);
        };
        auto isHighSpeed = [&](std::u16string_view prefix) {
          CBstr text(prefix);
          VARIANT_BOOL answer = VARIANT_FALSE;
          RaiseIfFailed(RequireObject(techData)->QXZIsHighSpeed(text.Get(), &answer));
          return answer != VARIANT_FALSE;
        };
        std::vector<std::u16string> partnerCodes, mainCodes;
        step("Listen", [&] {
          partnerCodes = FirstColumnOfTechDataList(partnerList);
          mainCodes = FirstColumnOfTechDataList(mainList);
        });
        for (const std::u16string& t : partnerCodes) {
          step("Partnerkandidat", [&] {
            if (isListed(t, partnerSpecial) && Middle(t, 7, 1) != u"1") accept(t);
          });
        }
        for (const std::u16string& t : mainCodes) {
          step("Kandidat", [&] {
            if (!isListed(t, special) || !StartsWith(t, settings.kt)) return;
            bool taken;
            if (settings.kt == FixedRoleCode<"MotorFamily.B2">() ||
                settings.kt == FixedRoleCode<"MotorFamily.B3">() ||
                settings.kt == FixedRoleCode<"MotorFamily.B4">()) {
              taken = Middle(t, 22, 1) == u"0";
            } else if (Left(settings.kt, 3) == FixedRoleCode<"Selection.PF">() ||
                       Left(settings.kt, 3) == FixedRoleCode<"Selection.PF2">()) {
              taken = Middle(t, 7, 1) != u"1";
            } else {
              taken = AcceptedByFamilyRule(settings, t, isHighSpeed);
            }
            if (taken) accept(t);
          });
        }
        if (!accepted.empty()) accepted.erase(0, 1);
        std::replace(accepted.begin(), accepted.end(), u'?', u'_');
        if (accepted.empty()) m_errorString = u"Fehler bei HoleTypenschluessel";
        // The skipped steps are logged; none of them reaches the caller.
        ClearErrorInfo();
        StoreTextResult(accepted, result);
      },
      result);
}
