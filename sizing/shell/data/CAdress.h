// CAdress.h - an address of the sizing application: ten texts, with a store and an INI form.
//
// The user's own address and the sales contact's are program settings, copied into projects and
// printed on reports. INI keys and store keys per field:
//   Name "Name" NAME, Contact "Contact" CONTACT, Street "Street" STREET, City "City" CITY,
//   ZipCode "ZipCode" ZIP, Country "Country" COUNTRY, Phone "Phone" TEL, Fax "Fax" FAX,
//   EMail "EMail" EMAIL, Company "Company" COMPANY.
#pragma once

#include <array>
#include <functional>

#include "foundation/text/CLunexString.h"

class CIniFile;

class CAdress {
public:
  CAdress() = default;
  CAdress(const CAdress&) = default;
  CAdress& operator=(const CAdress&) = default;
  virtual ~CAdress() = default;

  CLunexString GetName() const { return m_name; }
  CLunexString GetContact() const { return m_contact; }
  CLunexString GetStreet() const { return m_street; }
  CLunexString GetCity() const { return m_city; }
  CLunexString GetZipCode() const { return m_zipCode; }
  CLunexString GetCountry() const { return m_country; }
  CLunexString GetPhone() const { return m_phone; }
  CLunexString GetFax() const { return m_fax; }
  CLunexString GetEMail() const { return m_eMail; }
  CLunexString GetCompany() const { return m_company; }

  void SetName(const CLunexString& text) { m_name = text; }
  void SetContact(const CLunexString& text) { m_contact = text; }
  void SetStreet(const CLunexString& text) { m_street = text; }
  void SetCity(const CLunexString& text) { m_city = text; }
  void SetZipCode(const CLunexString& text) { m_zipCode = text; }
  void SetCountry(const CLunexString& text) { m_country = text; }
  void SetPhone(const CLunexString& text) { m_phone = text; }
  void SetFax(const CLunexString& text) { m_fax = text; }
  void SetEMail(const CLunexString& text) { m_eMail = text; }
  void SetCompany(const CLunexString& text) { m_company = text; }

  // The section of the file becomes the given one (and stays so); each field takes its key, or
  // keeps its text when the key is missing.
  void LoadFromIni(CIniFile& ini, const CLunexString& section);
  // The section becomes the given one; the ten keys are written. False when a write failed.
  [[nodiscard]] bool SaveToIni(CIniFile& ini, const CLunexString& section) const;
  // Each field becomes the text at path.<store key>, "" when absent. True.
  bool LoadFromStore(const CLunexString& path);
  // The ten fields as texts at path.<store key>. True.
  bool SaveToStore(const CLunexString& path) const;
  // The keys and texts SaveToStore writes, in its order, each handed to write.
  void ForEachStoreValue(
      const CLunexString& path,
      const std::function<void(const CLunexString& key, const CLunexString& text)>& write) const;

  bool operator==(const CAdress&) const = default;

private:
  // The ten fields in the order of the table above.
  std::array<CLunexString*, 10> Fields();
  std::array<const CLunexString*, 10> Fields() const;

  CLunexString m_name;
  CLunexString m_contact;
  CLunexString m_street;
  CLunexString m_city;
  CLunexString m_zipCode;
  CLunexString m_country;
  CLunexString m_phone;
  CLunexString m_fax;
  CLunexString m_eMail;
  CLunexString m_company;
};
