// CQNZTable.h - a catalogue object that shows the rows of a database query by column name.
//
// A Z-table is a container whose entries describe the query and its columns, bound to the record
// set of its last query:
//  - "SQLID" names a stored statement; when it is empty, the text of "SQL" is the statement;
//  - the child container "__PARAM__" narrows the result: every entry but "ID" whose value is given
//    and not empty adds the condition column = value (numbers as numbers, other values as quoted
//    SQL texts with every quote doubled; names that are not plain column names add nothing), and
//    the statement becomes a selection from itself as a sub-query;
//  - an entry named like a result column is that column's template: a plain value is re-parsed
//    from the field text, an object receives the field text under "RAW" and answers the sub-key.
// Reads by column name run the query first unless it is current; names that are not result
// columns are the container's own. Nothing is reported: an empty result reads as false or as the
// empty text.
//
// State: the query runs on the first read that needs rows, on "UPDATE", and on the next read after
// SetCurrent(false) or after IsCurrent(true) found the statement changed. The record set belongs
// to the Z-table; copies take the container part and run their own query.
#pragma once

#include <map>

#include "catalogue/objects/CQNContainer.h"
#include "foundation/data/IRecSet.h"

class CQNZTable : public CQNContainer, public CDBRecSet {
public:
  CQNZTable() = default;
  // The container part, the input variables and the parameter formats; no rows, not current.
  CQNZTable(const CQNZTable& other);
  // Takes over the values of the container.
  explicit CQNZTable(const CQNContainer& container);
  CQNZTable& operator=(const CQNZTable&) = delete;

  IQNObject* Clone() const override;
  int GetTypeId() const override { return kObjTypeZTable; }
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // "CLEAR" empties the record set (true); "UPDATE" runs the query; anything else false.
  [[nodiscard]] bool Execute(const CLunexString& command, IQNContext* argument) override;

  // Unless force is set and the query is current, builds the statement, remembers it, marks the
  // table current and runs a non-empty statement on the application database server's standard
  // connection. True when rows came back, or for an empty statement.
  [[nodiscard]] virtual bool Query(IQNContext* context, bool force);
  // Without check the current flag; with check the statement is built anew and the flag becomes
  // whether it equals the last one and a result is held.
  virtual bool IsCurrent(bool check);
  virtual void SetCurrent(bool current) { m_current = current; }
  // The statement (see the header comment) into out; returns out.
  virtual CLunexString& BuildQuery(CLunexString& out, IQNContext* context);
  // The column's object template receives the field text under "RAW" and out is its text for the
  // key; without an object template out is the field text. Returns out.
  virtual CLunexString& FormatColumnValue(CLunexString& out, const CLunexString& column,
                                          const CLunexString& key, const CLunexString& fieldText,
                                          IQNContext* context);

  // The stored statement's variables when no evaluation context supplies them, as
  // "NAME=value" pairs separated by ";".
  const CLunexString& GetInputVariables() const { return m_inputVariables; }
  void SetInputVariables(const CLunexString& variables) { m_inputVariables = variables; }
  const CLunexString& GetLastStatement() const { return m_lastStatement; }

  // The child "__PARAM__" when it is a container, else null.
  CQNContainer* GetParameterContainer();
  // Adds the parameter as an empty value (not given) of the column's current type, STRING when
  // the column does not answer; a display key becomes the parameter's format. True at once when
  // the parameter exists.
  [[nodiscard]] bool AddParameter(const CLunexString& name, const CLunexString& displayKey);
  // Makes the named entry (every entry but "ID" for an empty name) an empty value that is not
  // given. False for a name that is not there; true when there is no "__PARAM__".
  [[nodiscard]] bool ClearParameter(const CLunexString& name);
  // For every parameter but "ID": its column's distinct field texts over all rows, ascending, as
  // "value=display" items joined by "|" (the display through the parameter's format key, else
  // the value). The cursor returns where it was. False without "__PARAM__".
  [[nodiscard]] bool GetParameterValueLists(std::map<CLunexString, CLunexString>& lists);
  // A clone of the data server's container named by this table's id, filled from the same-named
  // fields of the current row; null without such a container. The caller owns it.
  CQNContainer* CreateRowObject();

private:
  // True when the name's first part is a field of the record set.
  bool IsResultColumn(const CLunexString& column);
  // SetValue and SetValueText share this: value is set from text when asText.
  [[nodiscard]] bool SetColumn(const CLunexString& column, const CLunexString& subKey, const CVariant& value,
                               const CLunexString& text, bool asText, IQNContext* context);

  CLunexString m_inputVariables;
  bool m_current = false;
  CLunexString m_lastStatement;
  std::map<CLunexString, CLunexString> m_parameterFormats;
};
