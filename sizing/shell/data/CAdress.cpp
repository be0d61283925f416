// CAdress.cpp - the address's INI and store mappings.
#include "shell/data/CAdress.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CIniFile.h"
#include "foundation/text/StoreKeys.h"

namespace {

// Per field, in the order of CAdress::Fields.
constexpr const char* kAdressIniKeys[] = {"Name",    "Contact", "Street", "City",  "ZipCode",
                                          "Country", "Phone",   "Fax",    "EMail", "Company"};
constexpr const char* kAdressStoreKeys[] = {"NAME",    "CONTACT", "STREET", "CITY",  "ZIP",
                                            "COUNTRY", "TEL",     "FAX",    "EMAIL", "COMPANY"};
// The order in which the store keys are written and read: field indexes of CAdress::Fields.
constexpr int kAdressStoreOrder[] = {3, 1, 9, 5, 8, 7, 0, 6, 2, 4};

CLunexString AdressStoreKey(const CLunexString& path, int field) {
  return DotJoin(path, CLunexString(kAdressStoreKeys[field]));
}

}  // namespace

std::array<CLunexString*, 10> CAdress::Fields() {
  return {&m_name,    &m_contact, &m_street, &m_city,  &m_zipCode,
          &m_country, &m_phone,   &m_fax,    &m_eMail, &m_company};
}

std::array<const CLunexString*, 10> CAdress::Fields() const {
  return {&m_name,    &m_contact, &m_street, &m_city,  &m_zipCode,
          &m_country, &m_phone,   &m_fax,    &m_eMail, &m_company};
}

void CAdress::LoadFromIni(CIniFile& ini, const CLunexString& section) {
  ini.SetSection(section);
  const auto fields = Fields();
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = ini.GetString(kAdressIniKeys[i], *fields[i]);
}

bool CAdress::SaveToIni(CIniFile& ini, const CLunexString& section) const {
  ini.SetSection(section);
  const auto fields = Fields();
  bool written = true;
  for (size_t i = 0; i < fields.size(); ++i)
    written = ini.WriteString(kAdressIniKeys[i], *fields[i]) && written;
  return written;
}

bool CAdress::LoadFromStore(const CLunexString& path) {
  const auto fields = Fields();
  for (const int field : kAdressStoreOrder) {
    // An absent key reads as the empty text.
    *fields[static_cast<size_t>(field)] = CQNSStore::GetStringOr(AdressStoreKey(path, field), "");
  }
  return true;
}

bool CAdress::SaveToStore(const CLunexString& path) const {
  ForEachStoreValue(path, [](const CLunexString& key, const CLunexString& text) {
    // A key the store refuses reads back as empty, as an absent one does.
    (void)CQNSStore::SetString(key, text);
  });
  return true;
}

void CAdress::ForEachStoreValue(
    const CLunexString& path,
    const std::function<void(const CLunexString& key, const CLunexString& text)>& write) const {
  const auto fields = Fields();
  for (const int field : kAdressStoreOrder)
    write(AdressStoreKey(path, field), *fields[static_cast<size_t>(field)]);
}
