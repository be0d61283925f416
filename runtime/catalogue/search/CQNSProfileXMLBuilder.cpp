// CQNSProfileXMLBuilder.cpp - form rows, control values, submitted values and search SQL.
#include "catalogue/search/CQNSProfileXMLBuilder.h"

#include <cstdio>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/GuiText.h"

namespace {

using CSProfileOperatorMap = std::map<CLunexString, CLunexString>;

// The table lives inside the function, so it is created on first use and then shared by every
// builder in the process. LoadSharedMaps fills it, and callers get a reference to the shared map,
// not a copy.
CSProfileOperatorMap& SProfileLogicalOperators() {
  static CSProfileOperatorMap operators;
  return operators;
}

CSProfileOperatorMap& SProfileRelationalOperators() {
  static CSProfileOperatorMap operators;
  return operators;
}

// The column order matters: conditions look operators up by ID, such as LOG_AND or LOG_LIKE, and
// paste the SQL_REPR found there into the statement.
constexpr const char* kSProfileLogicalQuery = "SELECT ID,SQL_REPR FROM OPERATOREN WHERE TYPE='LOG'";
constexpr const char* kSProfileRelationalQuery = "SELECT ID,SQL_REPR FROM OPERATOREN WHERE TYPE='REL'";
constexpr const char* kSProfileDefaultParent = "PRODUCT.ID";
constexpr const char* kSProfileDefaultTreeRelation = "IDD_STDSEARCH.SP1.HRELATION";
constexpr const char* kSProfileSubmitText = " onchanged=\"qnSubmit(this)\"";
constexpr const char* kSProfileEmptyEntry = "EMPTY=";
// The stand-in for '*' of a LIKE value until the node query is finished: a '%' inside the text
// would read as a format conversion to anyone who formats the condition further.
constexpr const char* kSProfileWildcardMark = "####";
// A relation of the parent node covers every distance a catalogue hierarchy can have.
constexpr const char* kSProfileMinDistance = "0";
constexpr const char* kSProfileMaxDistance = "10000";

// The cell handlers by CTRLTYPE.
struct CSProfileCellEntry {
  const char* m_controlType;
  // Cast to ECellKind in BuildForm, so these numbers and the enumerators must be changed together.
  int m_kind;
};
constexpr CSProfileCellEntry kSProfileCellTable[] = {
    {"TEXT", 0},          {"COMBOBOX", 1},      {"EDIT", 2},     {"ENHANCEDCOMBOBOX", 3},
    {"RELOPCOMBOBOX", 4}, {"LOGOPCOMBOBOX", 5}, {"CHECKBOX", 6}, {"TD_EMPTY", 7},
};

// The parts joined with '.', empty parts left out.
CLunexString JoinSProfilePath(std::initializer_list<CLunexString> parts) {
  // Skipping empty parts lets callers pass an optional base, suffix or leaf without testing it
  // first: the parts "A", "" and "B" give "A.B", with no doubled dot. If all parts are empty the
  // result is empty.
  CLunexString result;
  for (const CLunexString& part : parts) {
    if (part.empty()) continue;
    if (!result.empty()) result += '.';
    result += part;
  }
  return result;
}

// Reads with find because operator[] would need a mutable row and insert the key. A missing key
// and a key with empty text both come back empty; SProfileRowHas tells the two apart.
CLunexString SProfileRowText(const CSCritControlRow& row, const char* key) {
  const auto found = row.find(key);
  return found != row.end() ? found->second : CLunexString();
}

bool SProfileRowHas(const CSCritControlRow& row, const char* key) { return row.find(key) != row.end(); }

// Replaces every "%s" of the pattern, in order, by the next argument, in one pass: nothing
// inserted is scanned again. False when the pattern does not hold exactly as many "%s" as there
// are arguments, or holds any other '%' conversion.
bool FillSProfilePattern(const CLunexString& pattern, const std::vector<CLunexString>& arguments,
                         CLunexString& output) {
  // The text is built in a local, so the caller's output stays untouched on failure. The pattern
  // "%s>=%s" with the arguments "W" and "5" gives "W>=5"; with three arguments, or with "%%" in
  // the pattern, the answer is false.
  CLunexString result;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      result += pattern[i];
      continue;
    }
    if (i + 1 >= pattern.size() || pattern[i + 1] != 's' || next >= arguments.size()) return false;
    result += arguments[next++];
    ++i;
  }
  if (next != arguments.size()) return false;
  output = result;
  return true;
}

// Builds a new string, so inserted text is not searched again. "a*b*" with "*" to "%" gives
// "a%b%". The searched text must not be empty: find would then match at the same position over and
// over and the loop would not end.
void ReplaceAllSProfile(CLunexString& text, const CLunexString& from, const CLunexString& to) {
  CLunexString result;
  size_t start = 0;
  for (size_t found = text.find(from); found != CLunexString::npos; found = text.find(from, start)) {
    result.append(text, start, found - start);
    result += to;
    start = found + from.size();
  }
  result.append(text, start, CLunexString::npos);
  text = result;
}

// Every "=" of a combobox entry text becomes a character reference, so that "=" keeps
// separating key and text.
void EscapeSProfileEqualSign(CLunexString& text) { ReplaceAllSProfile(text, "=", "&amp;equal;"); }

CLunexString EscapedSProfileText(const CLunexString& text) {
  CLunexString escaped = text;
  EscapeGuiText(kGuiTextEscapeXml, escaped);
  return escaped;
}

// A submitted text into a plain node. A number node keeps its kind for a number; any other text
// (the EMPTY entry, a cleared field) replaces it as text, since a number node would keep its old
// number and the cleared criterion would still search.
void StoreSProfileText(const CLunexString& path, const CLunexString& text) {
  const int kind = CQNSStore::GetKind(path);
  if ((kind == kNodeInt || kind == kNodeDouble) && !CSQLBuilder::IsNumberText(text)) {
    // A value that cannot stay numeric is replaced: the entry goes and the text is stored. A write the store
    // refuses leaves the entry unset, which later reads take as empty.
    (void)CQNSStore::Remove(path);
    (void)CQNSStore::SetString(path, text);
    return;
  }
  // A write the store refuses leaves the entry unset, which later reads take as empty.
  (void)CQNSStore::SetValueText(path, text);
}

void LogSProfile(const CLunexString& message) {
  QNLogTrace::GetInstance().GetStream() << "[SPROFILE: " << message << "]\n";
}

}  // namespace

// What the conditions read of a criterion's submitted state.
struct CQNSProfileXMLBuilder::CValueParts {
  // Pointers into the criterion's own control rows, not owned here. The first row holds the value
  // or the lower bound; a second one, where present, holds the upper bound.
  std::vector<CSCritControlRow*> m_dataRows;
  // The RAW text of the first data row. It may be empty, and the callers decide what that means
  // for their operator.
  CLunexString m_value;
  CLunexString m_operatorId;
  // The SQL text for m_operatorId. For LOG_BETWEEN it is a pattern with "%s" places, so it cannot
  // simply be put between column and literal.
  CLunexString m_operatorText;
};

CQNSProfileXMLBuilder::CQNSProfileXMLBuilder(CDataServer* dataServer, const CLunexString& formName,
                                             const CLunexString& profileName)
    : m_profileName(profileName),
      m_formName(formName),
      m_parentKey(kSProfileDefaultParent),
      m_treeRelationKey(kSProfileDefaultTreeRelation),
      m_dataServer(dataServer) {
  // The first builder pays for the load and later ones find the tables filled. If either table is
  // still empty, both are loaded again. DBServer reads m_dataServer, which the initialiser list
  // has already set at this point.
  if (SProfileLogicalOperators().empty() || SProfileRelationalOperators().empty()) LoadSharedMaps(DBServer());
}

void CQNSProfileXMLBuilder::LoadSharedMaps(CDBServer* server) {
  // Both checks come before the tables are cleared, so a missing server or connection leaves the
  // operators that are already loaded in place.
  if (server == nullptr) return;
  CDBConnection* db = server->GetStandardDB();
  if (db == nullptr) return;
  SProfileLogicalOperators().clear();
  SProfileRelationalOperators().clear();
  // A failed query leaves the operator tables empty, so conditions use the operators as written.
  (void)server->SelectPairs(db, kSProfileLogicalQuery, SProfileLogicalOperators());
  (void)server->SelectPairs(db, kSProfileRelationalQuery, SProfileRelationalOperators());
}

const std::map<CLunexString, CLunexString>& CQNSProfileXMLBuilder::GetLogicalOperators() {
  return SProfileLogicalOperators();
}

const std::map<CLunexString, CLunexString>& CQNSProfileXMLBuilder::GetRelationalOperators() {
  return SProfileRelationalOperators();
}

CDBServer* CQNSProfileXMLBuilder::DBServer() const {
  // Without a data server the builder falls back to the application's database server, so
  // operators and combobox lists can still be read. The result can be null, and the callers test
  // for that.
  return m_dataServer != nullptr ? m_dataServer->GetDBServer() : GetApplicationDBServer();
}

CLunexString CQNSProfileXMLBuilder::GetAttributeDisplayName(const CLunexString& attribute) {
  return CRuntimeContext::Instance().GetTranslatedText(attribute);
}

CLunexString CQNSProfileXMLBuilder::TranslateText(const CLunexString& key) {
  return CRuntimeContext::Instance().GetTranslatedText(key);
}

// --- Keys and ids ---

bool CQNSProfileXMLBuilder::SetParameter(const CLunexString& name, const CLunexString& value) {
  // PARENT and TREL set the store keys under which BuildSearchQuery looks up the parent and the
  // relation name, not those values themselves. PATH changes the base that goes in front of the
  // store keys. Names are compared exactly, and an unknown one changes nothing and returns false.
  if (name == "PARENT") {
    m_parentKey = value;
  } else if (name == "PATH") {
    SetStorePath(value);
  } else if (name == "TREL") {
    m_treeRelationKey = value;
  } else {
    return false;
  }
  return true;
}

bool CQNSProfileXMLBuilder::MakeStoreKey(const CLunexString& name, CLunexString& key,
                                         const CLunexString& leaf, bool withBase) {
  // The key is both input and output: with withBase it is overwritten by the store path, otherwise
  // its present text serves as the prefix. Base "B", form "F", profile "P" and name "COLOR.DATA"
  // give "B.F.P.COLOR.DATA". Because withBase replaces the old text, callers can reuse one
  // variable for several keys.
  if (withBase) key = GetStorePath();
  key = JoinSProfilePath({key, m_formName, m_profileName, name, leaf});
  return true;
}

void CQNSProfileXMLBuilder::MakeControlId(CLunexString& result, const CLunexString& prefix,
                                          const CLunexString& name, const CLunexString& suffix) {
  // Prefix "P", name "WIDTH" and suffix "UBOUND" give "P_WIDTH_UBOUND". The same id names the
  // control on the page and is the key looked up in the submitted values, so a change here affects
  // both directions. The result is cleared first and must therefore not be one of the inputs.
  result.clear();
  if (!prefix.empty()) result += prefix + "_";
  result += name;
  if (!suffix.empty()) result += "_" + suffix;
}

CLunexString CQNSProfileXMLBuilder::JoinBase(const CLunexString& key) const {
  return JoinSProfilePath({GetStorePath(), key});
}

CLunexString CQNSProfileXMLBuilder::ControlKey(const CLunexString& attribute, const CSCritControlRow& row) {
  // The key is made of attribute and STORELPATH, so rows of one attribute with the same STORELPATH
  // share a store node. The unit row relies on this: it reads UNIT.VALUE from the node that the
  // data row fills.
  CLunexString key;
  // MakeStoreKey always succeeds.
  (void)MakeStoreKey(JoinSProfilePath({attribute, SProfileRowText(row, "STORELPATH")}), key, "", true);
  return key;
}

bool CQNSProfileXMLBuilder::GetProfileXmlAttr(const CLunexString& rowFunction, const CLunexString& key,
                                              CLunexString& output) {
  // The path holds the form but not the profile, so an attribute text stored here applies to all
  // profiles shown in that form.
  const CLunexString path =
      JoinSProfilePath({GetStorePath(), m_formName, "STDSPROFILE_XMLATTR", rowFunction, key});
  if (!CQNSStore::Exists(path)) return false;
  return CQNSStore::GetString(path, output);
}

void CQNSProfileXMLBuilder::GetCachePath(const CSCritControlRow& row, CLunexString& output,
                                         const CLunexString& language) {
  // Gives a path relative to the attribute, such as "RELOPS.CACHE.X" for language "X"; the callers
  // put attribute and base in front. The cache therefore lies below the control key, and writing
  // it makes that key exist.
  output = JoinSProfilePath({SProfileRowText(row, "STORELPATH"), "CACHE", language});
}

CSCritProfile* CQNSProfileXMLBuilder::LoadedProfile() {
  return m_dataServer != nullptr ? m_dataServer->FindProfile(m_profileName) : nullptr;
}

CQNStdSearchCrit* CQNSProfileXMLBuilder::FindCriterion(const CLunexString& attribute) {
  CSCritProfile* profile = LoadedProfile();
  if (profile == nullptr) return nullptr;
  // The first criterion with this attribute wins if there are duplicates. The pointer leads into
  // the loaded profile, so it is valid only as long as that profile is.
  for (CQNStdSearchCrit& criterion : *profile) {
    if (criterion.m_attribute == attribute) return &criterion;
  }
  return nullptr;
}

// --- The form ---

bool CQNSProfileXMLBuilder::BuildForm(const CLunexString& classId, const CLunexString& profileName,
                                      CLunexString& output) {
  if (m_dataServer == nullptr) return false;
  // Set before anything is built, because control ids and store keys contain the profile name. The
  // name stays switched even when the checks below return false.
  m_profileName = profileName;
  CSCritProfile* profile = m_dataServer->GetProfile(profileName);
  CQNContainer* container = m_dataServer->GetContainer(classId);
  if (profile == nullptr || profile->empty() || container == nullptr) return false;
  // Kept for BuildTextCell, which reads class values from it while the cells are written.
  m_classContainer = container;
  for (CQNStdSearchCrit& criterion : *profile) {
    CLunexString rowId;
    MakeControlId(rowId, "TR_" + m_profileName, criterion.m_attribute, "");
    output += "<TR id=\"" + rowId + "\">";
    // Control rows stay attached to the criterion, so they are derived from the class value only
    // once and later builds reuse them, including the changes the cell methods make to a row.
    bool haveRows = criterion.GetControlRows() != nullptr;
    if (!haveRows) {
      CVariant value;
      // A class without the attribute gives the empty value, which seeds nothing.
      (void)container->GetValue(criterion.m_attribute, value, nullptr);
      haveRows = BuildControlRows(criterion.m_attribute, criterion, value);
    }
    // When the rows could not be completed the TR element is still written, only without cells, so
    // the form keeps one table row per criterion.
    if (haveRows && criterion.GetControlRows() != nullptr) {
      for (CSCritControlRow& row : *criterion.GetControlRows()) {
        const CLunexString controlType = SProfileRowText(row, "CTRLTYPE");
        // A CTRLTYPE that is not in the table matches nothing and writes no cell. The non-numeric
        // fourth row uses this with its empty CTRLTYPE.
        for (const CSProfileCellEntry& entry : kSProfileCellTable) {
          if (controlType == entry.m_controlType) {
            BuildCell(static_cast<ECellKind>(entry.m_kind), criterion.m_attribute, criterion, row, output);
            break;
          }
        }
      }
    }
    output += "</TR>";
  }
  return true;
}

bool CQNSProfileXMLBuilder::BuildFormByIndex(const CLunexString& classId, int index, CLunexString& output) {
  if (m_dataServer == nullptr || index < 0) return false;
  CDBRecSet handle;
  const CLunexString sql =
      "SELECT * FROM QNTR_CLASS_SEARCHPROFILES WHERE QNCR_CLASS=" + CSQLBuilder::QuoteText(classId) +
      " ORDER BY QNCR_SORT";
  const int32_t count = m_dataServer->SelectRows(m_dataServer->GetStandardDB(), sql, handle);
  // The index is zero-based in QNCR_SORT order: with two profiles, 0 and 1 are valid and 2 returns
  // false here. A failed select with a negative count is caught by the same test, since the index
  // is not negative.
  if (index >= count) return false;
  handle.GoTop();
  for (int position = 0; position < index && !handle.IsEof(); ++position) handle.Next();
  if (handle.IsEof()) return false;
  CLunexString profileName;
  if (!handle.GetVal(CLunexString("QNCR_ID_SEARCHPROFILES"), profileName)) return false;
  return BuildForm(classId, profileName, output);
}

// A text stored for the form replaces the built-in one completely; the two are not merged.
CLunexString CQNSProfileXMLBuilder::DefaultAttr(const char* rowFunction, const char* key,
                                                const CLunexString& fallback) {
  CLunexString value;
  return GetProfileXmlAttr(rowFunction, key, value) ? value : fallback;
}

bool CQNSProfileXMLBuilder::BuildControlRows(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                             const CVariant& attributeValue) {
  // For an object the type of its RAW value decides, so a wrapped number is treated like a plain
  // one. The types found here choose the operator list, the upper bound and the unit cell of the
  // five rows built below.
  int valueType = attributeValue.GetType();
  int objectType = 0;
  if (valueType == CVariant::kTypeObject && attributeValue.GetObject() != nullptr) {
    IQNObject* object = attributeValue.GetObject();
    objectType = object->GetTypeId();
    CVariant raw;
    // An object without a raw value gives the empty value.
    (void)object->GetValue("RAW", raw, nullptr);
    valueType = raw.GetType();
  }
  // A techvalue counts as numeric whatever type its RAW value has, so it gets the numeric operator
  // list and an upper-bound field even while it is still empty.
  const bool numeric = valueType == CVariant::kTypeInt || valueType == CVariant::kTypeDouble ||
                       objectType == kObjTypeTechvalue;
  const bool techvalue = objectType == kObjTypeTechvalue;
  const CLunexString& kind = criterion.m_controlKind;

  std::shared_ptr<CSCritControlRows> rows = std::make_shared<CSCritControlRows>();
  CSCritControlRow label;
  label["FUNCTION"] = "LABEL";
  label["PROPERTY"] = "ATTRIBUTE";
  label["CONTEXT"] = "";
  label["CTRLSUFFIX"] = "LABEL";
  label["XMLATTR"] = DefaultAttr("LABEL", "XMLATTR", "width=\"100\"");
  label["CTRLTYPE"] = "TEXT";

  CSCritControlRow relop;
  // A yes/no value offers no choice of operator. The row gets no FUNCTION, and ReadValueParts uses
  // LOG_EQ when it finds no RELOP row.
  if (valueType == CVariant::kTypeBool) {
    relop["XMLATTR"] = "";
    relop["CTRLTYPE"] = "TD_EMPTY";
  } else {
    relop["FUNCTION"] = "RELOP";
    relop["PROPERTY"] = "RAW";
    relop["CTRLSUFFIX"] = "RELOPS";
    relop["STORELPATH"] = "RELOPS";
    relop["XMLATTR"] = DefaultAttr("RELOP", "XMLATTR", "width=\"40\" style=\"COMBOBOX_NORMAL\"");
    relop["CELLXMLATTR"] = DefaultAttr("RELOP", "CELLXMLATTR", "");
    relop["CTRLTYPE"] = "COMBOBOX";
    // The general operator list, replaced below for numbers and for texts according to their
    // control kind. The id names the statement that GetStatementEntries runs to fill the combobox.
    relop["RANGESQLID"] = "REL_OPS";
    relop["STOREVALUE"] = "1";
    // The operator control switches the upper-bound field through ChangeActiveState. The same call
    // is added to m_initScript, so that it can also run without the user changing the operator
    // first. upperId must match the CTRLSUFFIX "UBOUND" of the fourth row, or the script addresses
    // a control that does not exist.
    if (numeric) {
      relop["RANGESQLID"] = "REL_OPS_TW";
      CLunexString relopId;
      CLunexString upperId;
      MakeControlId(relopId, m_profileName, attribute, "RELOPS");
      MakeControlId(upperId, m_profileName, attribute, "UBOUND");
      relop["XMLATTR"] += " onchanged=\"ChangeActiveState(this,'" + upperId + "');\"";
      m_initScript += "ChangeActiveState(document.getElementById('" + relopId + "'),'" + upperId + "');";
    } else if (valueType == CVariant::kTypeString) {
      if (kind == "COMBOBOX" || kind == "ENHANCEDCOMBOBOX" || kind == "RADIOBUTTON") {
        relop["RANGESQLID"] = "REL_OPS_COUNTABLE";
      } else if (kind == "EDIT") {
        relop["RANGESQLID"] = "REL_OPS_STRING";
      }
    }
  }

  CSCritControlRow data;
  data["FUNCTION"] = "DATA";
  // An edit field shows and takes the VALUE text, other controls the RAW one. BuildValueCondition
  // also looks at this property: only with VALUE does a comparison other than LOG_LIKE go through
  // TRANSLATE.
  data["PROPERTY"] = kind == "EDIT" ? "VALUE" : "RAW";
  data["CTRLSUFFIX"] = "";
  data["STORELPATH"] = "DATA";
  CLunexString dataAttr = "width=\"100\"";
  if (kind == "COMBOBOX") {
    dataAttr =
        numeric ? "width=\"100\" style=\"COMBOBOX_NORMAL\"" : "width=\"202\" style=\"COMBOBOX_NORMAL\"";
  }
  data["XMLATTR"] = DefaultAttr("DATA", "XMLATTR", dataAttr);
  data["CELLXMLATTR"] = DefaultAttr("DATA", "CELLXMLATTR", "");
  data["CTRLTYPE"] = kind;
  data["STOREVALUE"] = "1";
  // A non-numeric combobox also takes the column of the upper bound. That works because the fourth
  // row then has an empty CTRLTYPE and writes no cell; the wider default above goes with it.
  if (kind == "COMBOBOX" && !numeric) data["COLSPAN"] = "2";

  CSCritControlRow fourth;
  // FUNCTION "DATA" makes this the second data row, which the conditions read as the upper bound
  // of LOG_BETWEEN. Its STORELPATH must start with "DATA", since SeedControlValue recognises value
  // rows by that prefix.
  if (numeric) {
    fourth["FUNCTION"] = "DATA";
    fourth["PROPERTY"] = "VALUE";
    fourth["CTRLSUFFIX"] = "UBOUND";
    fourth["STORELPATH"] = "DATA_UBOUND";
    fourth["XMLATTR"] = DefaultAttr("DATA", "XMLATTR", "width=\"100\"");
    fourth["CELLXMLATTR"] = DefaultAttr("DATA", "CELLXMLATTR", "");
    fourth["CTRLTYPE"] = kind;
    fourth["STOREVALUE"] = "1";
  } else {
    fourth["XMLATTR"] = "";
    fourth["CTRLTYPE"] = "";
  }

  CSCritControlRow fifth;
  fifth["XMLATTR"] = DefaultAttr("UNIT", "XMLATTR", "");
  fifth["CTRLTYPE"] = "TD_EMPTY";
  // Only a techvalue has a unit. CONTEXT "ST" makes BuildTextCell read the control's store node
  // instead of the class container, and the shared STORELPATH "DATA" points it at the node of the
  // data row.
  if (techvalue) {
    fifth["FUNCTION"] = "UNIT";
    fifth["PROPERTY"] = "UNIT.VALUE";
    fifth["CONTEXT"] = "ST";
    fifth["CTRLSUFFIX"] = "UNIT";
    fifth["STORELPATH"] = "DATA";
    fifth["CELLXMLATTR"] = DefaultAttr("UNIT", "CELLXMLATTR", "");
    fifth["CTRLTYPE"] = "TEXT";
  }

  // The order here is the order of the cells in the form, and it puts the data row before the
  // upper bound, as the conditions expect. The row variables are moved from and must not be used
  // afterwards.
  rows->push_back(std::move(label));
  rows->push_back(std::move(relop));
  rows->push_back(std::move(data));
  rows->push_back(std::move(fourth));
  rows->push_back(std::move(fifth));
  criterion.AttachControlRows(rows);
  // A criterion without submit rows simply submits nothing.
  (void)criterion.BuildSubmitOrder();

  // m_initScript grows with each numeric criterion, and the entry is rewritten with the whole text
  // each time, so after the last criterion it holds the calls for all of them.
  CLunexString scriptKey;
  // MakeStoreKey always succeeds. A write the store refuses leaves the entry unset, which later reads take as
  // empty.
  (void)MakeStoreKey("JSONLOAD", scriptKey, "", true);
  (void)CQNSStore::SetString(scriptKey, m_initScript);

  if (m_dataServer == nullptr || m_dataServer->GetSCritProfileServer() == nullptr) {
    // Without a profile server the rows are complete only if the criterion names no control
    // description that would have to be loaded.
    return criterion.m_controlDescriptionId.empty();
  }
  return m_dataServer->GetSCritProfileServer()->LoadControlDescriptions(criterion);
}

void CQNSProfileXMLBuilder::BuildCell(ECellKind kind, const CLunexString& attribute,
                                      CQNStdSearchCrit& criterion, CSCritControlRow& row,
                                      CLunexString& output) {
  switch (kind) {
    case ECellKind::kText:
      BuildTextCell(attribute, criterion, row, output);
      break;
    case ECellKind::kCombobox:
      BuildComboboxCell(attribute, criterion, row, output);
      break;
    case ECellKind::kEdit:
      BuildEditCell(attribute, criterion, row, false, output);
      break;
    case ECellKind::kCheckbox:
      BuildEditCell(attribute, criterion, row, true, output);
      break;
    case ECellKind::kRelopCombobox:
      BuildOperatorCombobox(attribute, row, "REL_OPS", output);
      break;
    case ECellKind::kLogopCombobox:
      BuildOperatorCombobox(attribute, row, "LOG_OPS", output);
      break;
    case ECellKind::kEmpty: {
      CLunexString xmlAttr = SProfileRowText(row, "XMLATTR");
      // A styled empty cell gets a non-breaking space as its text. The ampersand of that reference
      // is itself escaped, because the text stands in an XML attribute.
      if (!xmlAttr.empty() && xmlAttr.find("style=") != CLunexString::npos) xmlAttr += " text=\"&amp;nbsp;\"";
      output += "<TD " + xmlAttr + "/>\n";
      break;
    }
    case ECellKind::kNone:
      break;
  }
}

void CQNSProfileXMLBuilder::BuildTextCell(const CLunexString& attribute, CQNStdSearchCrit& /*criterion*/,
                                          CSCritControlRow& row, CLunexString& output) {
  CLunexString id;
  MakeControlId(id, m_profileName, attribute, SProfileRowText(row, "CTRLSUFFIX"));
  const CLunexString property = SProfileRowText(row, "PROPERTY");
  CLunexString text;
  // The text has three sources: the translated attribute name for the label, the control's store
  // node for CONTEXT "ST", and otherwise the class value at attribute and property. With no class
  // container the last one stays empty.
  if (property == "ATTRIBUTE") {
    text = GetAttributeDisplayName(attribute);
  } else if (SProfileRowText(row, "CONTEXT") == "ST") {
    GetControlValue(text, attribute, row, "");
  } else if (m_classContainer != nullptr) {
    text = m_classContainer->GetValueText(JoinSProfilePath({attribute, property}), nullptr, nullptr);
  }
  output += "<TD id=\"" + id + "\" text=\"" + EscapedSProfileText(text) + "\" " +
            SProfileRowText(row, "XMLATTR") + "/>\n";
}

void CQNSProfileXMLBuilder::BuildEditCell(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                          CSCritControlRow& row, bool checkbox, CLunexString& output) {
  // Written back into the row, so that GetControlValue here and StoreSubmittedRow later use the
  // same property.
  if (SProfileRowText(row, "PROPERTY").empty()) row["PROPERTY"] = "VALUE";
  CLunexString value;
  GetControlValue(value, attribute, row, criterion.m_defaultValue);
  // The row outlives this call, so without the search for "onchanged" each build would append the
  // handler again. The test also keeps a handler the row already has, such as the
  // ChangeActiveState call.
  if (criterion.TestFlag(CQNStdSearchCrit::kFlagSubmitOnChange) &&
      SProfileRowText(row, "XMLATTR").find("onchanged") == CLunexString::npos) {
    row["XMLATTR"] += kSProfileSubmitText;
  }
  CLunexString id;
  MakeControlId(id, m_profileName, attribute,
                checkbox ? CLunexString("CHECKBOX") : SProfileRowText(row, "CTRLSUFFIX"));
  const CLunexString escaped = EscapedSProfileText(value);
  if (checkbox) {
    output += "<TD>\n<checkbox id=\"" + id + "\" name=\"" + id + "\" checked=\"" + escaped +
              "\" enabled=\"true\" visible=\"true\" " + SProfileRowText(row, "XMLATTR") + " />\n</TD>\n";
  } else {
    output += "<TD " + SProfileRowText(row, "CELLXMLATTR") + ">\n<edit id=\"" + id + "\" name=\"" + id +
              "\" text=\"" + escaped + "\" type=\"text\" " + SProfileRowText(row, "XMLATTR") + " />\n</TD>\n";
  }
}

void CQNSProfileXMLBuilder::AppendComboboxElement(const CLunexString& id, const CLunexString& entries,
                                                  const CLunexString& selected, const CLunexString& xmlAttr,
                                                  CLunexString& output) {
  // The items text goes in as it stands, in the form "key=text|key=text"; only the selected value
  // is escaped here. Escaping the entry texts is up to whoever builds the list.
  output += "<combobox id=\"" + id + "\" name=\"" + id + "\" items=\"" + entries + "\" selected=\"" +
            EscapedSProfileText(selected) + "\" " + xmlAttr + "/>\n";
}

CLunexString CQNSProfileXMLBuilder::GetStatementEntries(const CLunexString& attribute,
                                                        const CSCritControlRow& row,
                                                        const CLunexString& statementId, bool cached) {
  // The language is part of the cache key because the entry texts can be translated; after a
  // change of language the list is read again.
  CLunexString language;
  // A missing entry leaves the text empty, which is the answer then.
  (void)CQNSStore::GetString(JoinBase("QNCURRENTLANGUAGE"), language);
  CLunexString cachePath;
  GetCachePath(row, cachePath, language);
  CLunexString cacheKey;
  // MakeStoreKey always succeeds.
  (void)MakeStoreKey(JoinSProfilePath({attribute, cachePath}), cacheKey, "", true);
  CLunexString entries;
  // Only lists that are the same on each request may be read with cached set. The list of a
  // criterion passes false, since its statement can depend on the submitted values.
  if (cached && CQNSStore::Exists(cacheKey) && CQNSStore::GetString(cacheKey, entries)) return entries;

  CDBServer* server = DBServer();
  // Returns before the cache is written, so a missing server does not leave an empty list behind
  // for later calls.
  if (server == nullptr) return entries;
  static const CStatementVariableMap noValues;
  CDBRecSet handle;
  const int32_t count =
      server->SelectStatement(statementId, handle, GetStorePath(),
                              m_submittedValues != nullptr ? *m_submittedValues : noValues, false);
  if (count > 0) {
    const int fieldCount = handle.GetNumFields();
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
      CLunexString key;
      CLunexString text;
      // A field a row does not have gives the empty text.
      (void)handle.GetVal(0, key);
      (void)handle.GetVal(fieldCount >= 2 ? 1 : 0, text);
      // With two or more columns the first is the key and the second the text; a single column
      // serves as key and, translated, as text. The rows ("R","Red") and ("G","Green") give
      // "R=Red|G=Green".
      if (fieldCount >= 2) {
        // The XML escaping must come first: the replacement for "=" contains an ampersand of its
        // own, which a later escaping would change once more.
        EscapeGuiText(kGuiTextEscapeXml, text);
        EscapeSProfileEqualSign(text);
      } else {
        text = TranslateText(text);
        EscapeGuiText(kGuiTextEscapeXml, text);
        EscapeSProfileEqualSign(text);
      }
      if (!entries.empty()) entries += '|';
      entries += key + "=" + text;
    }
  }
  // A write the store refuses leaves the entry unset, which later reads take as empty.
  if (cached) (void)CQNSStore::SetString(cacheKey, entries);
  return entries;
}

CLunexString CQNSProfileXMLBuilder::GetRangeEntries(const CLunexString& attribute,
                                                    const CSCritControlRow& row,
                                                    CQNStdSearchCrit& criterion) {
  CLunexString language;
  // A missing entry leaves the text empty, which is the answer then.
  (void)CQNSStore::GetString(JoinBase("QNCURRENTLANGUAGE"), language);
  CLunexString cachePath;
  GetCachePath(row, cachePath, language);
  CLunexString cacheKey;
  // MakeStoreKey always succeeds.
  (void)MakeStoreKey(JoinSProfilePath({attribute, cachePath}), cacheKey, "", true);
  CLunexString entries;
  // A range list is cached for each attribute, row and language. Once the entry exists, a change
  // to the criterion's range no longer shows until that entry is gone.
  if (CQNSStore::Exists(cacheKey) && CQNSStore::GetString(cacheKey, entries)) return entries;
  CFormatRangeKeyValue format("%s=%s");
  // A range that cannot be formatted gives the empty list. A write the store refuses leaves the entry unset,
  // which later reads take as empty.
  (void)format.FormatObject(entries, criterion.m_range);
  (void)CQNSStore::SetString(cacheKey, entries);
  return entries;
}

void CQNSProfileXMLBuilder::BuildComboboxCell(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                              CSCritControlRow& row, CLunexString& output) {
  // The default is written into the row, so later builds find it set.
  if (!SProfileRowHas(row, "COLSPAN")) row["COLSPAN"] = "1";
  output += "<TD colspan=\"" + SProfileRowText(row, "COLSPAN") + "\" " + SProfileRowText(row, "CELLXMLATTR") +
            ">\n";
  const bool mandatory = criterion.TestFlag(CQNStdSearchCrit::kFlagMandatory);
  // A row other than DATA, such as the operator row, takes its list from its RANGESQLID. It gets
  // no EMPTY entry and no default value, and the list is cached because it does not belong to the
  // criterion's data.
  if (SProfileRowText(row, "FUNCTION") != "DATA") {
    CLunexString id;
    MakeControlId(id, m_profileName, attribute, SProfileRowText(row, "CTRLSUFFIX"));
    CLunexString selected;
    GetControlValue(selected, attribute, row, "");
    const CLunexString entries =
        GetStatementEntries(attribute, row, SProfileRowText(row, "RANGESQLID"), true);
    AppendComboboxElement(id, entries, selected, SProfileRowText(row, "XMLATTR"), output);
    output += "</TD>";
    return;
  }
  // A range object takes precedence over the SQL statement. With neither there is nothing to
  // choose from, and the cell is closed without a control.
  const bool fromRange = criterion.m_range != nullptr;
  if (!fromRange && criterion.m_sqlRange.empty()) {
    output += "</TD>";
    return;
  }
  CLunexString id;
  MakeControlId(id, m_profileName, attribute,
                fromRange ? CLunexString() : SProfileRowText(row, "CTRLSUFFIX"));
  // The value is read (and seeded) before any cache entry below the control key exists.
  CLunexString selected;
  GetControlValue(selected, attribute, row, criterion.m_defaultValue);
  // An optional criterion starts with an entry whose key is "EMPTY" and whose text is blank, for
  // example "EMPTY=|R=Red". Choosing it submits "EMPTY", for which ReadValueParts gives no
  // condition. A mandatory criterion does not offer it.
  CLunexString entries = mandatory ? CLunexString() : CLunexString(kSProfileEmptyEntry);
  const CLunexString listed = fromRange ? GetRangeEntries(attribute, row, criterion)
                                        : GetStatementEntries(attribute, row, criterion.m_sqlRange, false);
  if (!listed.empty()) {
    if (!entries.empty()) entries += '|';
    entries += listed;
  }
  if (criterion.TestFlag(CQNStdSearchCrit::kFlagSubmitOnChange) &&
      SProfileRowText(row, "XMLATTR").find("onchanged") == CLunexString::npos) {
    row["XMLATTR"] += kSProfileSubmitText;
  }
  // A copy, so that the mandatory mark is added for this output only and does not pile up in the
  // row over several builds.
  CLunexString xmlAttr = SProfileRowText(row, "XMLATTR");
  if (mandatory) xmlAttr += " mandatory=\"true\"";
  AppendComboboxElement(id, entries, selected, xmlAttr, output);
  output += "</TD>";
}

void CQNSProfileXMLBuilder::BuildOperatorCombobox(const CLunexString& attribute, CSCritControlRow& row,
                                                  const char* statementId, CLunexString& output) {
  CLunexString id;
  MakeControlId(id, m_profileName, attribute, SProfileRowText(row, "CTRLSUFFIX"));
  CLunexString selected;
  // Read before GetStatementEntries, whose cache entry lies below the control key. Once that entry
  // exists, GetControlValue takes the control as present and no longer seeds it.
  GetControlValue(selected, attribute, row, "");
  const CLunexString entries = GetStatementEntries(attribute, row, statementId, true);
  output += "<TD>";
  AppendComboboxElement(id, entries, selected, SProfileRowText(row, "XMLATTR"), output);
  output += "</TD>";
}

// --- Control values ---

void CQNSProfileXMLBuilder::SeedControlValue(const CLunexString& attribute, const CSCritControlRow& row,
                                             const CLunexString& controlKey, const CLunexString& text,
                                             bool fromSubmit) {
  const CLunexString valueKey = controlKey + ".VALUE";
  const CLunexString rawKey = controlKey + ".RAW";
  CVariant classValue;
  // A prefix test: "DATA" and "DATA_UBOUND" are value rows that take the type of the class value,
  // while "RELOPS" is not and is stored as plain text under both VALUE and RAW.
  const bool dataPath = SProfileRowText(row, "STORELPATH").rfind("DATA", 0) == 0;
  if (!dataPath || m_dataServer == nullptr ||
      !m_dataServer->GetClassValue(m_profileName, attribute, classValue)) {
    // A write the store refuses leaves the entry unset, which later reads take as empty.
    (void)CQNSStore::SetString(valueKey, text);
    (void)CQNSStore::SetString(rawKey, text);
    return;
  }
  if (classValue.GetType() == CVariant::kTypeObject && classValue.GetObject() != nullptr) {
    IQNObject* object = classValue.GetObject();
    CVariant raw;
    // An object without a raw value gives the empty value.
    (void)object->GetValue("RAW", raw, nullptr);
    // A text typed into an edit field is stored as two plain texts. In the other cases the object
    // goes under the control key first and then receives the text at RAW, so its other parts, such
    // as the unit, can be read from the same node.
    if (raw.GetType() == CVariant::kTypeString && SProfileRowText(row, "CTRLTYPE") == "EDIT") {
      // A write the store refuses leaves the entry unset, which later reads take as empty.
      (void)CQNSStore::SetString(valueKey, text);
      (void)CQNSStore::SetString(rawKey, text);
    } else {
      // A write the store refuses leaves the entry unset, which later reads take as empty.
      (void)CQNSStore::SetObject(controlKey, object, true);
      (void)CQNSStore::SetValueText(rawKey, text);
    }
    return;
  }
  // An empty default leaves the control unset. An empty submitted text goes on, because it has to
  // record that the user cleared the field.
  if (text.empty() && !fromSubmit) return;
  // The class value lends its type: for an integer attribute the text "12" is stored as a number,
  // while a submitted "abc" is kept as text.
  CVariant typed = classValue;
  if (!typed.SetText(text) && fromSubmit) {
    // A submitted text the type cannot read is kept as text, so the page shows what was typed.
    typed = CVariant(text);
  }
  // A write the store refuses leaves the entry unset, which later reads take as empty.
  (void)CQNSStore::StoreVariant(typed, rawKey);
  (void)CQNSStore::StoreVariant(typed, valueKey);
}

void CQNSProfileXMLBuilder::GetControlValue(CLunexString& result, const CLunexString& attribute,
                                            CSCritControlRow& row, const CLunexString& defaultText) {
  // Seeds the control only while its key is missing, so a default applies on the first read and
  // does not overwrite what was submitted or stored before. The row's PROPERTY then picks the leaf
  // to read.
  const CLunexString controlKey = ControlKey(attribute, row);
  if (!CQNSStore::Exists(controlKey)) SeedControlValue(attribute, row, controlKey, defaultText, false);
  result.clear();
  // A missing entry leaves the text empty, which is the answer then.
  (void)CQNSStore::GetString(JoinSProfilePath({controlKey, SProfileRowText(row, "PROPERTY")}), result);
}

void CQNSProfileXMLBuilder::GetSubmittedValue(CLunexString& result, const CLunexString& attribute,
                                              const CLunexString& storePath, const CLunexString& leaf) {
  // Unlike GetControlValue this does not seed anything: reading a value for a condition must not
  // create the control. A missing control gives the empty text.
  result.clear();
  CLunexString controlKey;
  // MakeStoreKey always succeeds.
  (void)MakeStoreKey(JoinSProfilePath({attribute, storePath}), controlKey, "", true);
  if (!CQNSStore::Exists(controlKey)) return;
  // A missing entry leaves the text empty, which is the answer then.
  (void)CQNSStore::GetString(JoinSProfilePath({controlKey, leaf}), result);
}

bool CQNSProfileXMLBuilder::StoreSubmittedRow(const CLunexString& attribute, CSCritControlRow& row,
                                              CQNStdSearchCrit& /*criterion*/) {
  const CLunexString controlKey = ControlKey(attribute, row);
  const CLunexString property = SProfileRowText(row, "PROPERTY");
  CLunexString id;
  MakeControlId(id, m_profileName, attribute, SProfileRowText(row, "CTRLSUFFIX"));
  // Without submitted values the iterator is only a placeholder. The test below checks the pointer
  // first, so the placeholder is not compared with anything.
  const auto submitted =
      m_submittedValues != nullptr ? m_submittedValues->find(id) : CSubmittedValues::iterator();
  if (m_submittedValues == nullptr || submitted == m_submittedValues->end()) {
    // Nothing submitted: the property goes, and there may be none to remove.
    (void)CQNSStore::Remove(JoinSProfilePath({controlKey, property}));
    return false;
  }
  const CLunexString& text = submitted->second;
  // A control that exists keeps its kind: an object takes the text at the row's property, whereas
  // a plain control gets it under VALUE and RAW so that the two stay equal. Only a control that is
  // missing is seeded from the class value.
  if (CQNSStore::Exists(controlKey)) {
    IQNObject* object = nullptr;
    if (CQNSStore::GetObject(controlKey, object) && object != nullptr) {
      // An object that refuses the text keeps its value.
      (void)CQNSStore::SetValueText(JoinSProfilePath({controlKey, property}), text);
    } else {
      StoreSProfileText(controlKey + ".VALUE", text);
      StoreSProfileText(controlKey + ".RAW", text);
    }
    return true;
  }
  SeedControlValue(attribute, row, controlKey, text, true);
  return true;
}

bool CQNSProfileXMLBuilder::StoreSubmittedCriterion(CQNStdSearchCrit& criterion) {
  if (criterion.GetControlRows() == nullptr) return false;
  // The loop does not stop at a row without a submitted value, so the remaining rows are still
  // stored. False means at least one was missing, or that the criterion has no control rows yet.
  bool allStored = true;
  for (CSCritControlRow* row : criterion.GetSubmitOrder()) {
    if (!StoreSubmittedRow(criterion.m_attribute, *row, criterion)) allStored = false;
  }
  return allStored;
}

bool CQNSProfileXMLBuilder::StoreSubmittedValues() {
  // Conditions read their values from the store, so this has to run before BuildSearchQuery for a
  // new submit to have an effect. True says only that the profile was processed, not that a value
  // was stored.
  CSCritProfile* profile = LoadedProfile();
  if (profile == nullptr || m_submittedValues == nullptr) return false;
  // A criterion that stores nothing is left as it was; the others still store theirs.
  for (CQNStdSearchCrit& criterion : *profile) (void)StoreSubmittedCriterion(criterion);
  return true;
}

// --- Conditions ---

bool CQNSProfileXMLBuilder::MakeLiteral(const CLunexString& value, bool numeric, CLunexString& literal) {
  // Text is quoted, while a number goes into the SQL unquoted and therefore has to pass the number
  // test first. The number test also refuses text such as "abc" for a numeric criterion, which
  // then gives no condition. The literal is set only on success.
  if (!numeric) {
    literal = CSQLBuilder::QuoteText(value);
    return true;
  }
  if (!CSQLBuilder::IsNumberText(value)) {
    LogSProfile("a numeric criterion got a value that is no number; no condition");
    return false;
  }
  literal = value;
  return true;
}

// True only if the class value is an object whose OPERATOR is itself an object of the translator
// type. Any missing link in that chain gives false, and the column is then compared without
// TRANSLATE.
bool CQNSProfileXMLBuilder::HasTranslator(const CLunexString& attribute) {
  CVariant classValue;
  if (m_dataServer == nullptr || !m_dataServer->GetClassValue(m_profileName, attribute, classValue))
    return false;
  IQNObject* object = classValue.GetType() == CVariant::kTypeObject ? classValue.GetObject() : nullptr;
  if (object == nullptr) return false;
  CVariant op;
  if (!object->GetValue("OPERATOR", op, nullptr) || op.GetType() != CVariant::kTypeObject ||
      op.GetObject() == nullptr) {
    return false;
  }
  return op.GetObject()->GetTypeId() == kObjTypeOpTranslator;
}

bool CQNSProfileXMLBuilder::ReadValueParts(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                           CValueParts& parts) {
  if (criterion.SelectRows(parts.m_dataRows, "DATA") < 1) return false;
  std::vector<CSCritControlRow*> relopRows;
  // Without an operator row the comparison is for equality, as for a yes/no value. Otherwise the
  // id comes from the first operator row's stored RAW text; if nothing is stored the id is empty
  // and normally not found in the table below.
  if (criterion.SelectRows(relopRows, "RELOP") < 1) {
    parts.m_operatorId = "LOG_EQ";
  } else {
    GetSubmittedValue(parts.m_operatorId, attribute, SProfileRowText(*relopRows.front(), "STORELPATH"),
                      "RAW");
  }
  GetSubmittedValue(parts.m_value, attribute, SProfileRowText(*parts.m_dataRows.front(), "STORELPATH"),
                    "RAW");
  // The key of the blank combobox entry means that the user left the criterion open. An empty text
  // passes, since only the callers know whether their operator accepts it.
  if (parts.m_value == "EMPTY") return false;
  const auto& operators = SProfileRelationalOperators();
  // If the relational table could not be loaded, no id is found here and no criterion yields a
  // condition.
  const auto found = operators.find(parts.m_operatorId);
  if (found == operators.end()) {
    // An operator id the catalogue does not know would leave the comparison without operator.
    LogSProfile("unknown relational operator for " + attribute + "; no condition");
    return false;
  }
  parts.m_operatorText = found->second;
  return true;
}

bool CQNSProfileXMLBuilder::BuildValueCondition(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                                CLunexString& output) {
  std::vector<CSCritControlRow*> dataRows;
  if (criterion.SelectRows(dataRows, "DATA") < 1) return false;
  const CSCritControlRow& firstData = *dataRows.front();
  // Tests that the keys are present, not that they have text: the data row of a normal criterion
  // has an empty CTRLSUFFIX and must pass.
  if (!SProfileRowHas(firstData, "STORELPATH") || !SProfileRowHas(firstData, "CTRLSUFFIX")) return false;
  CValueParts parts;
  if (!ReadValueParts(attribute, criterion, parts)) return false;
  // For a submitted form an optional criterion counts only if its first data field was sent with
  // some text; a value left in the store from before does not search. Without submitted values, or
  // for a mandatory criterion, the stored value alone decides.
  if (m_submittedValues != nullptr && !criterion.TestFlag(CQNStdSearchCrit::kFlagMandatory)) {
    CLunexString id;
    MakeControlId(id, m_profileName, attribute, SProfileRowText(firstData, "CTRLSUFFIX"));
    const auto submitted = m_submittedValues->find(id);
    if (submitted == m_submittedValues->end() || submitted->second.empty()) return false;
  }
  const bool numeric = criterion.TestFlag(CQNStdSearchCrit::kFlagNumeric);
  const bool translator = HasTranslator(attribute);
  CLunexString operatorId = parts.m_operatorId;
  CLunexString operatorText = parts.m_operatorText;
  CLunexString comparison;
  // With only one value row there is no upper bound, so the value itself is taken as the limit and
  // the operator becomes LOG_LE. If the table does not have LOG_LE either, there is no condition.
  if (operatorId == "LOG_BETWEEN" && parts.m_dataRows.size() < 2) {
    operatorId = "LOG_LE";
    const auto found = SProfileRelationalOperators().find(operatorId);
    if (found == SProfileRelationalOperators().end()) return false;
    operatorText = found->second;
  }
  CLunexString literal;
  if (operatorId == "LOG_BETWEEN") {
    CLunexString upper;
    GetSubmittedValue(upper, attribute, SProfileRowText(*parts.m_dataRows[1], "STORELPATH"), "RAW");
    CLunexString upperLiteral;
    if (!MakeLiteral(parts.m_value, numeric, literal) || !MakeLiteral(upper, numeric, upperLiteral))
      return false;
    // With a pattern such as "%s>=%s AND %s<=%s" and the values 5 and 10 this gives "QNCR_VALUE>=5
    // AND QNCR_VALUE<=10". The lower literal stays in use for the IsInRange test below.
    if (!FillSProfilePattern(operatorText, {"QNCR_VALUE", literal, "QNCR_VALUE", upperLiteral}, comparison)) {
      LogSProfile("the operator LOG_BETWEEN is no pattern of four %s; no condition");
      return false;
    }
  } else if (operatorId == "LOG_LIKE") {
    if (parts.m_value.empty()) return false;
    // LIKE needs a quoted text even for a numeric criterion, so the comparison is built with this
    // literal before it is made again for the range test.
    literal = CSQLBuilder::QuoteText(parts.m_value);
    comparison = CLunexString(translator ? "TRANSLATE(QNCR_VALUE)" : "QNCR_VALUE") + " " + operatorText +
                 " " + literal;
    ReplaceAllSProfile(comparison, "*", kSProfileWildcardMark);
    // The range test needs a literal of the criterion's own type. A numeric criterion with the
    // value "1*" therefore fails here and gives no condition, while "12" passes.
    if (!MakeLiteral(parts.m_value, numeric, literal)) return false;
  } else if (translator && SProfileRowText(firstData, "PROPERTY") == "VALUE") {
    // The translated column is compared with quoted text whatever the criterion's type. The
    // literal is then made again, typed, for IsInRange.
    literal = CSQLBuilder::QuoteText(parts.m_value);
    comparison = "TRANSLATE(QNCR_VALUE)" + operatorText + literal;
    if (!MakeLiteral(parts.m_value, numeric, literal)) return false;
  } else {
    if (!MakeLiteral(parts.m_value, numeric, literal)) return false;
    comparison = "QNCR_VALUE" + operatorText + literal;
  }
  // QNCR_FLAG decides how a stored value is tested: one marked as a range must contain the
  // literal, any other must satisfy the comparison. The outer brackets keep the OR together with
  // the attribute test when BuildNodeQuery puts more text in front.
  output = "(QNCR_ATTRIBUTE=" + CSQLBuilder::QuoteText(attribute) +
           " AND ((IsRange(QNCR_FLAG)=1 AND IsInRange(" + literal +
           ",QNCR_VALUE)) OR (IsRange(QNCR_FLAG)=0 AND " + comparison + ")))";
  return true;
}

// A LOG_LIKE condition comes back with the "####" marks still in it; they become "%" only in
// BuildNodeQuery.
bool CQNSProfileXMLBuilder::GetCriterionCondition(const CLunexString& attribute, CLunexString& output) {
  CQNStdSearchCrit* criterion = FindCriterion(attribute);
  return criterion != nullptr && BuildValueCondition(attribute, *criterion, output);
}

bool CQNSProfileXMLBuilder::GetSimpleCondition(const CLunexString& attribute, CLunexString& output,
                                               bool flag) {
  CQNStdSearchCrit* criterion = FindCriterion(attribute);
  if (criterion == nullptr) return false;
  CValueParts parts;
  if (!ReadValueParts(attribute, *criterion, parts)) return false;
  // With flag set the condition is for the value column, otherwise for a column named like the
  // attribute: WEIGHT with the operator text ">=" and the value 5 gives "WEIGHT>=5". Unlike
  // BuildValueCondition there is no range test and no look at the submitted fields.
  const CLunexString column = flag ? CLunexString("QNCR_VALUE") : attribute;
  const bool numeric = criterion->TestFlag(CQNStdSearchCrit::kFlagNumeric);
  CLunexString operatorId = parts.m_operatorId;
  CLunexString operatorText = parts.m_operatorText;
  if (operatorId == "LOG_BETWEEN" && parts.m_dataRows.size() < 2) {
    operatorId = "LOG_LE";
    const auto found = SProfileRelationalOperators().find(operatorId);
    if (found == SProfileRelationalOperators().end()) return false;
    operatorText = found->second;
  }
  CLunexString literal;
  if (operatorId == "LOG_BETWEEN") {
    CLunexString upper;
    GetSubmittedValue(upper, attribute, SProfileRowText(*parts.m_dataRows[1], "STORELPATH"), "RAW");
    CLunexString upperLiteral;
    if (!MakeLiteral(parts.m_value, numeric, literal) || !MakeLiteral(upper, numeric, upperLiteral))
      return false;
    return FillSProfilePattern(operatorText, {column, literal, column, upperLiteral}, output);
  }
  if (operatorId == "LOG_LIKE") {
    if (parts.m_value.empty()) return false;
    CLunexString quoted = CSQLBuilder::QuoteText(parts.m_value);
    // The wildcard becomes "%" at once, since this condition does not pass through BuildNodeQuery.
    // The replacement works on the quoted value only, so column and operator text are left alone.
    ReplaceAllSProfile(quoted, "*", "%");
    output =
        (HasTranslator(attribute) ? "TRANSLATE(" + column + ")" : column) + " " + operatorText + " " + quoted;
    return true;
  }
  if (!MakeLiteral(parts.m_value, numeric, literal)) return false;
  output = column + operatorText + literal;
  return true;
}

bool CQNSProfileXMLBuilder::BuildNodeQuery(const CLunexString& innerQuery, CLunexString& output) {
  CSCritProfile* profile = LoadedProfile();
  if (profile == nullptr || profile->empty()) return false;
  const auto andFound = SProfileLogicalOperators().find("LOG_AND");
  const CLunexString andText =
      andFound != SProfileLogicalOperators().end() ? andFound->second : CLunexString();
  // The levels from the innermost out: the last criterion always has one, the others only
  // with a condition.
  CLunexString query = innerQuery;
  // Each level wraps the one before, so a class must satisfy all conditions. With criteria A, B
  // and C and a condition only for A, the level of C wraps the inner query without a condition, B
  // is skipped, and the level of A goes around the result. The unsigned index is tested before it
  // is lowered, so the loop ends at 0.
  for (size_t position = profile->size(); position-- > 0;) {
    CQNStdSearchCrit& criterion = (*profile)[position];
    CLunexString condition;
    const bool hasCondition = BuildValueCondition(criterion.m_attribute, criterion, condition);
    if (!hasCondition && position + 1 != profile->size()) continue;
    CLunexString level = "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_CLASS IN (";
    level += query;
    level += ") ";
    if (hasCondition) {
      level += andText;
      level += " ";
      level += condition;
    } else {
      level += " ";
    }
    query = level;
  }
  // Done once on the finished statement, so no "%" from a value is present while the levels are
  // put together.
  ReplaceAllSProfile(query, kSProfileWildcardMark, "%");
  output = query;
  return true;
}

bool CQNSProfileXMLBuilder::BuildSearchQuery() {
  CLunexString relationName;
  // A missing entry leaves the text empty, which is the answer then.
  (void)CQNSStore::GetString(JoinBase(m_treeRelationKey), relationName);
  // The relation can be left unset and then defaults to TR_LEAVES, but without a parent there is
  // no node to search below, and nothing is written to the store.
  if (relationName.empty()) relationName = "TR_LEAVES";
  CLunexString parent;
  // A missing entry leaves the text empty, which is the answer then.
  (void)CQNSStore::GetString(JoinBase(m_parentKey), parent);
  if (parent.empty()) return false;
  const CRelation relation(relationName, kSProfileMinDistance, kSProfileMaxDistance);
  const CLunexString nodeQuery = relation.GetSQL(parent);
  CLunexString key;
  // MakeStoreKey always succeeds. A write the store refuses leaves the entry unset, which later reads take as
  // empty.
  (void)MakeStoreKey("NODELIST", key, "", true);
  (void)CQNSStore::SetString(key, nodeQuery);
  CLunexString query;
  // The node query is the innermost SELECT, which the criteria then narrow down. It has already
  // been stored under NODELIST at this point.
  if (!BuildNodeQuery(nodeQuery, query)) return false;
  // MakeStoreKey always succeeds.
  (void)MakeStoreKey("SQL", key, "", true);
  // RunSearch reads the statement from this entry, so this method has to succeed before a search
  // can run on the current values.
  return CQNSStore::SetString(key, query);
}

bool CQNSProfileXMLBuilder::BuildColumnCondition(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                                 CLunexString& selectColumns, CLunexString& conditions) {
  if (m_columnDescriptions == nullptr) return false;
  const auto described = m_columnDescriptions->find(attribute);
  if (described == m_columnDescriptions->end()) return false;
  const CLunexString& column = described->second.m_columnName;
  // The type comes from the description of the result column, not from the criterion's numeric
  // flag as in the other conditions.
  const bool numeric = described->second.m_dataType == "NUMERIC";
  CValueParts parts;
  if (!ReadValueParts(attribute, criterion, parts)) return false;
  CLunexString literal;
  if (!MakeLiteral(parts.m_value, numeric, literal)) return false;
  CLunexString condition;
  // An exact match compares the column, with the range case decided by its own "_FLAG" column.
  // Otherwise the criterion becomes a distance limit. The checks that can fail come before either
  // output text is extended, so a false result leaves both as they were.
  if (criterion.TestFlag(CQNStdSearchCrit::kFlagExactMatch)) {
    // An operator with "%s" places, as for LOG_BETWEEN, cannot be put between column and literal
    // as is done below.
    if (parts.m_operatorText.find('%') != CLunexString::npos) {
      LogSProfile("the operator of " + attribute + " is a pattern; no column condition");
      return false;
    }
    condition = "(IsRange(" + column + "_FLAG)=1 AND IsInRange(" + literal + "," + column +
                ")) OR (IsRange(" + column + "_FLAG)=0 AND " + column + parts.m_operatorText + literal + ")";
  } else {
    // The leading comma continues the caller's select list. Metric "M", column "W" and literal 5
    // add ",DIST(M,W,5) AS W_DIST", and the condition then refers to that alias.
    selectColumns +=
        ",DIST(" + criterion.m_metric + "," + column + "," + literal + ") AS " + column + "_DIST";
    char distance[64];
    // Written with six decimals: a maximum distance of 0.5 gives "W_DIST<=0.500000".
    std::snprintf(distance, sizeof distance, "%lf", criterion.m_maxDistance);
    condition = column + "_DIST<=" + distance;
  }
  conditions += "(" + condition + ")";
  return true;
}

bool CQNSProfileXMLBuilder::BuildColumnConditions(CLunexString& selectColumns, CLunexString& output) {
  CSCritProfile* profile = LoadedProfile();
  if (profile == nullptr) return false;
  const auto andFound = SProfileLogicalOperators().find("LOG_AND");
  const CLunexString separator =
      " " + (andFound != SProfileLogicalOperators().end() ? andFound->second : CLunexString()) + " ";
  CLunexString conditions;
  for (CQNStdSearchCrit& criterion : *profile) {
    if (BuildColumnCondition(criterion.m_attribute, criterion, selectColumns, conditions))
      conditions += separator;
  }
  // Every condition added is followed by the separator, so the last one has to go: "(a) AND (b)
  // AND " becomes "(a) AND (b)". The size test keeps the subtraction from wrapping round when
  // there are no conditions, and the result is then empty but still true.
  if (conditions.size() >= separator.size() &&
      conditions.compare(conditions.size() - separator.size(), separator.size(), separator) == 0) {
    conditions.erase(conditions.size() - separator.size());
  }
  output = conditions;
  return true;
}

int CQNSProfileXMLBuilder::RunSearch(const CLunexString& resultPath, const CLunexString& classId) {
  CLunexString sqlKey;
  // MakeStoreKey always succeeds.
  (void)MakeStoreKey("SQL", sqlKey, "", true);
  CLunexString query;
  // The statement must have been stored by BuildSearchQuery. With none, or with no data server,
  // the answer is 0 and earlier results stay where they are.
  if (!CQNSStore::GetString(sqlKey, query) || query.empty() || m_dataServer == nullptr) return 0;
  CLunexString target;
  if (resultPath.empty()) {
    // MakeStoreKey always succeeds.
    (void)MakeStoreKey("RESULTS", target, "", true);
  } else {
    target = JoinBase(resultPath);
  }
  // Without a class the records are copied into the store as they are found; with a class the
  // result becomes a table object built on that class, which runs the statement itself.
  if (classId.empty()) {
    CDBRecSet handle;
    const int32_t count = m_dataServer->SelectRows(m_dataServer->GetStandardDB(), query, handle);
    // There may be no old results to remove. The answer is the rows the query found; the store
    // holds those whose containers exist.
    (void)CQNSStore::Remove(target);
    if (count > 0)
      (void)m_dataServer->CopyRecordSetToStore(handle.GetRecSet(), &CQNSStore::Root(), target, "");
    return count;
  }
  CQNContainer* container = m_dataServer->GetContainer(classId);
  if (container == nullptr) return 0;
  // The local table only serves to put one into the store and ends with this call. The statement
  // therefore runs on the instance read back from the store, which stays available under the
  // target path.
  CQNZTable table(*container);
  if (!CQNSStore::SetObject(target, &table, true)) return 0;
  IQNObject* stored = nullptr;
  // The type id is checked before the static_cast below, which does no check of its own.
  if (!CQNSStore::GetObject(target, stored) || stored == nullptr || stored->GetTypeId() != kObjTypeZTable)
    return 0;
  auto* storedTable = static_cast<CQNZTable*>(stored);
  // The table takes any statement text; a failed update leaves it without rows, so the count
  // below is 0.
  (void)storedTable->SetValueText("SQL", query, nullptr);
  (void)storedTable->Execute("UPDATE", nullptr);
  return storedTable->GetCount();
}
