// DataServiceBuiltins.cpp - the SQL-building built-ins: stored statements and the item lists of
// drop-down lists built from database queries.
//
// The tables, columns, conditions and ORDER BY texts a catalogue script gives the combo-box
// builders go into the query as given. The values read from the store go in as quoted literals
// (quotes doubled). An operator read from the store is used only when it is an operator id of
// the catalogue or one of the plain relational operators; any other text builds no query.
#include "script/builtins/DataServiceBuiltins.h"

#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/web/GuiText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/DatabaseBuiltins.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// One combo-box query.
struct ComboSpec {
  // One entry of the Conditions option of CreateCombobox4. The text in attr serves twice: as the
  // column in the SQL and as the path below commonPath where the value to compare with is read.
  // When opPath is filled, the operator is read from the store at that path and op is ignored.
  struct SCondition {
    CLunexString attr;
    CLunexString op;
    CLunexString opPath;
  };
  CLunexString format;
  // Empty stands for the standard database; a name is looked up with GetDB.
  CLunexString dbId;
  // Its meaning hangs on infer: with infer it is the FROM part, without infer it is the whole
  // query up to the WHERE. If both are empty, no query is built and only a stored unit list can be
  // the answer.
  CLunexString dataSource;
  CLunexString infer;
  bool translate = false;
  // Has an effect only together with infer, because the filter on empty values needs the column
  // name.
  bool allowEmptyEntries = false;
  // The store path below which the values of the conditions are read. CreateCombobox4 leaves it
  // empty when the option is missing, and BuildComboItems tests for that.
  CLunexString commonPath;
  // Column names separated by commas. It is split into conditionColumns only while that list is
  // empty, so columns given as an object win over this text.
  CLunexString conditionText;
  std::vector<SCondition> conditions;
  std::vector<CLunexString> conditionColumns;
  CLunexString extraCondition;
  CLunexString orderBy;
};

// None makes ComboItems return before it runs the query, so an unknown format costs no database
// access.
enum class EComboFormat { None, Xml, Html };

// Case does not matter, so "xml" and "XML" are the same format.
EComboFormat ComboFormatOf(const CLunexString& format) {
  if (CompareNoCase(format.c_str(), "XML") == 0) return EComboFormat::Xml;
  if (CompareNoCase(format.c_str(), "HTML") == 0) return EComboFormat::Html;
  return EComboFormat::None;
}

// A missing entry and an empty one look the same to callers: the text is cleared on failure, so
// nothing depends on what GetString left in it.
CLunexString ComboStoreText(const CLunexString& path) {
  CLunexString text;
  if (!CQNSStore::GetString(path, text)) text.clear();
  return text;
}

// An item text escaped for the GUI description; in an "XML" list "=" would split the item.
CLunexString ComboItemText(CLunexString text, EComboFormat format) {
  EscapeGuiTextDouble(text);
  if (format == EComboFormat::Xml) EscapeEqualSign(text);
  return text;
}

// Runs the query and makes the item list of its rows; empty for an unknown format, a failing
// query or no rows.
CLunexString ComboItems(CDBConnection* connection, const CLunexString& query, EComboFormat format,
                        bool translate) {
  CDBServer* server = BuiltinDBServer();
  if (server == nullptr || connection == nullptr || format == EComboFormat::None) return {};
  CDBRecSet rows;
  // The count covers two cases at once: a failing query and one without rows both end in an empty
  // list.
  if (server->Select(connection, query, rows, true, false) <= 0) return {};
  // With one column the value is its own text. In the XML format a row ("7", "Bolt") becomes
  // "7=Bolt|", and a row with only "M8" becomes "M8=M8|".
  const bool hasText = rows.GetNumFields() > 1;
  CLunexString items;
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    const CLunexString value(rows.GetString(0).Str());
    CLunexString text = hasText ? CLunexString(rows.GetString(1).Str()) : value;
    // The translation comes before the escaping, since the lookup needs the text id as the
    // database holds it. The value is never translated, so a selection submits the same value in
    // each language.
    if (translate) text = TranslateTextId(text);
    text = ComboItemText(text, format);
    if (format == EComboFormat::Xml) {
      items += value + "=" + text + "|";
    } else {
      items += "<option value=\"" + value + "\">" + text + "</option>\n";
    }
  }
  // Each XML item ends in a bar, which separates items and must not follow the last one:
  // "1=A|2=B|" becomes "1=A|2=B". The check for empty matters because pop_back on an empty string
  // is undefined. The HTML items keep their final line break.
  if (format == EComboFormat::Xml && !items.empty()) items.pop_back();
  return items;
}

// The condition that the column equals the store text at the path; nothing for an empty text.
void AddComboValueCondition(std::vector<CLunexString>& conditions, const CLunexString& column,
                            const CLunexString& op, const CLunexString& path) {
  // Skipping an empty value means that a field not filled in yet does not narrow the list, where a
  // comparison with '' would leave next to nothing in it. For the column MAT, the operator "=" and
  // the stored text O'Neil the condition is MAT = 'O''Neil'.
  const CLunexString value = ComboStoreText(path);
  if (value.empty()) return;
  conditions.push_back(column + " " + op + " " + CSQLBuilder::QuoteText(value));
}

// The query with its WHERE and ORDER BY parts.
CLunexString ComboQuery(CLunexString query, const std::vector<CLunexString>& conditions,
                        const CLunexString& orderBy) {
  // The first condition opens the WHERE clause and the later ones are joined by AND: A = '1' and B
  // = '2' give " WHERE A = '1' AND B = '2'". The query passed in must therefore not have a WHERE
  // clause of its own when there are conditions.
  for (size_t i = 0; i < conditions.size(); ++i) query += (i == 0 ? " WHERE " : " AND ") + conditions[i];
  if (!orderBy.empty()) query += " ORDER BY " + orderBy;
  return query;
}

// The catalogue's relational operators (operator id to SQL text), read once a server is there.
const std::map<CLunexString, CLunexString>& ComboRelationalOperators(CDBServer& server) {
  // Shared by all calls for the life of the program, so a change to the operator table shows only
  // after a restart.
  static std::map<CLunexString, CLunexString> operators;
  static bool loaded = false;
  // Without a standard database the flag stays false and the next call tries again. Once there is
  // one, the flag is set before the query runs, so a failing query is not repeated for each
  // condition; the map then keeps what it has.
  if (!loaded && server.GetStandardDB() != nullptr) {
    loaded = true;
    (void)server.SelectPairs(server.GetStandardDB(), "SELECT ID,SQL_REPR FROM OPERATOREN WHERE TYPE='REL'",
                             operators);
  }
  return operators;
}

// The whole text has to match one entry; ignoring case matters only for LIKE.
bool IsPlainRelationalOperator(const CLunexString& op) {
  static constexpr std::array<const char*, 7> kPlain = {"=", "<>", "<", "<=", ">", ">=", "LIKE"};
  for (const char* plain : kPlain)
    if (CompareNoCase(op.c_str(), plain) == 0) return true;
  return false;
}

// The SQL operator of a condition; false when an operator read from the store is neither an
// operator id nor a plain relational operator.
bool ComboOperator(CDBServer& server, const ComboSpec& spec, const ComboSpec::SCondition& condition,
                   CLunexString& op) {
  // A filled opPath decides the source, even if nothing is stored there. In that case the text is
  // empty and ends up as "=" below, not as the operator in condition.op.
  const bool fromStore = !condition.opPath.empty();
  op = fromStore ? ComboStoreText(JoinStorePath(spec.commonPath, condition.opPath)) : condition.op;
  const auto& operators = ComboRelationalOperators(server);
  // Ids from both sources are replaced by their SQL text. A text from the script that is no id
  // passes as written; the check in the next branch is for operators read from the store.
  if (const auto found = operators.find(op); found != operators.end()) {
    op = found->second;
  } else if (fromStore && !op.empty() && !IsPlainRelationalOperator(op)) {
    QNLogTrace::GetInstance().GetStream() << "Orbisk: combobox operator refused: '" << op << "'\n";
    // The caller gives up the whole list on false. Leaving out just this condition would widen the
    // query and offer entries that the catalogue meant to exclude.
    return false;
  }
  // Covers a condition without an operator as well as an opPath with nothing stored there.
  if (op.empty()) op = "=";
  return true;
}

// For "A.B.UNITS" the answer is "UNITS"; a path without a dot is returned whole.
CLunexString LastPathComponent(const CLunexString& path) {
  const size_t dot = path.rfind('.');
  return dot == CLunexString::npos ? path : CLunexString(path.substr(dot + 1));
}

// Shared end of CreateCombobox2, 3 and 4. It settles the base query first, then collects the
// conditions in a fixed order (no empty entries, extra condition, columns, single conditions with
// operators), and last runs the query through ComboItems. The spec is not const because a
// comma-separated condition text is split into its conditionColumns.
CLunexString BuildComboItems(ComboSpec& spec) {
  const EComboFormat format = ComboFormatOf(spec.format);
  std::vector<CLunexString> conditions;
  CLunexString query = spec.dataSource;
  if (!spec.infer.empty()) {
    // With infer "NAME" and data source "PARTS" the query is SELECT DISTINCT NAME FROM PARTS, and
    // unless empty entries are allowed the condition NAME<>'' joins the list. The condition uses
    // the whole infer text as its left side, so it fits a single column.
    query = "SELECT DISTINCT " + spec.infer + " FROM " + spec.dataSource;
    if (!spec.allowEmptyEntries) conditions.push_back(spec.infer + "<>''");
  }
  // Reached only when infer and dataSource are both empty, since infer alone already makes a
  // query. This branch comes before the server is fetched, so a stored unit list works without a
  // database.
  if (query.empty()) {
    if (spec.commonPath.empty() || format != EComboFormat::Xml) return {};
    const CLunexString last = LastPathComponent(spec.commonPath);
    if (last != "UNITS" && last != "UNITIDS") return {};
    // The stored text is an item list already: its "=" and "|" stay.
    CLunexString units = ComboStoreText(spec.commonPath);
    EscapeGuiTextDouble(units);
    return units;
  }
  CDBServer* server = BuiltinDBServer();
  if (server == nullptr) return {};
  // Goes into the AND chain as written. An OR inside it needs its own parentheses, because AND
  // binds more tightly in SQL.
  if (!spec.extraCondition.empty()) conditions.push_back(spec.extraCondition);
  if (spec.conditionColumns.empty() && !spec.conditionText.empty()) {
    size_t start = 0;
    // For "A,B" the first pass takes substr(0, 1), "A", and moves start to 2. The second finds no
    // comma, and npos - start is still far longer than the rest, so substr stops at the end of the
    // text and gives "B". The check for npos follows the push, so that the last name is not lost.
    // Blanks around a comma stay part of the name.
    for (size_t comma = spec.conditionText.find(',');; comma = spec.conditionText.find(',', start)) {
      spec.conditionColumns.push_back(spec.conditionText.substr(start, comma - start));
      if (comma == CLunexString::npos) break;
      start = comma + 1;
    }
  }
  // The column name is also the last part of the store path: with the column WIDTH the value comes
  // from WIDTH below commonPath.
  for (const CLunexString& column : spec.conditionColumns)
    AddComboValueCondition(conditions, column, "=", JoinStorePath(spec.commonPath, column));
  for (const ComboSpec::SCondition& condition : spec.conditions) {
    CLunexString op;
    // One refused operator empties the whole list; no query has run by then.
    if (!ComboOperator(*server, spec, condition, op)) return {};
    AddComboValueCondition(conditions, condition.attr, op, JoinStorePath(spec.commonPath, condition.attr));
  }
  // An unknown database name may give no connection; ComboItems checks for null and answers with
  // an empty list.
  CDBConnection* connection = spec.dbId.empty() ? server->GetStandardDB() : server->GetDB(spec.dbId);
  return ComboItems(connection, ComboQuery(query, conditions, spec.orderBy), format, spec.translate);
}

// The member values of an object as texts, in member order.
std::vector<CLunexString> MemberTexts(const OBVal& object) {
  std::vector<CLunexString> texts;
  // The member names play no part, only the values count.
  for (const auto& [stored, value] : object.GetObject()->GetMembers()) texts.push_back(value->GetString());
  return texts;
}

// The member's text, "0" when absent; "0" then stands for an empty text.
CLunexString OptionText(const OBVal& object, const char* name) {
  // The name has to pass through ToKey with the same object, so that it is looked up in the form
  // the object uses for its keys.
  const OBVal* member = object.GetObject()->FindMember(OBVal(name).ToKey(object.GetObject()));
  CLunexString text = member != nullptr ? member->GetString() : CLunexString("0");
  // Absent, empty and "0" all come out as an empty text, so a script can write 0 for an option it
  // does not use.
  if (text == "0") text.clear();
  return text;
}

bool OptionTruth(const OBVal& object, const char* name) {
  const OBVal* member = object.GetObject()->FindMember(OBVal(name).ToKey(object.GetObject()));
  return member != nullptr && member->ToBool();
}

// Argument n as text; empty when the call has fewer arguments.
CLunexString OptText(QNBExecContext& context, TreeNode& call, int n) {
  // Arguments count from 1. The check keeps ArgText from being asked for an argument the call does
  // not have.
  return n <= ArgCount(call) ? ArgText(context, call, n) : CLunexString();
}

// Answers the finished SQL text of a stored statement without running it. The variable map is
// empty, so unlike dbexecutestatement this built-in does not hand over the run's dialog variables.
// The connection name that BuildStatement reports is dropped.
void DbBuildSql(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgText(context, call, 1);
  CDBServer* server = BuiltinDBServer();
  CLunexString connectionName;
  const CStatementVariableMap contextObjects;
  call.SetValue(OBVal(
      server != nullptr ? server->BuildStatement(id, context.GetSessionPath(), contextObjects, connectionName)
                        : CLunexString()));
}

// ---- catalogue objects of the data server ----

CDataServer* BuiltinDataServer() { return dynamic_cast<CDataServer*>(GetCurrentDataServer()); }

// The catalogue object of the name, loaded when it is not cached; null without a data server.
CQNContainer* DataObject(const CLunexString& name) {
  CDataServer* server = BuiltinDataServer();
  return server != nullptr && !name.empty() ? server->GetContainer(name) : nullptr;
}

// Copies of the containers at key[0], key[1], ... below the session path, numbered without gaps.
void StoreContainerCopies(QNBExecContext& context, const std::vector<CQNContainer*>& containers,
                          const CLunexString& key) {
  // Moves on only after a copy was stored. With the containers A, null and B the copies land at
  // key[0] and key[1], so a script can count up until an index is missing.
  int index = 0;
  for (CQNContainer* container : containers) {
    if (container == nullptr) continue;
    IQNObject* copy = container->Clone();
    if (copy == nullptr) continue;
    // The copy belongs to this function until SetObject succeeds; from then on the store holds it
    // and it must not be deleted here.
    if (CQNSStore::SetObject(SinglePath(context, MakeIndexedKey(key, index)), copy, false)) {
      ++index;
    } else {
      delete copy;
    }
  }
}

// Answers the number the server found, not the number stored: null entries and copies the store
// refused make the two differ.
int RelatedCopies(QNBExecContext& context, const CLunexString& nodeId, const CRelation& relation,
                  const CLunexString& key) {
  CDataServer* server = BuiltinDataServer();
  if (server == nullptr) return 0;
  std::vector<CQNContainer*> containers;
  const int found = server->GetRelatedContainers(nodeId, relation, containers);
  StoreContainerCopies(context, containers, key);
  return found;
}

// dscopy(name, key [, sql]): a copy of the catalogue object at S.key; with a query its first
// row's columns are assigned to the copy's attributes of the same names.
void DsCopy(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString key = ArgText(context, call, 2);
  const CLunexString sql = OptText(context, call, 3);
  CDataServer* dataServer = BuiltinDataServer();
  CQNContainer* original = DataObject(name);
  auto* copy = original != nullptr ? dynamic_cast<CQNContainer*>(original->Clone()) : nullptr;
  if (copy == nullptr) {
    call.SetValue(OBVal(false));
    return;
  }
  bool found = true;
  if (!sql.empty()) {
    // dataServer needs no check of its own here: a copy exists only if DataObject found an
    // original, and that takes a data server.
    CDBServer* server = dataServer->GetDBServer();
    CDBRecSet handle;
    // A query that fails or has no row turns the result to false but does not stop the copy: it is
    // still stored below, with the attributes of the original. A script that gets false may
    // therefore find an object at the key.
    found = server != nullptr && server->Select(dataServer->GetStandardDB(), sql, handle, true, false) > 0 &&
            handle.GetRecSet() != nullptr;
    if (found) (void)copy->LoadFromRecord(*handle.GetRecSet());
  }
  if (!CQNSStore::SetObject(SinglePath(context, key), copy, false)) {
    delete copy;
    found = false;
  }
  call.SetValue(OBVal(found));
}

void DsQueryClassIdFromIdent(QNBExecContext& context, TreeNode& call) {
  const CLunexString ident = ArgText(context, call, 1);
  CDataServer* server = BuiltinDataServer();
  call.SetValue(
      OBVal(server != nullptr && !ident.empty() ? server->FindClassByIdent(ident) : CLunexString()));
}

// Sets no result, in line with its table row; dscopybyrelation is the variant that tells how many
// were found.
void DsCopyChildren(QNBExecContext& context, TreeNode& call) {
  const CLunexString nodeId = ArgText(context, call, 1);
  (void)RelatedCopies(context, nodeId, CRelation(CRelation::TR_CHILD), ArgText(context, call, 2));
}

void DsCopyByRelation(QNBExecContext& context, TreeNode& call) {
  const CLunexString nodeId = ArgText(context, call, 1);
  const CRelation relation(ArgText(context, call, 2), CLunexString(), CLunexString());
  call.SetValue(OBVal(RelatedCopies(context, nodeId, relation, ArgText(context, call, 3))));
}

void DsGetTreeDepth(QNBExecContext& context, TreeNode& call) {
  const CLunexString classId = ArgText(context, call, 1);
  CDataServer* server = BuiltinDataServer();
  call.SetValue(OBVal(server != nullptr ? server->GetMaxHierarchyDistance(classId) : 0));
}

// The path comes first and the object name second. An unknown object, or one without a value at
// the path, gives an empty text, which a script cannot tell from an empty value.
void DsGetString(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgText(context, call, 1);
  CQNContainer* object = DataObject(ArgText(context, call, 2));
  CLunexString text;
  CVariant value;
  if (object != nullptr && object->GetValue(path, value, nullptr))
    CFormatStd::Instance().FormatValue(text, value);
  call.SetValue(OBVal(text));
}

void DsSetString(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgText(context, call, 1);
  CQNContainer* object = DataObject(ArgText(context, call, 2));
  const CLunexString text = ArgText(context, call, 3);
  // The value is set on the object the data server hands out, not on a copy as dscopy makes, so
  // other users of that object see the change.
  call.SetValue(OBVal(object != nullptr && object->SetValue(path, CVariant(text), nullptr) ? 1 : 0));
}

// ---- search-form builders of the session's page expander ----

// The builder for the profile (argument 1) and the mask (argument 2), given the session path and
// the run's dialog variables; null when the host has none.
ISProfileXMLBuilder* SessionProfileBuilder(QNBExecContext& context, TreeNode& call, bool create) {
  const CLunexString profile = ArgText(context, call, 1);
  const CLunexString mask = ArgText(context, call, 2);
  IQNBuiltinHost* host = GetBuiltinHost();
  // The create flag is passed on to the host; spexecsql is the only built-in here that sets it.
  ISProfileXMLBuilder* builder =
      host != nullptr ? host->GetSearchProfileBuilder(context.GetSessionPath(), context.GetDialogVariables(),
                                                      profile, mask, create)
                      : nullptr;
  if (builder != nullptr) {
    // Done on each call and before the caller gets the builder, so that a query is built from the
    // session path and dialog variables of the current run.
    builder->SetStorePath(context.GetSessionPath());
    (void)builder->SetSubmittedValues(&context.GetDialogVariables());  // always true
  }
  return builder;
}

// A builder that finds no parent node or builds no query leaves the store as it was; scripts
// read "SQL" and "NODELIST" and see that.
void SpBuildSql(QNBExecContext& context, TreeNode& call) {
  if (ISProfileXMLBuilder* builder = SessionProfileBuilder(context, call, false))
    (void)builder->BuildSearchQuery();
}

void SpBuildSqlWhere(QNBExecContext& context, TreeNode& call) {
  CLunexString condition;
  if (ISProfileXMLBuilder* builder = SessionProfileBuilder(context, call, false)) {
    (void)builder->BuildSearchQuery();
    // The query is built first and the criterion asked for afterwards. Clearing on failure keeps a
    // partly filled text from reaching the script, which would paste it into a WHERE clause.
    if (!builder->GetCriterionCondition(ArgText(context, call, 3), condition)) condition.clear();
  }
  call.SetValue(OBVal(condition));
}

void SpExecSql(QNBExecContext& context, TreeNode& call) {
  int rows = 0;
  if (ISProfileXMLBuilder* builder = SessionProfileBuilder(context, call, true)) {
    (void)builder->BuildSearchQuery();
    // Both arguments are read into locals because C++ leaves the order open in which the arguments
    // of one call are evaluated, and script expressions can have side effects. They are evaluated
    // only when there is a builder.
    const CLunexString first = ArgText(context, call, 3);
    const CLunexString second = ArgText(context, call, 4);
    rows = builder->RunSearch(first, second);
  }
  call.SetValue(OBVal(rows));
}

// Only "PARENT", "PATH" and "TREL" are settings of a builder; other keys change nothing.
void SpSetValue(QNBExecContext& context, TreeNode& call) {
  if (ISProfileXMLBuilder* builder = SessionProfileBuilder(context, call, false)) {
    const CLunexString key = ArgText(context, call, 3);
    const CLunexString value = ArgText(context, call, 4);
    (void)builder->SetParameter(key, value);
  }
}

void DsQuerySProfileId(QNBExecContext& context, TreeNode& call) {
  const CLunexString classId = ArgText(context, call, 1);
  const int index = ArgInt(context, call, 2);
  CDataServer* server = BuiltinDataServer();
  call.SetValue(OBVal(server != nullptr ? server->GetSearchProfileId(classId, index) : CLunexString()));
}

// The node of the default tree that holds the container of the id; the end when none does.
CDataServer::CTreeIterator FindTreeNode(CDataServer::CContainerTree& tree, const CLunexString& id) {
  using CNode = CDataServer::CContainerTree::CNode;
  // A stack of its own instead of recursion, so a deep tree cannot exhaust the call stack. The
  // last child is taken first: a root with the children A and B is searched as root, B and what
  // lies below it, then A. If an id occurs twice, the node reached first in this order wins.
  std::vector<CNode*> pending;
  if (CNode* root = tree.GetRoot().GetNode(); root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    CNode* node = pending.back();
    pending.pop_back();
    // A node without a container is passed over, but its children are still searched.
    if (node->GetValue() != nullptr && node->GetValue()->GetId() == id)
      return CDataServer::CTreeIterator(node, CDataServer::CContainerTree::kEndPosition);
    for (CNode* child : node->GetChildren()) pending.push_back(child);
  }
  return CDataServer::CContainerTree::End();
}

void DsLoadSubtree(QNBExecContext& context, TreeNode& call) {
  const CLunexString nodeId = ArgText(context, call, 1);
  CDataServer* server = BuiltinDataServer();
  if (server == nullptr || server->GetDefaultTree() == nullptr) return;
  // Only nodes already in the default tree are found; for any other id nothing is loaded.
  const CDataServer::CTreeIterator node = FindTreeNode(*server->GetDefaultTree(), nodeId);
  // A node already expanded, or one below which nothing loads, is no error for a script.
  if (!node.IsEnd()) (void)server->LoadSubtree(node);
}

void DsQueryCfgProfileIdent(QNBExecContext& context, TreeNode& call) {
  const CLunexString productId = ArgText(context, call, 1);
  CDataServer* server = BuiltinDataServer();
  call.SetValue(OBVal(server != nullptr ? server->GetConfigProfileIdent(productId) : CLunexString()));
}

// DSsetStringEx(kind, name, path, value): the path and the value are evaluated only when the
// description exists.
void DsSetStringEx(QNBExecContext& context, TreeNode& call) {
  const int kind = ArgInt(context, call, 1);
  const CLunexString name = ArgText(context, call, 2);
  CDataServer* server = BuiltinDataServer();
  IQNObject* description = server != nullptr ? server->FindDataDescription(kind, name) : nullptr;
  if (description == nullptr) {
    call.SetValue(OBVal(false));
    return;
  }
  const CLunexString path = ArgText(context, call, 3);
  const CLunexString text = ArgText(context, call, 4);
  call.SetValue(OBVal(description->SetValue(path, CVariant(text), nullptr)));
}

void DsSetInstFlags(QNBExecContext& /*context*/, TreeNode& call) { call.SetValue(OBVal(false)); }

// Does not go through BuildComboItems: it always uses the standard database, has no filter on
// empty entries and no stored unit list. The order is format, source, column, translate flag,
// ORDER BY, store path, and from argument 7 on the condition columns.
void CreateCombobox1(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  const CLunexString format = OptText(context, call, 1);
  const CLunexString source = OptText(context, call, 2);
  const CLunexString column = OptText(context, call, 3);
  const bool translate = count >= 4 && ArgInt(context, call, 4) != 0;
  const CLunexString orderBy = OptText(context, call, 5);
  const CLunexString storePath = OptText(context, call, 6);
  // Without a column the source has to be a complete query; with one it is only the FROM part.
  const CLunexString query = column.empty() ? source : "SELECT DISTINCT " + column + " FROM " + source;
  const CLunexString basePath = SinglePath(context, storePath);
  std::vector<CLunexString> columns;
  if (count >= 7) {
    const OBVal seventh = EvalArg(context, call, 7);
    // An object in argument 7 carries all the columns, and later arguments are not read. Otherwise
    // each further argument is one column: a call with nine arguments gives three, from arguments
    // 7, 8 and 9.
    if (seventh.IsObject()) {
      columns = MemberTexts(seventh);
    } else {
      columns.push_back(seventh.GetString());
      for (int n = 8; n <= count; ++n) columns.push_back(OptText(context, call, n));
    }
  }
  std::vector<CLunexString> conditions;
  for (const CLunexString& name : columns)
    AddComboValueCondition(conditions, name, "=", JoinStorePath(basePath, name));
  CDBServer* server = BuiltinDBServer();
  if (server == nullptr) return call.SetValue(OBVal(""));
  call.SetValue(OBVal(ComboItems(server->GetStandardDB(), ComboQuery(query, conditions, orderBy),
                                 ComboFormatOf(format), translate)));
}

// CreateCombobox2 and 3 from argument `first` on (the format is argument 1).
void ComboSpecFromArgs(QNBExecContext& context, TreeNode& call, int first, ComboSpec& spec) {
  // With first = 2 the data source is argument 2, translate 3, empty entries 4, store path 5,
  // infer 6, conditions 7, extra condition 8 and ORDER BY 9. With first = 3 each of them sits one
  // place later.
  const int count = ArgCount(call);
  spec.format = OptText(context, call, 1);
  spec.dataSource = OptText(context, call, first);
  spec.translate = ArgInt(context, call, first + 1) != 0;
  spec.allowEmptyEntries = ArgInt(context, call, first + 2) != 0;
  spec.commonPath = SinglePath(context, OptText(context, call, first + 3));
  spec.infer = OptText(context, call, first + 4);
  // EvalArg must not be asked for a missing argument. The extra condition and ORDER BY come after
  // the conditions, so without the latter they are missing too.
  if (count < first + 5) return;
  const OBVal conditions = EvalArg(context, call, first + 5);
  if (conditions.IsObject()) {
    spec.conditionColumns = MemberTexts(conditions);
  } else {
    spec.conditionText = conditions.GetString();
  }
  spec.extraCondition = OptText(context, call, first + 6);
  spec.orderBy = OptText(context, call, first + 7);
}

void CreateCombobox2(QNBExecContext& context, TreeNode& call) {
  ComboSpec spec;
  ComboSpecFromArgs(context, call, 2, spec);
  call.SetValue(OBVal(BuildComboItems(spec)));
}

void CreateCombobox3(QNBExecContext& context, TreeNode& call) {
  ComboSpec spec;
  // The only difference from CreateCombobox2: argument 2 names the database, which pushes the
  // others back by one.
  spec.dbId = OptText(context, call, 2);
  ComboSpecFromArgs(context, call, 3, spec);
  call.SetValue(OBVal(BuildComboItems(spec)));
}

void CreateCombobox4(QNBExecContext& context, TreeNode& call) {
  const OBVal options = EvalArg(context, call, 1);
  if (!options.IsObject()) return;
  ComboSpec spec;
  spec.format = OptionText(options, "Format");
  // Applies to a missing Format, an empty one and "0", which OptionText all turns into an empty
  // text. A wrong name is kept and gives an empty list.
  if (spec.format.empty()) spec.format = "XML";
  spec.dbId = OptionText(options, "DBID");
  spec.dataSource = OptionText(options, "DataSource");
  spec.infer = OptionText(options, "Infer");
  spec.translate = OptionTruth(options, "Translate");
  spec.allowEmptyEntries = OptionTruth(options, "AllowEmptyEntries");
  const CLunexString commonPath = OptionText(options, "CommonPath");
  // Left empty on purpose when the option is missing: SinglePath would build a path from the empty
  // key, and BuildComboItems could no longer tell that no path was given.
  if (!commonPath.empty()) spec.commonPath = SinglePath(context, commonPath);
  spec.extraCondition = OptionText(options, "ExtraCondition");
  spec.orderBy = OptionText(options, "OrderBy");
  const OBVal* conditions = options.GetObject()->FindMember(OBVal("Conditions").ToKey(options.GetObject()));
  if (conditions != nullptr && conditions->IsObject()) {
    // Members can be mixed. An object such as Attr "WIDTH" with Op ">=" gives WIDTH >= '20' when
    // 20 is stored at WIDTH below the common path; a plain text is just a column and is compared
    // with "=".
    for (const auto& [stored, member] : conditions->GetObject()->GetMembers()) {
      if (member->IsObject()) {
        spec.conditions.push_back(
            {OptionText(*member, "Attr"), OptionText(*member, "Op"), OptionText(*member, "OpPath")});
      } else {
        spec.conditions.push_back({member->GetString(), {}, {}});
      }
    }
  } else {
    spec.conditionText = OptionText(options, "Conditions");
  }
  call.SetValue(OBVal(BuildComboItems(spec)));
}

void CreateTable1(QNBExecContext& context, TreeNode& call) {
  (void)EvalArg(context, call, 1);
  (void)EvalArg(context, call, 2);
  (void)EvalArg(context, call, 3);
  call.SetValue(OBVal(""));
}

// The argument count has to fit the body: bodies with optional arguments need -1 and check the
// count themselves, while the others read their arguments without asking. The rows with capitals
// have the lower-case flag off, so their names are registered as written.
constexpr SBuiltinRow kDataServiceBuiltins[] = {
    {"dbbuildsql", true, 1, true, DbBuildSql},
    {"dscopy", true, -1, true, DsCopy},
    {"dsqueryclassidfromident", true, 1, true, DsQueryClassIdFromIdent},
    {"dscopychildren", false, 2, true, DsCopyChildren},
    {"dscopybyrelation", true, 3, true, DsCopyByRelation},
    {"dsgettreedepth", true, 1, true, DsGetTreeDepth},
    {"dsgetstring", true, 2, true, DsGetString},
    {"dssetstring", true, 3, true, DsSetString},
    {"spbuildsql", false, 2, true, SpBuildSql},
    {"spbuildsqlwhere", true, 3, true, SpBuildSqlWhere},
    {"spexecsql", true, 4, true, SpExecSql},
    {"spsetvalue", false, 4, true, SpSetValue},
    {"dsquerysprofileid", true, 2, true, DsQuerySProfileId},
    {"dsloadsubtree", false, 1, true, DsLoadSubtree},
    {"dsquerycfgprofileident", true, 1, true, DsQueryCfgProfileIdent},
    {"DSsetStringEx", true, 4, false, DsSetStringEx},
    {"DSsetInstFlags", true, -1, false, DsSetInstFlags},
    {"CreateCombobox1", true, -1, false, CreateCombobox1},
    {"CreateCombobox2", true, -1, false, CreateCombobox2},
    {"CreateCombobox3", true, -1, false, CreateCombobox3},
    {"CreateCombobox4", true, 1, false, CreateCombobox4},
    {"CreateTable1", true, 3, false, CreateTable1},
};

// Constructing this object during static initialization is what registers the rows, so no call is
// needed for the registration itself.
const CBuiltinTable g_dataServiceBuiltins(kDataServiceBuiltins);

}  // namespace

// Reading the size refers to the table object. A call from elsewhere thus makes the linker take
// this object file out of a static library, where otherwise nothing might ask for it.
[[gnu::section(".text.startup")]] int LinkDataServiceBuiltins() {
  return static_cast<int>(g_dataServiceBuiltins.Size());
}

}  // namespace QNB
