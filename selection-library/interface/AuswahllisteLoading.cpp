// AuswahllisteLoading.cpp - the code properties that load product data: motor, controller,
// additional component, supply and braking resistor.
//
// Setting a code reads its technical data through the object's technical-data object and, for
// the controller and the supply, derives the working constants the list builders read (the
// current-ratio bound, the DC-bus voltages, the mains designation). A setter reads and derives
// into locals and stores code, data and derived values together as its last step, so a setter
// that fails leaves the object exactly as it was: code and data never disagree. The family
// codes the rules branch on are roles of the product-code table.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/SelectionLimits.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ProductDataMemory.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CTechData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSourceLoading = "Corvane.Auswahlliste";
constexpr const char* kSourceMotorData = "Motor-Daten:";
constexpr const char* kSourceControllerData = "Regler-Daten:";
constexpr const char* kSourceSupplyData = "Versorgung-Daten:";
// The controller code of a kit motor that brings its own electronics.
constexpr std::u16string_view kNoController = u"----";
// Group S1 and S2 supplies feed the DC bus at fixed voltages.
constexpr double kGroupS1DCBusVoltage = 750.0;
constexpr double kGroupS2DCBusVoltage = 537.0;
constexpr std::u16string_view kRegenerativeMains = u"3xAC400...480V";
constexpr double kLargestSupplyTolerance = 20.0;

const std::u16string& LoadingCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }
bool CodeHoldsRole(std::u16string_view code, const char* role) {
  return code.find(LoadingCode(role)) != std::u16string_view::npos;
}

bool CodeHoldsAnyRole(std::u16string_view code, std::initializer_list<const char*> roles) {
  for (const char* role : roles) {
    if (CodeHoldsRole(code, role)) return true;
  }
  return false;
}

// The codes of a fixed list of roles, looked up once: the table never changes in a process, and
// a list run tests the controller of every candidate against them. A role the table lacks stays
// unresolved and is asked again where the test reaches it, so it raises as CodeHoldsAnyRole does,
// and only when no role before it matched.
template <size_t Count>
class CRoleCodes {
public:
  explicit CRoleCodes(const std::array<const char*, Count>& roles) : m_roles(roles) {
    const CProductCodeTable& table = CProductCodeTable::OfProcess();
    for (size_t i = 0; i < Count; ++i) m_codes[i] = table.Find(m_roles[i]);
  }
  bool HeldBy(std::u16string_view code) const {
    for (size_t i = 0; i < Count; ++i) {
      const std::u16string& role = m_codes[i] != nullptr ? *m_codes[i] : LoadingCode(m_roles[i]);
      if (code.find(role) != std::u16string_view::npos) return true;
    }
    return false;
  }

private:
  std::array<const char*, Count> m_roles;
  std::array<const std::u16string*, Count> m_codes{};
};

bool CodeBeginsWithAnyRole(std::u16string_view code, std::initializer_list<const char*> roles) {
  for (const char* role : roles) {
    if (code.starts_with(LoadingCode(role))) return true;
  }
  return false;
}

// Runs a setter's body under its error handler: any error becomes the loading error with the
// setter's source and the error's description.
template <class Body>
void RunLoadingSetter(const char* source, Body&& body) {
  try {
    body();
  } catch (const CBasicError& error) {
    RaiseError(kErrorLoadingData, source, error.Description());
  }
}

// The upper bound of the controller/motor current ratio by the controller's first three
// characters; the first group holding them applies.
struct SControllerFactorGroup {
  std::vector<const char*> roles;
  double factor;
};

// A role whose code the table has is resolved once, since the table never changes in a process;
// one it lacks is asked again where the search reaches it, so it raises there as before.
struct SControllerFactorRole {
  const char* role;
  const std::u16string* code;
  double factor;
};

std::vector<SControllerFactorRole> ResolveControllerFactorRoles(
    const std::vector<SControllerFactorGroup>& groups) {
  const CProductCodeTable& table = CProductCodeTable::OfProcess();
  std::vector<SControllerFactorRole> roles;
  for (const SControllerFactorGroup& group : groups) {
    for (const char* role : group.roles) roles.push_back({role, table.Find(role), group.factor});
  }
  return roles;
}

std::optional<double> ControllerCurrentFactor(std::u16string_view controller) {
  static const std::vector<SControllerFactorGroup> kGroups = {
      {{"ControllerFactor.A1", "ControllerFactor.A2"}, 4.3},
      {{"ControllerFactor.B1"}, 3.1},
      {{"ControllerFactor.C1", "ControllerFactor.C2"}, 6.0},
      {{"ControllerFactor.D1", "ControllerFactor.D2", "ControllerFactor.D3"}, 4.7},
      {{"ControllerFactor.E1"}, 4.0},
      {{"ControllerFactor.F1", "ControllerFactor.F2", "ControllerFactor.F3"}, 10.0},
  };
  static const std::vector<SControllerFactorRole> kRoles = ResolveControllerFactorRoles(kGroups);
  const std::u16string_view family = controller.substr(0, 3);
  for (const SControllerFactorRole& role : kRoles) {
    if (family == (role.code != nullptr ? *role.code : LoadingCode(role.role))) return role.factor;
  }
  return std::nullopt;
}

}  // namespace

// ---- reading through the technical-data object ----

CTechData& CAuswahlliste::PreparedTechData() const {
  CTechData& techData = *RequireObject(m_techData.Get());
  RaiseIfFailed(techData.put_checkwerte(VARIANT_FALSE));
  CBstr language(m_sprache);
  RaiseIfFailed(techData.put_Sprache(language.Get()));
  return techData;
}

CAuswahlliste::CRequestScope::CRequestScope(CAuswahlliste& selection, EReads reads)
    : m_selection(selection),
      m_techData(selection.m_techData),
      m_readTransaction(reads == EReads::kOneReadTransaction && m_techData) {
  const bool outermost = m_selection.m_requestDepth++ == 0;
  if (outermost) {
    m_selection.m_productDataMemory = std::make_unique<SProductDataMemory>();
    m_selection.m_productDataMemory->techData = m_techData.Get();
  }
  if (m_techData) m_techData->BeginRequest();
  if (m_readTransaction) m_techData->BeginReadTransaction();
  if (outermost) TakeKeptProductData();
}

CAuswahlliste::CRequestScope::~CRequestScope() {
  if (m_selection.m_requestDepth == 1) KeepProductData();
  if (m_readTransaction) m_techData->EndReadTransaction();
  if (m_techData) m_techData->EndRequest();
  if (--m_selection.m_requestDepth == 0) {
    m_selection.m_productDataMemory.reset();
    ForgetKeptMotorCurves();
    ForgetKeptServoRowValues();
  }
}

// Only a request in one read transaction sees one state of the file, which the marker names; a
// request of single reads (a working point, a curve) between two list requests leaves what the
// first kept to the second, which looks at the file's state itself.
void CAuswahlliste::CRequestScope::TakeKeptProductData() {
  if (!m_readTransaction) return;
  std::unique_ptr<SKeptProductData> kept = std::move(m_selection.m_keptProductData);
  m_fileState = m_techData->FileStateMarker();
  if (!kept || m_fileState == nullptr || kept->fileState != m_fileState ||
      kept->techData != m_techData.Get() || kept->decimalSeparator != GetDecimalSeparator() ||
      kept->readState != m_techData->ReadStateKey())
    return;
  m_selection.m_productDataMemory->collections = std::move(kept->collections);
}

void CAuswahlliste::CRequestScope::KeepProductData() noexcept {
  if (!m_readTransaction) return;
  m_selection.m_keptProductData.reset();
  SProductDataMemory* memory = m_selection.m_productDataMemory.get();
  if (memory == nullptr || memory->collections.size() > kMaxKeptProductCollections) return;
  try {
    // A request that changed the file keeps nothing of it.
    auto kept = std::make_unique<SKeptProductData>();
    kept->fileState = m_techData->FileStateMarker();
    if (kept->fileState == nullptr || kept->fileState != m_fileState) return;
    kept->techData = m_techData.Get();
    kept->readState = m_techData->ReadStateKey();
    kept->decimalSeparator = GetDecimalSeparator();
    kept->collections = std::move(memory->collections);
    m_selection.m_keptProductData = std::move(kept);
  } catch (const std::exception&) {
    // Without memory for the keeping the next request reads its collections again.
  }
}

CInterfacePtr<_Daten> CAuswahlliste::ReadProductData(std::u16string_view code, tdDatenart kind,
                                                     std::u16string_view component,
                                                     std::optional<bool> oldValues) {
  const int32_t generation = oldValues.has_value() ? (*oldValues ? 1 : 2) : 0;
  if (m_productDataMemory) {
    // A list run looks its motor, controller and supply up at every candidate, nearly always
    // with success: the look-up key is written into texts kept for it, which allocate nothing
    // once they are long enough.
    thread_local SProductDataMemory::Key lookup;
    std::get<0>(lookup).assign(code);
    std::get<1>(lookup) = static_cast<int32_t>(kind);
    std::get<2>(lookup).assign(component);
    std::get<3>(lookup) = generation;
    std::get<4>(lookup).assign(m_sprache);
    auto kept = m_productDataMemory->collections.find(lookup);
    if (kept != m_productDataMemory->collections.end()) return kept->second;
  }
  CInterfacePtr<_Daten> data = ReadProductDataFromTechData(code, kind, component, oldValues);
  if (m_productDataMemory) {
    m_productDataMemory->collections.emplace(
        SProductDataMemory::Key{std::u16string(code), static_cast<int32_t>(kind), std::u16string(component),
                                generation, m_sprache},
        data);
  }
  return data;
}

CInterfacePtr<_Daten> CAuswahlliste::ReadProductDataFromTechData(std::u16string_view code, tdDatenart kind,
                                                                 std::u16string_view component,
                                                                 std::optional<bool> oldValues) {
  CTechData& techData = PreparedTechData();
  ++m_techDataReadCount;
  CBstr codeText(code), componentText(component);
  BSTR rawComponent = componentText.Get();
  CInterfacePtr<_Daten> data;
  if (oldValues.has_value()) {
    VARIANT_BOOL flag = ToVariantBool(*oldValues);
    RaiseIfFailed(techData.ReadDataCollectionII(codeText.Get(), kind, &rawComponent, &flag, data.Receive()));
  } else {
    RaiseIfFailed(techData.ReadDataCollection(codeText.Get(), kind, &rawComponent, data.Receive()));
  }
  return data;
}

bool CAuswahlliste::IsHighSpeedMotor(std::u16string_view code) const {
  CTechData& techData = PreparedTechData();
  CBstr shortType(code.substr(0, 6));
  VARIANT_BOOL highSpeed = VARIANT_FALSE;
  RaiseIfFailed(techData.QXZIsHighSpeed(shortType.Get(), &highSpeed));
  return highSpeed != VARIANT_FALSE;
}

// ---- the setters ----

void CAuswahlliste::SetMotor(std::u16string_view code) {
  if (code == m_motor) return;
  RunLoadingSetter(kSourceMotorData, [&] {
    static const CRoleCodes<4> kNewValuesRoles(
        {"Motor.Linear", "Motor.Further1", "Motor.Further2", "Motor.Further3"});
    const bool newValuesOnly = kNewValuesRoles.HeldBy(code) || IsHighSpeedMotor(code);
    CInterfacePtr<_Daten> data =
        ReadProductData(code, tdAuswahldaten, kNoComponent,
                        newValuesOnly ? std::optional<bool>(false) : std::optional<bool>());
    std::u16string kitMotor = m_kitMotorTyp;
    std::u16string kitElectronics = m_kitElektronikTyp;
    if (code.find(FixedRoleCode<"Kit.Family">()) != std::u16string_view::npos) {
      // The kit's data are those of its motor part; its electronics serve as the controller.
      // Any code that holds the kit family code is a kit motor, so a motor whose code holds it
      // by chance has no items naming the parts: the failure says why the motor does not load.
      auto partType = [&](const char* itemRole) {
        try {
          return DataItemText(*data.Get(), LoadingCode(itemRole));
        } catch (const CBasicError& error) {
          if (error.Number() != kErrorDataItemNotFound) throw;
          RaiseError(kErrorLoadingData, kSourceMotorData,
                     Utf16ToUtf8(code) + ": " + TranslatedText("fehlerbausatzmotorteile") + ": " +
                         error.Description());
        }
      };
      kitElectronics = partType("Kit.ElectronicsItem") + FixedRoleCode<"Kit.ElectronicsMask">();
      kitMotor = partType("Kit.MotorItem") + FixedRoleCode<"Kit.MotorMask">();
      data = ReadProductData(kitMotor, tdAuswahldaten, kNoComponent, std::nullopt);
    }
    m_motorDaten = std::move(data);
    m_kitMotorTyp = std::move(kitMotor);
    m_kitElektronikTyp = std::move(kitElectronics);
    m_motor.assign(code);
  });
}

void CAuswahlliste::SetRegler(std::u16string_view requested) {
  RunLoadingSetter(kSourceControllerData, [&] {
    static const CRoleCodes<2> kMultiAxisRoles({"MultiAxis.1", "MultiAxis.2"});
    static const CRoleCodes<4> kOwnDataRoles({"Controller.Converter", "Controller.SingleAxisInverter",
                                              "Controller.TwoAxisInverter", "Controller.ForeignMark"});
    std::u16string code(requested);
    if (kMultiAxisRoles.HeldBy(code)) {
      // A multi-axis unit stands for the single-axis controller of the axis its code names.
      CTechData& techData = PreparedTechData();
      // Both arguments are the same text, which the call replaces when it finds the axis.
      BSTR unit = CBstr(code).Detach();
      const HRESULT hr = techData.GetAGVZ(&unit, &unit);
      const CBstr axis = CBstr::Adopt(unit);
      RaiseIfFailed(hr);
      code.assign(axis.View());
    }
    if (code == m_regler) return;

    CInterfacePtr<_Daten> data;
    if (!kOwnDataRoles.HeldBy(code)) {
      const bool kitElectronics = code == kNoController || code == FixedRoleCode<"Kit.Family">();
      data = ReadProductData(
          kitElectronics ? std::u16string_view(m_kitElektronikTyp) : std::u16string_view(code), tdAlles,
          m_zusatzkomponente, false);
    } else {
      const bool newValuesOnly =
          CodeHoldsAnyRole(m_motor, {"Motor.Linear", "Motor.Further1", "Motor.Further2", "Motor.Servo1",
                                     "Motor.Servo2", "Motor.Servo3"}) ||
          IsHighSpeedMotor(m_motor);
      data = ReadProductData(code, tdAlles, m_zusatzkomponente,
                             newValuesOnly ? std::optional<bool>(false) : std::optional<bool>());
    }
    // A family of no group keeps the bound of the controller before.
    const double factor = ControllerCurrentFactor(code).value_or(m_faktorIReglerMax);

    m_reglerDaten = std::move(data);
    m_faktorIReglerMax = factor;
    m_regler = std::move(code);
  });
}

void CAuswahlliste::SetZusatzkomponente(std::u16string_view component) {
  if (component == m_zusatzkomponente) return;
  m_zusatzkomponente.assign(component);
  // The supply's data depend on the component: a supply already set is read again.
  if (!m_versorgung.empty()) {
    const std::u16string supply = std::exchange(m_versorgung, std::u16string());
    SetVersorgung(supply);
  }
}

void CAuswahlliste::SetVersorgung(std::u16string_view code) {
  if (code == m_versorgung) return;
  RunLoadingSetter(kSourceSupplyData, [&] {
    if (m_spannung == 0.0)
      RaiseError(kErrorLoadingData, kSourceSupplyData, TranslatedText("fehlerspannungtechdata"));
    if (m_spannungsToleranz < -kLargestSupplyTolerance || m_spannungsToleranz > kLargestSupplyTolerance)
      RaiseError(kErrorLoadingData, kSourceSupplyData, TranslatedText("fehlerspannungstoleranztechdata"));

    // Fast path: a list request loads the same supply again for every candidate, with the
    // component set and reset around it. It assumes what ReadProductData's memory assumes: the
    // request's kept collections stay as they are, so a supply loaded before under equal
    // settings loads as it did. Only a load without an error is kept.
    SProductDataMemory* memory = m_productDataMemory.get();
    const char decimalSeparator = GetDecimalSeparator();
    if (memory != nullptr) {
      for (const SProductDataMemory::SLoadedSupply& kept : memory->loadedSupplies) {
        if (kept.phasenzahl == m_phasenzahl && kept.decimalSeparator == decimalSeparator &&
            SProductDataMemory::SameSetting(kept.spannung, m_spannung) &&
            SProductDataMemory::SameSetting(kept.spannungsToleranz, m_spannungsToleranz) &&
            kept.code == code && kept.component == m_zusatzkomponente && kept.language == m_sprache) {
          m_versorgungDaten = kept.data;
          m_udcAct = kept.udcAct;
          m_udcNenn = kept.udcNenn;
          m_netzbezeichnung = kept.mains;
          m_versorgung.assign(code);
          return;
        }
      }
    }

    double udcAct = 0.0;
    double udcNenn = 0.0;
    std::u16string mains;
    // The five-character converter model of group S1 is tested before its three-character
    // family, which is group S2.
    if (CodeBeginsWithAnyRole(
            code, {"Supply.S1.Family", "Supply.S1.ConverterModel", "Supply.S1.Model1", "Supply.S1.Model2"})) {
      udcAct = udcNenn = kGroupS1DCBusVoltage;
      mains = kRegenerativeMains;
    } else if (CodeBeginsWithAnyRole(code, {"Supply.S2.Family"})) {
      udcAct = udcNenn = kGroupS2DCBusVoltage;
      mains = kRegenerativeMains;
    } else {
      const Funktionen formulas;
      udcAct = formulas.U_DCact(m_spannung, m_spannungsToleranz);
      udcNenn = formulas.U_DCact(m_spannung, 0.0);
      const bool onePhase = code.starts_with(FixedRoleCode<"Supply.SmallConverter">()) && m_phasenzahl == 1;
      mains = (onePhase ? u"1xAC" : u"3xAC") + Utf8ToUtf16(ToText(m_spannung)) + u"V";
    }

    CInterfacePtr<_Daten> data = ReadProductData(code, tdAlles, m_zusatzkomponente, std::nullopt);
    if (code.starts_with(FixedRoleCode<"Supply.Foreign">())) {
      // Foreign supplies name their DC-bus voltage in their data.
      udcAct = udcNenn = DataItemNumber(*data.Get(), u"UDC1");
    }

    if (memory != nullptr && memory->loadedSupplies.size() < SProductDataMemory::kMostKeptSupplies) {
      memory->loadedSupplies.push_back({std::u16string(code), m_zusatzkomponente, m_sprache, m_spannung,
                                        m_spannungsToleranz, m_phasenzahl, decimalSeparator, data, udcAct,
                                        udcNenn, mains});
    }
    m_versorgungDaten = std::move(data);
    m_udcAct = udcAct;
    m_udcNenn = udcNenn;
    m_netzbezeichnung = std::move(mains);
    m_versorgung.assign(code);
  });
}

void CAuswahlliste::SetZusatzBW(std::u16string_view code) {
  if (code == m_zusatzBW) return;
  m_bremswiderstandDaten = ReadProductData(code, tdAuswahldaten, kNoComponent, true);
  m_zusatzBW.assign(code);
}

// ---- the properties ----

HRESULT CAuswahlliste::get_motor(BSTR* result) { return ReadStoredText(kSourceLoading, m_motor, result); }
HRESULT CAuswahlliste::put_motor(BSTR* value) {
  return RunComMethod(kSourceLoading, [&] { SetMotor(TextOfReferenceArgument(value)); });
}
HRESULT CAuswahlliste::get_Regler(BSTR* result) { return ReadStoredText(kSourceLoading, m_regler, result); }
HRESULT CAuswahlliste::put_Regler(BSTR* value) {
  return RunComMethod(kSourceLoading, [&] { SetRegler(TextOfReferenceArgument(value)); });
}
HRESULT CAuswahlliste::get_Zusatzkomponente(BSTR* result) {
  return RunComMethod(kSourceLoading, [&] {
    StoreTextResult(m_zusatzkomponente.empty() ? std::u16string_view(u"N/A") : m_zusatzkomponente, result);
  });
}
HRESULT CAuswahlliste::put_Zusatzkomponente(BSTR* value) {
  return RunComMethod(kSourceLoading, [&] { SetZusatzkomponente(TextOfReferenceArgument(value)); });
}
HRESULT CAuswahlliste::get_Versorgung(BSTR* result) {
  return ReadStoredText(kSourceLoading, m_versorgung, result);
}
HRESULT CAuswahlliste::put_Versorgung(BSTR* value) {
  return RunComMethod(kSourceLoading, [&] { SetVersorgung(TextOfReferenceArgument(value)); });
}
HRESULT CAuswahlliste::get_Zusatz_BW(BSTR* result) {
  return ReadStoredText(kSourceLoading, m_zusatzBW, result);
}
HRESULT CAuswahlliste::put_Zusatz_BW(BSTR* value) {
  return RunComMethod(kSourceLoading, [&] { SetZusatzBW(TextOfReferenceArgument(value)); });
}
