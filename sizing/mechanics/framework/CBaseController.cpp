// CBaseController.cpp - named values, typed access and the store round trip of page controllers.
#include "mechanics/framework/CBaseController.h"

#include "catalogue/objects/CVariant.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/NamedValues.h"

// Keeps a controller's inputs in one container of named values and sends the typed access through
// two helpers: FindValue looks an entry up and StoreValue replaces one. The getters convert the
// held entry at the moment of the call, so a value stored as one type can be read as another.
// ReadData and WriteData move the whole container between the controller and the store, under DATA
// below the given node.
CBaseController::CBaseController(const CBaseController& other) : CObject(other) { m_values = other.m_values; }

CBaseController::~CBaseController() { m_values.Clear(); }

const CVariant* CBaseController::FindValue(const CLunexString& name) const {
  return FindNamedValue(m_values, name);
}

// The three typed setters end here, so the type of an entry follows the last setter used: SetInt
// after SetString leaves an integer.
void CBaseController::StoreValue(const CLunexString& name, const CVariant& value) {
  ReplaceNamedValue(m_values, name, value);
}

bool CBaseController::QueryValue(CLunexString name, CVariant& /*value*/) const {
  return FindValue(name) != nullptr;
}

bool CBaseController::GetDouble(const CLunexString& name, double& value) const {
  const CVariant* held = FindValue(name);
  if (held == nullptr) return false;
  value = held->ToDouble();
  return true;
}

bool CBaseController::GetInt(const CLunexString& name, int& value) const {
  const CVariant* held = FindValue(name);
  if (held == nullptr) return false;
  value = held->ToInt();
  return true;
}

bool CBaseController::GetString(const CLunexString& name, CLunexString& value) const {
  const CVariant* held = FindValue(name);
  if (held == nullptr) return false;
  value = held->ToString(-1);
  return true;
}

// A held empty text and a missing name give the same answer; GetString or HasValue tells them
// apart.
CLunexString CBaseController::GetText(const CLunexString& name) const {
  const CVariant* held = FindValue(name);
  return held != nullptr ? held->ToString(-1) : CLunexString();
}

void CBaseController::SetDouble(const CLunexString& name, double value) { StoreValue(name, CVariant(value)); }

void CBaseController::SetInt(const CLunexString& name, int value) { StoreValue(name, CVariant(value)); }

void CBaseController::SetString(const CLunexString& name, const CLunexString& value) {
  StoreValue(name, CVariant(value));
}

bool CBaseController::HasValue(const CLunexString& name) const { return FindValue(name) != nullptr; }

bool CBaseController::WriteShortDescription(std::ostream& /*stream*/, const CLunexString& /*indent*/) {
  return true;
}

CLunexString CBaseController::GetClassName() const {
  const CRuntimeClass* runtimeClass = GetRuntimeClass();
  // Both pointers are tested before a text is built from the name.
  return runtimeClass != nullptr && runtimeClass->name != nullptr ? CLunexString(runtimeClass->name)
                                                                  : CLunexString();
}

bool CBaseController::ReadData(const CLunexString& node) {
  // CopyStoreContainer clears m_values only after it has found a container, and then replaces the
  // values as a whole: names absent from the stored container are gone, not merged.
  return CopyStoreContainer(JoinStoreKey(node, "DATA"), &m_values);
}

bool CBaseController::WriteData(const CLunexString& node) {
  return SetStoreObject(JoinStoreKey(node, "DATA"), &m_values);
}
