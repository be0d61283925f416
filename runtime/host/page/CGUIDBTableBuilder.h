// CGUIDBTableBuilder.h - "SDBTABLE": the records of a query or stored statement as GUI rows.
//
// With PROG_CONTEXT "ST" the SQL text comes from the value store, which submitted values can
// write; it runs only when it is one read-only statement (CDBServer::SelectReadOnly). Otherwise
// PROG_VAR names a stored statement run with the dialog variables. With column descriptions the
// rows show the described fields; without, every field of the records in field order.
#pragma once

#include "host/page/CGUITableBuilder.h"

class CGUIDBTableBuilder : public CGUITableBuilder {
public:
  // The records, then the described or plain table; the whole output escaped for a script
  // string and repaired to valid UTF-8. False when the records cannot be read (no "ST" text, a
  // refused statement, no records).
  [[nodiscard]] bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                CLunexString& output) override;
  // The same with the columns a caller already read (an empty list: the plain table); null
  // reads the row's descriptions after the records.
  [[nodiscard]] bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                const std::vector<CTableColumn>* columns, CLunexString& output);

private:
  void BuildPlainTable(const CLunexString& tableId, const CLunexString& userDataField, CDBRecSet& records,
                       CLunexString& output) const;
  void BuildDescribedRows(const CLunexString& tableId, const CLunexString& userDataField,
                          const std::vector<CTableColumn>& columns, CDBRecSet& records,
                          CLunexString& output) const;
};
