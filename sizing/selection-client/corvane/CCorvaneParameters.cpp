// CCorvaneParameters.cpp - the selection parameter block and its store layout.
#include "selection-client/corvane/CCorvaneParameters.h"

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// The block's version in the store; "T100K" stood for the over-temperature class before 2.0.
constexpr double kParametersVersion = 2.0;

// The store writes fail only for a path through a leaf, which Save's callers never pass; the
// block is then simply not saved there, as a missing key would be.
class CParameterWriter {
public:
  explicit CParameterWriter(const CLunexString& path) : m_path(path) {}
  // The store refuses a write only for a path through a leaf; the parameters are then not saved there.
  void Int(const char* key, int32_t value) const { (void)CQNSStore::SetInt(Key(key), value); }
  void Double(const char* key, double value) const { (void)CQNSStore::SetDouble(Key(key), value); }
  void Text(const char* key, const CLunexString& text) const { (void)CQNSStore::SetString(Key(key), text); }
  void Flag(const char* key, bool flag) const { Text(key, StoreFlagText(flag)); }

private:
  CLunexString Key(const char* key) const { return JoinStoreKey(m_path, key); }
  const CLunexString& m_path;
};

// Absent keys read as 0, "" and false (the getters' neutral values).
class CParameterReader {
public:
  explicit CParameterReader(const CLunexString& path) : m_path(path) {}
  int32_t Int(const char* key) const {
    // A value the record lacks reads as 0.
    return CQNSStore::GetIntOr(Key(key), 0);
  }
  double Double(const char* key) const {
    double value = 0.0;
    // A value the record lacks reads as 0.
    (void)CQNSStore::GetDouble(Key(key), value);
    return value;
  }
  CLunexString Text(const char* key) const { return GetStoreText(Key(key)); }
  bool Flag(const char* key) const { return ReadStoreFlag(Key(key)); }
  bool Exists(const char* key) const { return CQNSStore::Exists(Key(key)); }

private:
  CLunexString Key(const char* key) const { return JoinStoreKey(m_path, key); }
  const CLunexString& m_path;
};

}  // namespace

void CCorvaneParameters::SetOverTemperature(int32_t overTemperatureClass) {
  if (overTemperatureClass >= 0 && overTemperatureClass <= 2) overTemperature = overTemperatureClass;
}

bool CCorvaneParameters::Save(const CLunexString& path) const {
  const CParameterWriter out(path);
  out.Double("__VERSION__", kParametersVersion);
  out.Int("PWMFrequenz", pwmFrequency);
  out.Double("fUmgeb", ambientFactor);
  out.Int("Betriebsdrehzahl", operatingSpeed);
  out.Double("Spannung", voltage);
  out.Double("SpannungsToleranz", voltageTolerance);
  out.Text("Zusatzkomponente", m_additionalComponent);
  out.Flag("MitZusatz", withAdditionalComponent);
  out.Int("CoolingType", cooling);
  out.Text("Beschleunigungszeit", m_accelerationTime);
  out.Flag("RVJAnordnung", linearArrangement);
  out.Flag("Kapselung", encapsulation);
  out.Int("Uebertemperatur", overTemperature);
  out.Text("QRT_Auswahl", m_brakingUnit);
  out.Int("Zeilennummer", rowNumber);
  out.Text("Sprache", m_language);
  out.Text("Motor", m_motor);
  out.Text("Regelgeraet", m_controller);
  out.Text("Spannungsversorgung", m_supply);
  out.Text("Motortyp", m_motorType);
  out.Text("Motorgroesse", m_motorSize);
  out.Text("Reglertyp", m_controllerType);
  out.Text("Versorgungstyp", m_supplyType);
  out.Int("Listenart", listKind);
  out.Flag("DirekteAntriebsauswahl", directSelection);
  out.Text("Motormontage", m_mounting);
  return true;
}

bool CCorvaneParameters::Load(const CLunexString& path) {
  const CParameterReader in(path);
  const double version = in.Exists("__VERSION__") ? in.Double("__VERSION__") : 1.0;
  pwmFrequency = in.Int("PWMFrequenz");
  ambientFactor = in.Double("fUmgeb");
  operatingSpeed = in.Int("Betriebsdrehzahl");
  voltage = in.Double("Spannung");
  voltageTolerance = in.Double("SpannungsToleranz");
  m_additionalComponent = in.Text("Zusatzkomponente");
  withAdditionalComponent = in.Flag("MitZusatz");
  cooling = in.Int("CoolingType");
  // Compared unsigned, so a negative stored cooling falls back as well.
  if (static_cast<uint32_t>(cooling) > static_cast<uint32_t>(kCoolingLiquid)) cooling = kCoolingNone;
  m_accelerationTime = in.Text("Beschleunigungszeit");
  linearArrangement = in.Flag("RVJAnordnung");
  encapsulation = in.Flag("Kapselung");
  // Project files store classes outside 0-2 that they rely on, so the stored class is taken as it
  // is; only the setter refuses such classes.
  if (version < kParametersVersion) {
    overTemperature = in.Flag("T100K") ? 2 : 0;
  } else {
    overTemperature = in.Int("Uebertemperatur");
  }
  m_brakingUnit = in.Text("QRT_Auswahl");
  rowNumber = in.Int("Zeilennummer");
  m_language = in.Text("Sprache");
  m_motor = in.Text("Motor");
  m_controller = in.Text("Regelgeraet");
  m_supply = in.Text("Spannungsversorgung");
  m_motorType = in.Text("Motortyp");
  m_motorSize = in.Text("Motorgroesse");
  m_controllerType = in.Text("Reglertyp");
  m_supplyType = in.Text("Versorgungstyp");
  listKind = in.Int("Listenart");
  directSelection = in.Flag("DirekteAntriebsauswahl");
  m_mounting = in.Text("Motormontage");
  if (m_mounting != "A" && m_mounting != "B" && m_mounting != "C" && m_mounting != "D") m_mounting = "A";
  return true;
}
