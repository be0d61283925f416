// CAdresse.h - an address record kept in the application profile and in archives.
//
// Eight texts in a fixed order: "Name", "Ansprechpartner", "Strasse", "PLZOrt", "Land",
// "Telefon", "Telefax", "EMail". In the profile each is a key of the given section under that
// name; in an archive they follow one another as the framework's strings. A section counts as
// present only when it has a "Name" entry.
#pragma once

#include "platform/framework/CArchive.h"
#include "platform/framework/CString.h"

class CAdresse : public CObject {
public:
  static const CRuntimeClass kRuntimeClass;

  // Eight empty texts.
  CAdresse() = default;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Sets all eight texts to empty.
  virtual void Clear();
  // Copies the eight texts of the other address.
  virtual void Assign(const CAdresse& other);
  // Reads the section of the application profile. False, with every field unchanged, when the
  // section has no "Name" entry (or no profile exists); otherwise each field is read under its
  // name, a missing key keeping the current value, and the result is true.
  [[nodiscard]] virtual bool ReadFromProfile(const CString& section);
  // Writes the eight fields under their names. False when a write fails (no application
  // profile, or a value that cannot be stored as one line); the keys before it are written.
  [[nodiscard]] virtual bool WriteToProfile(const CString& section) const;
  // Sets the fields in the order above.
  virtual void Set(const CString& name, const CString& ansprechpartner, const CString& strasse,
                   const CString& plzOrt, const CString& land, const CString& telefon, const CString& telefax,
                   const CString& eMail);

  // The eight texts in order, each in the framework's string form. A broken archive leaves the
  // archive's error set, the fields before the break loaded and the
  // others unchanged.
  void Serialize(CArchive& archive) override;

  CString m_name;
  CString m_ansprechpartner;
  CString m_strasse;
  CString m_plzOrt;
  CString m_land;
  CString m_telefon;
  CString m_telefax;
  CString m_eMail;
};
