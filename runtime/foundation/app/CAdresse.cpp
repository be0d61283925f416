// CAdresse.cpp - an address record kept in the application profile and in archives.
#include "foundation/app/CAdresse.h"

#include "foundation/files/CIniFile.h"

namespace {

// Keeps an address's eight texts in step with their storage through a table that pairs each key
// with a pointer to the member holding the text. Clearing, copying, profile access and archiving
// all walk this table, so an entry added there reaches each of them, while Set assigns the members
// by name. The table's order is also the archive's layout, which stores no keys: moving an entry
// would load old archives into the wrong fields.
struct CAdresseField {
  const char* key;
  CString CAdresse::*member;
};

// The fields in their profile and archive order.
constexpr CAdresseField kAdresseFields[] = {
    {"Name", &CAdresse::m_name},       {"Ansprechpartner", &CAdresse::m_ansprechpartner},
    {"Strasse", &CAdresse::m_strasse}, {"PLZOrt", &CAdresse::m_plzOrt},
    {"Land", &CAdresse::m_land},       {"Telefon", &CAdresse::m_telefon},
    {"Telefax", &CAdresse::m_telefax}, {"EMail", &CAdresse::m_eMail},
};

// The default that tells a missing "Name" entry from an empty one.
constexpr const char* kAbsentSectionMarker = "TRALALA";

}  // namespace

const CRuntimeClass CAdresse::kRuntimeClass = {"CAdresse", 1,
                                               [] { return std::unique_ptr<CObject>(new CAdresse); }};

void CAdresse::Clear() {
  for (const CAdresseField& field : kAdresseFields) (this->*field.member).Empty();
}

void CAdresse::Assign(const CAdresse& other) {
  for (const CAdresseField& field : kAdresseFields) this->*field.member = other.*field.member;
}

bool CAdresse::ReadFromProfile(const CString& section) {
  // An empty file name is the application's own profile.
  CIniFile profile("", section.Str());
  // Asked before the loop touches a field, so an absent section leaves the record as it was.
  if (profile.GetString("Name", kAbsentSectionMarker) == kAbsentSectionMarker) return false;
  for (const CAdresseField& field : kAdresseFields) {
    CString& value = this->*field.member;
    value = CString(profile.GetString(field.key, value.Str()));
  }
  return true;
}

bool CAdresse::WriteToProfile(const CString& section) const {
  CIniFile profile("", section.Str());
  for (const CAdresseField& field : kAdresseFields) {
    // Stops at the first failure without undoing anything: if "Land" fails, the four keys before
    // it already hold the new values.
    if (!profile.WriteString(field.key, (this->*field.member).Str())) return false;
  }
  return true;
}

void CAdresse::Set(const CString& name, const CString& ansprechpartner, const CString& strasse,
                   const CString& plzOrt, const CString& land, const CString& telefon, const CString& telefax,
                   const CString& eMail) {
  m_name = name;
  m_ansprechpartner = ansprechpartner;
  m_strasse = strasse;
  m_plzOrt = plzOrt;
  m_land = land;
  m_telefon = telefon;
  m_telefax = telefax;
  m_eMail = eMail;
}

void CAdresse::Serialize(CArchive& archive) {
  for (const CAdresseField& field : kAdresseFields) {
    CString& value = this->*field.member;
    if (archive.IsStoring()) {
      archive.WriteString(value.Str());
      continue;
    }
    // Read into a local first, so a failed read cannot disturb the field it was meant for.
    CString loaded;
    if (!archive.ReadString(loaded)) return;
    value = loaded;
  }
}
