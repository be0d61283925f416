// CSCritProfileServer.h - search criteria of product search forms, and the server that loads profiles.
//
// A search profile is a named list of criteria defined in QNTR_SEARCHPROFILES: which attribute is
// searched, with which control, whether it is mandatory, must match exactly or submits the form on
// change, which range of values it offers and how values far from the request are scored. The
// criteria-profile server loads each profile once, on its first request, and keeps it (also when
// it has no rows, so it is never queried again) until the server goes.
//
// Profile names and control-description ids enter their queries only as SQL string literals.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "catalogue/objects/CTree.h"
#include "foundation/text/CLunexString.h"

class CDataServer;
class CQNRange;
class CVariant;
class IQNObject;

// One control-description row: column name -> text.
using CSCritControlRow = std::map<CLunexString, CLunexString>;
using CSCritControlRows = std::vector<CSCritControlRow>;

// Orders control-description rows by the number in one column, read with '.' as decimal point.
struct SSCritSubmitOrder {
  CLunexString m_column = "STOREVALUE";
  bool operator()(const CSCritControlRow* first, const CSCritControlRow* second) const;
  // The row's number in the column; 0 when it has none.
  double ValueOf(const CSCritControlRow& row) const;
};

class CQNStdSearchCrit {
public:
  // The bits of the flag byte.
  static constexpr uint8_t kFlagMandatory = 0x01;
  static constexpr uint8_t kFlagExactMatch = 0x02;
  static constexpr uint8_t kFlagSubmitOnChange = 0x04;
  static constexpr uint8_t kFlagNumeric = 0x08;

  CQNStdSearchCrit() = default;
  // Every field but the submit order, which starts empty; the control rows are shared.
  CQNStdSearchCrit(const CQNStdSearchCrit& other);
  CQNStdSearchCrit& operator=(const CQNStdSearchCrit& other);
  virtual ~CQNStdSearchCrit() = default;

  // The range becomes the object when it is a range, else none. True.
  [[nodiscard]] bool SetRange(IQNObject* object);
  // The rows whose "FUNCTION" is the name, in row order; answers their number.
  int SelectRows(std::vector<CSCritControlRow*>& result, const CLunexString& functionName);
  // The rows whose "STOREVALUE" is a number above 0, ascending; false without rows.
  [[nodiscard]] bool BuildSubmitOrder();

  // The rows are shared by every copy of the criterion; null until attached.
  void AttachControlRows(std::shared_ptr<CSCritControlRows> rows) { m_controlRows = std::move(rows); }
  CSCritControlRows* GetControlRows() const { return m_controlRows.get(); }
  const std::vector<CSCritControlRow*>& GetSubmitOrder() const { return m_submitOrder; }

  bool TestFlag(uint8_t flag) const { return (m_flags & flag) != 0; }
  void SetFlag(uint8_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

  uint8_t m_flags = 0;
  CLunexString m_attribute;
  CLunexString m_controlDescriptionId;
  CLunexString m_controlKind;
  // Not owned (the data description server keeps ranges); null without one.
  CQNRange* m_range = nullptr;
  CLunexString m_sqlRange;
  CLunexString m_metric;
  double m_maxDistance = 0.0;
  CLunexString m_defaultValue;
  double m_sort = 0.0;

private:
  std::shared_ptr<CSCritControlRows> m_controlRows;
  std::vector<CSCritControlRow*> m_submitOrder;
};

using CSCritProfile = std::vector<CQNStdSearchCrit>;

class CSCritProfileServer {
public:
  // The data server is not owned; every query runs through it on the standard connection.
  explicit CSCritProfileServer(CDataServer* dataServer);
  CSCritProfileServer(const CSCritProfileServer&) = delete;
  CSCritProfileServer& operator=(const CSCritProfileServer&) = delete;
  virtual ~CSCritProfileServer() = default;

  // The loaded profile, or null.
  CSCritProfile* FindProfile(const CLunexString& name);
  // The profile, loaded on its first request (an empty one when it has no rows).
  CSCritProfile* GetProfile(const CLunexString& name);
  // The value at the path in the container of the profile's first class; false when the profile
  // has no class or no container exists.
  [[nodiscard]] bool GetClassValue(const CLunexString& profileName, const CLunexString& valuePath,
                                   CVariant& result);
  // Appends the profile's criteria in QNCR_SORT order; false without rows.
  [[nodiscard]] bool LoadCriteria(const CLunexString& profileName, CSCritProfile& profile);
  // Fills the criterion's rows from CTRLDESCRIPTIONS in SORT order and builds its submit order.
  // True without a query for an empty id; false without rows or without attached rows.
  [[nodiscard]] bool LoadControlDescriptions(CQNStdSearchCrit& criterion);

private:
  CDataServer* m_dataServer;
  CPtrMap<CLunexString, CSCritProfile> m_profiles;
};
