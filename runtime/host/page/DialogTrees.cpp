// DialogTrees.cpp - the tree and menu kinds of the dialog-template expander.
//
// A tree or menu placeholder becomes nested GUI-description elements, one per node, children
// inside their parent. The nodes come from the catalogue's class hierarchy ("DS"), from a tree of
// nodes in the value store ("ST") or from the files of a folder ("FS"); a definition in the
// catalogue database (its rows over defaults) chooses the source and its bounds.
//
// Invariants:
//  1. The tree id reaches the definition query only as a quoted SQL literal.
//  2. Every walk is bounded by kMaxTreeDepth: hierarchies, store trees and folders come from data
//     and may loop. Folder links are listed but never entered.
//  3. A catalogue tree's cache file is named by the cache key made safe as a file name (no
//     separator, no point), so it always lies directly inside the cache folder.
//  4. The output is data: no expression in it runs (see the expander's safety invariants).
#include "host/page/CXMLDialogVarsTransformer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/COpFSReference.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "host/HostLimits.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "platform/files/FileSystem.h"

namespace {

// The reservation of a tree's or menu's output: catalogue trees run to thousands of nodes.
constexpr size_t kTreeOutputReservation = 1048576;

using CTreeItemAttributes = CXMLDialogVarsTransformer::CTreeItemAttributes;
using CTreeDefinition = std::map<CLunexString, CLunexString>;

CLunexString TreeParameter(const CTreeDefinition& definition, const char* name) {
  const auto found = definition.find(name);
  return found != definition.end() ? found->second : CLunexString();
}

// The defaults, then the definition rows of the tree in the table (name and value columns) on
// the data server's connection. Without rows or a data server the defaults stay.
CTreeDefinition ReadTreeDefinition(const CLunexString& treeId, const char* table, const char* idColumn,
                                   const char* nameColumn, const char* valueColumn) {
  CTreeDefinition definition = {{"STARTNODE", "ROOT"},
                                {"CONTEXT", "DS"},
                                {"TREEID", "PRODUCTS"},
                                {"NODERELATION", "TR_DESCENDANTS"},
                                {"LEVEL_UBOUND", "0"}};
  CDataServer* server = DialogDataServer();
  CDBServer* database = server != nullptr ? server->GetDBServer() : nullptr;
  if (database == nullptr) return definition;
  const CLunexString query =
      CLunexString("SELECT * FROM ") + table + " WHERE " + idColumn + "=" + CSQLBuilder::QuoteText(treeId);
  CStatementVariableMap rows;
  // A table that cannot be read gives no pairs, and the tree is shown without them.
  (void)database->SelectPairsByName(server->GetStandardDB(), query, nameColumn, valueColumn, rows);
  for (const auto& [name, value] : rows) definition[name] = value;
  return definition;
}

// The item attributes of the tree ("TREE_BESCHREIBUNG"): the pairs of consecutive rows of one
// ITEMID joined as ' name="value" ...'.
CTreeItemAttributes ReadTreeItemAttributes(const CLunexString& treeId) {
  CTreeItemAttributes attributes;
  CDBServer* server = DialogDatabaseServer();
  CDBRecSet rows;
  if (server == nullptr || server->SelectStatement("TREE_BESCHREIBUNG", rows, {{"TreeID", treeId}}) <= 0)
    return attributes;
  CLunexString previous;
  bool first = true;
  for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
    const CLunexString item = DialogField(rows, "ITEMID");
    CLunexString& text = attributes[item];
    if (first || item != previous) text = " ";
    text += DialogField(rows, "ATTR") + "=\"" + DialogField(rows, "VALUE") + "\" ";
    previous = item;
    first = false;
  }
  return attributes;
}

void LogTreeTooDeep(const CLunexString& treeId) {
  QNLogTrace::GetInstance().GetStream()
      << "[PAGE: tree '" << treeId << "' deeper than " << kMaxTreeDepth << " levels, not written further]\n";
}

// One item element: its id, label and url text.
struct CTreeItemText {
  CLunexString id;
  CLunexString label;
  CLunexString url;
};

// The element forms: catalogue and folder items carry the hand cursor and the extra attributes,
// store items neither; menu items have their own tag and an icon.
enum class ETreeItemForm { kHandCursor, kPlain, kMenu };

// Writes item elements into the output, one line each, indented one tab per level.
class CTreeElementWriter {
public:
  CTreeElementWriter(CLunexString& output, const CLunexString& tag, const CLunexString& extra,
                     const CTreeItemAttributes& attributes, const CLunexString& selected)
      : m_output(output), m_tag(tag), m_extra(extra), m_attributes(attributes), m_selected(selected) {}

  // An element with children follows (Close ends it); key finds its item attributes.
  void Open(int indent, const CTreeItemText& item, ETreeItemForm form, const CLunexString& key) {
    Write(indent, item, form, key, false);
  }
  void Leaf(int indent, const CTreeItemText& item, ETreeItemForm form, const CLunexString& key) {
    Write(indent, item, form, key, true);
  }
  void Close(int indent) {
    m_output.append(static_cast<size_t>(indent), '\t');
    m_output += "</" + m_tag + ">\r\n";
  }

private:
  void Write(int indent, const CTreeItemText& item, ETreeItemForm form, const CLunexString& key, bool leaf) {
    CLunexString line =
        "<" + m_tag + " ID=\"" + item.id + "\" label=\"" + item.label + "\" url=\"" + item.url + "\"";
    if (form == ETreeItemForm::kHandCursor) {
      line += CLunexString(leaf ? "  " : " ") + "onmouseover=\"makeHandcursor(this)\" " + m_extra +
              (leaf ? "/>" : ">");
    } else if (form == ETreeItemForm::kMenu) {
      line += CLunexString(" icon=\"/varmikgifs/blank.gif\" ") + (leaf ? "/>" : ">");
    } else {
      line += leaf ? " />" : ">";
    }
    const CLunexString attributes = AttributesOf(key);
    if (!attributes.empty()) line.insert(leaf ? line.rfind("/>") : line.find('>'), attributes);
    m_output.append(static_cast<size_t>(indent), '\t');
    m_output += line + "\r\n";
  }
  // The selected item takes the "SELECTED" attributes instead of its own.
  CLunexString AttributesOf(const CLunexString& key) const {
    if (!m_selected.empty() && key == m_selected) {
      const auto selected = m_attributes.find("SELECTED");
      if (selected != m_attributes.end()) return selected->second;
    }
    const auto own = m_attributes.find(key);
    return own != m_attributes.end() ? own->second : CLunexString();
  }

  CLunexString& m_output;
  CLunexString m_tag;
  CLunexString m_extra;
  const CTreeItemAttributes& m_attributes;
  CLunexString m_selected;
};

bool IsDescendingRelation(int kind) {
  return kind == CRelation::TR_DESCENDANTS || kind == CRelation::TR_DESCENDANTSNONLEAVES ||
         kind == CRelation::TR_DESCENDANTSNONMATS;
}
bool IsFlatRelation(int kind) {
  return kind == CRelation::TR_CHILD || kind == CRelation::TR_LEAVES || kind == CRelation::TR_CHILDNONMATS;
}

// The relation of the definition: levels 0 to 10000; TR_DESCENDANTS with a LEVEL_LBOUND takes
// the bounds LEVEL_LBOUND to LEVEL_UBOUND (0 meaning 10000).
CRelation MakeTreeRelation(const CTreeDefinition& definition) {
  constexpr int32_t kAllLevels = 10000;
  CRelation relation(TreeParameter(definition, "NODERELATION"), "0", std::to_string(kAllLevels));
  if (relation.GetKind() == CRelation::TR_DESCENDANTS && definition.count("LEVEL_LBOUND") != 0) {
    relation = CRelation(TreeParameter(definition, "NODERELATION"), TreeParameter(definition, "LEVEL_LBOUND"),
                         TreeParameter(definition, "LEVEL_UBOUND"));
    if (relation.GetMaxDistance() == 0) relation.SetDistances(relation.GetMinDistance(), kAllLevels);
  }
  return relation;
}

// Walks the catalogue hierarchy below a node and writes it as a tree or a menu.
class CCatalogTreeWalk {
public:
  CCatalogTreeWalk(CDataServer& server, CTreeElementWriter& writer, const CLunexString& treeId,
                   const CTreeDefinition& definition, const CRelation& relation, bool menu)
      : m_server(server),
        m_writer(writer),
        m_treeId(treeId),
        m_labelAttribute(TreeParameter(definition, "ITEMLABEL_ATTR")),
        m_translate(TreeParameter(definition, "TRANSLATE") == "true"),
        m_relation(relation),
        m_menu(menu) {}

  // The descending kinds from the node, with the relation's level bounds.
  void WriteDescending(CQNContainer& start) {
    WriteNode(start, m_relation.GetMinDistance(), m_relation.GetMaxDistance(), 0, 0);
  }

  // The flat kinds: the related nodes of the start node as one level (a tree opens the start
  // node around them; a menu leaves it out).
  void WriteFlat(CQNContainer& start, const CLunexString& definitionTreeId) {
    std::vector<CQNContainer*> related;
    // No relation gives no related containers: the level is flat.
    (void)m_server.GetRelatedContainers(definitionTreeId, start.GetId(), m_relation, related);
    const int indent = m_menu ? 0 : 1;
    if (!m_menu && related.empty()) {
      Leaf(0, start, m_translate);
      return;
    }
    if (!m_menu) m_writer.Open(0, ItemOf(start, m_translate), ETreeItemForm::kHandCursor, start.GetId());
    for (CQNContainer* node : related) {
      if (node != nullptr) Leaf(indent, *node, false);
    }
    if (!m_menu) m_writer.Close(0);
  }

private:
  // One node, the bounds as they stand for it (both one less for each level down). A level
  // above the lower bound is not written; its children move up.
  void WriteNode(CQNContainer& node, int32_t lower, int32_t upper, int indent, int level) {
    if (upper < 0) return;
    if (level >= kMaxTreeDepth) {
      LogTreeTooDeep(m_treeId);
      return;
    }
    bool written = lower <= 0;
    --lower;
    --upper;
    std::vector<CLunexString> children;
    if (m_menu ? !ReadMenuChildren(node, children) : !ReadTreeChildren(node, upper, written, children))
      return;
    if (upper < 0) children.clear();
    if (children.empty()) {
      if (written) Leaf(indent, node, m_translate);
      return;
    }
    if (written)
      m_writer.Open(indent, ItemOf(node, m_translate),
                    m_menu ? ETreeItemForm::kMenu : ETreeItemForm::kHandCursor, node.GetId());
    for (const CLunexString& id : children) {
      if (CQNContainer* child = m_server.GetContainer(id))
        WriteNode(*child, lower, upper, written ? indent + 1 : indent, level + 1);
    }
    if (written) m_writer.Close(indent);
  }

  // Trees: the non-leaf kinds write a node and read its children by the depth of the hierarchy
  // below it, each with its own child relation.
  bool ReadTreeChildren(CQNContainer& node, int32_t upper, bool& written,
                        std::vector<CLunexString>& children) {
    bool readChildren = true;
    int childKind = CRelation::TR_CHILD;
    if (m_relation.GetKind() == CRelation::TR_DESCENDANTSNONLEAVES) {
      const int distance = m_server.GetMaxHierarchyDistance(node.GetId());
      written = written && distance >= 1;
      readChildren = distance > 1;
      childKind = kNonLeafChildren;
    } else if (m_relation.GetKind() == CRelation::TR_DESCENDANTSNONMATS) {
      const int distance = m_server.GetMaxHierarchyDistance(node.GetId());
      written = written && distance >= 0;
      readChildren = distance >= 1;
      childKind = CRelation::TR_CHILDNONMATS;
    }
    if (readChildren && upper >= 0) children = ChildIds(node.GetId(), childKind);
    return true;
  }

  // Menus read children as TR_CHILD; false (the node left out) when a non-leaf kind finds none.
  bool ReadMenuChildren(CQNContainer& node, std::vector<CLunexString>& children) {
    children = ChildIds(node.GetId(), CRelation::TR_CHILD);
    return !children.empty() || m_relation.GetKind() == CRelation::TR_DESCENDANTS;
  }

  void Leaf(int indent, CQNContainer& node, bool translate) {
    m_writer.Leaf(indent, ItemOf(node, translate), m_menu ? ETreeItemForm::kMenu : ETreeItemForm::kHandCursor,
                  node.GetId());
  }

  // Tree items: the label is the translated node id without a label attribute, else that
  // attribute (translated when asked); the action names the element. Menu items: the label is
  // the attribute as it is, the action names the node.
  CTreeItemText ItemOf(CQNContainer& node, bool translate) const {
    const CLunexString nodeId = node.GetId();
    CTreeItemText item;
    item.id = m_treeId + "_" + nodeId;
    CLunexString label;
    if (m_menu || !m_labelAttribute.empty()) {
      label = node.GetValueText(m_labelAttribute, &CFormatStd::Instance(), nullptr);
      if (!m_menu && translate) label = QNB::TranslateTextId(label);
    } else {
      label = QNB::TranslateTextId(nodeId);
    }
    item.label = DialogEscaped(label);
    const CLunexString action = m_menu ? "MyQNSubmit('" + m_treeId + "', '" + nodeId + "')"
                                       : "MyQNSubmit('" + m_treeId + "', '" + item.id + "');";
    item.url = "javascript: " + action + ";";
    return item;
  }

  // The ids of the child relation's nodes below the node (tree relations carry the exclusion).
  std::vector<CLunexString> ChildIds(const CLunexString& nodeId, int childKind) const {
    CRelation children(childKind);
    if (!m_menu) children.SetExclusionList(m_relation.GetExclusionList());
    std::vector<CLunexString> ids;
    CDBRecSet rows;
    if (m_server.SelectRows(m_server.GetStandardDB(), children.GetSQL(nodeId), rows) <= 0) return ids;
    for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
      CLunexString id;
      if (rows.GetVal(0, id) && !id.empty()) ids.push_back(id);
    }
    return ids;
  }

  // The kind of the non-leaf children, which has no name.
  static constexpr int kNonLeafChildren = 7;

  CDataServer& m_server;
  CTreeElementWriter& m_writer;
  CLunexString m_treeId;
  CLunexString m_labelAttribute;
  bool m_translate;
  CRelation m_relation;
  bool m_menu;
};

// The catalogue object that keeps built trees ("PRGDOCS" with its attribute "TREECACHE"); null
// when the catalogue has none.
CQNContainer* TreeCacheObject(CDataServer& server) {
  CQNContainer* documents = server.GetContainer("PRGDOCS");
  return documents != nullptr && documents->GetEntries().count("TREECACHE") != 0 ? documents : nullptr;
}

CLunexString TreeCacheKey(const CLunexString& treeId, const CLunexString& startNode) {
  CLunexString key = treeId + startNode;
  MakeFileNameSafe(key);
  return key;
}

// The cached text of the key; empty when there is none.
CLunexString ReadTreeCache(CDataServer& server, const CLunexString& key) {
  CQNContainer* documents = TreeCacheObject(server);
  if (documents == nullptr || key.empty()) return {};
  // Selects the entry; whether the attribute knew the key shows in its content.
  (void)documents->SetValueText("TREECACHE.RAW", key, nullptr);
  return documents->GetValueText("TREECACHE.CONTENT", nullptr, nullptr);
}

// Writes the tree's text into "<cache folder>/<key>.txt" when the cache has a folder.
void WriteTreeCache(CDataServer& server, const CLunexString& key, const CLunexString& text) {
  CQNContainer* documents = TreeCacheObject(server);
  if (documents == nullptr || key.empty()) return;
  const CLunexString folder = documents->GetValueText("TREECACHE.VALUE.PATH", nullptr, nullptr);
  if (folder.empty()) return;
  // The key is one file name (invariant 3); the check keeps it so whatever made it.
  if (key.find_first_of("/\\") != CLunexString::npos || key.find("..") != CLunexString::npos) return;
  const std::string path = folder + "/" + key + ".txt";
  CFileReplaceFailure failure;
  if (!ReplaceFileContents(path, text + "\n", failure))
    QNLogTrace::GetInstance().GetStream()
        << "[PAGE: tree cache not written: " << DescribeFileReplaceFailure(path, failure) << "]\n";
}

bool DialogStartsWithDollar(const CLunexString& text) { return !text.empty() && text[0] == '$'; }

void RemoveTrailingSeparators(CLunexString& path) {
  while (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
}

// Writes the files and sub-folders of a folder as items, one level deeper for each sub-folder.
class CFolderTreeWalk {
public:
  CFolderTreeWalk(CTreeElementWriter& writer, const CLunexString& treeId, bool urlEncode)
      : m_writer(writer), m_treeId(treeId), m_urlEncode(urlEncode) {}

  void Write(const CLunexString& folder, const CLunexString& displayPath) {
    m_writer.Open(0, {SafeId(displayPath), displayPath, ""}, ETreeItemForm::kHandCursor, displayPath);
    Walk(folder, displayPath, 1);
    m_writer.Close(0);
  }

private:
  void Walk(const CLunexString& folder, const CLunexString& displayPath, int level) {
    if (level >= kMaxTreeDepth) {
      LogTreeTooDeep(m_treeId);
      return;
    }
    std::vector<CDirectoryEntry> entries;
    CDirectorySearch search;
    if (!search.Open(folder + "/*.*")) return;
    for (CDirectoryEntry entry; search.Next(entry);) {
      if (entry.name != "." && entry.name != "..") entries.push_back(entry);
    }
    // The order of a listing on the desktop platform: by name without case.
    std::sort(entries.begin(), entries.end(), [](const CDirectoryEntry& a, const CDirectoryEntry& b) {
      return CompareFileNamesNoCase(a.name, b.name) < 0;
    });
    for (const CDirectoryEntry& entry : entries) {
      const CLunexString label = DialogEscaped(entry.name);
      const CLunexString itemPath = displayPath + "\\" + label;
      if ((entry.attributes & kFileAttributeDirectory) != 0) {
        m_writer.Open(level, {SafeId(itemPath), label, ""}, ETreeItemForm::kHandCursor, itemPath);
        // A linked folder may lead back into the tree (invariant 2).
        if ((entry.attributes & kFileAttributeReparsePoint) == 0)
          Walk(folder + "/" + CLunexString(entry.name), displayPath + "/" + label, level + 1);
        m_writer.Close(level);
        continue;
      }
      const CLunexString size = entry.size > 0 ? CLunexString(std::to_string(entry.size)) : CLunexString();
      CLunexString opened = itemPath;
      if (m_urlEncode) UrlEncodeLatin1(opened);
      CLunexString url =
          "window.open('" + opened + "', 'Docs', 'width=620 height=600 toolbar=no resizable=yes')";
      url.Replace('\\', '/');
      m_writer.Leaf(level, {SafeId(itemPath), label + " (" + size + " Bytes)", url},
                    ETreeItemForm::kHandCursor, itemPath);
    }
  }

  CLunexString SafeId(const CLunexString& path) const {
    CLunexString id = m_treeId + "_" + path;
    MakeFileNameSafe(id);
    return id;
  }

  CTreeElementWriter& m_writer;
  CLunexString m_treeId;
  bool m_urlEncode;
};

// The greatest depth below the store-tree node after every item received its depth in "DEPTH"
// (1 for the items of the node itself); 0 for a node without items.
int MarkStoreTreeDepths(const CLunexString& treeId, const CLunexString& nodePath, int depth) {
  if (depth > kMaxTreeDepth) {
    LogTreeTooDeep(treeId);
    return 0;
  }
  int greatest = 0;
  const int count = CQNSStore::GetCount(nodePath);
  for (int index = 1; index <= count; ++index) {
    const CLunexString item = nodePath + "[" + CLunexString(std::to_string(index)) + "]";
    if (!CQNSStore::Exists(item)) continue;
    // A store that refuses the write leaves the depth out; the bound then reads it as absent.
    (void)CQNSStore::SetInt(item + ".DEPTH", depth);
    greatest = std::max(greatest, depth);
    const CLunexString children = item + ".TREEOBJ";
    if (CQNSStore::GetKind(children) == kNodeArray)
      greatest = std::max(greatest, MarkStoreTreeDepths(treeId, children, depth + 1));
  }
  return greatest;
}

// Empties and reserves the output; answers the id of the tree or menu, the key without "_CONTENT".
CLunexString StartTreeOutput(const CLunexString& key, CLunexString& output) {
  output.clear();
  output.reserve(kTreeOutputReservation);
  CLunexString treeId = key;
  treeId.Replace("_CONTENT", "");
  return treeId;
}

}  // namespace

bool CXMLDialogVarsTransformer::BuildTree(const CDlgInVarRow& row, const CLunexString& key,
                                          CLunexString& output) {
  const CLunexString treeId = StartTreeOutput(key, output);
  MarkOutputAsData();
  const CLunexString storeTree = JoinStorePath(m_sessionPath, row.context, row.variable) + "[1].TREEOBJ";
  const int greatestDepth = MarkStoreTreeDepths(treeId, storeTree, 1);
  const CTreeItemAttributes attributes = ReadTreeItemAttributes(treeId);
  const CTreeDefinition definition = ReadTreeDefinition(treeId, "TREE_DESCRIPTIONS", "ID", "ATTR", "VALUE");
  const CLunexString source = TreeParameter(definition, "CONTEXT");
  const CLunexString itemTag = definition.count("TREEITEMTAG") != 0 ? TreeParameter(definition, "TREEITEMTAG")
                                                                    : CLunexString("treeitem");
  const CLunexString selected = CatalogText(JoinStorePath(m_sessionPath, "", "TREE.SELECTED"));
  CLunexString startNode = TreeParameter(definition, "STARTNODE");

  if (source == "ST") {
    // A sub-tree that cannot be built leaves its items out; the rest of the tree is still written.
    (void)BuildStoreTreeItems(treeId, storeTree, output, greatestDepth, itemTag,
                              std::atoi(TreeParameter(definition, "LEVEL_UBOUND").c_str()), 0, attributes);
    return true;
  }
  CTreeElementWriter writer(output, itemTag, TreeParameter(definition, "XMLEXTRA_ATTR"), attributes,
                            selected);
  if (source == "FS") {
    if (DialogStartsWithDollar(startNode) && GetApplicationPathFinder() != nullptr)
      (void)ResolvePathKeyPrefix(*GetApplicationPathFinder(), startNode);  // an unknown key stays text
    CLunexString displayPath = DialogEscaped(startNode);
    const bool serverOnly = CatalogBool("CATALOG.AUTOSTARTINTERNETSERVER");
    if (serverOnly) {
      RemoveTrailingSeparators(displayPath);
      displayPath += "\\";
      (void)COpFSReference::ApplyAlias(displayPath);  // a folder without alias keeps its path
      RemoveTrailingSeparators(displayPath);
    }
    CFolderTreeWalk(writer, treeId, serverOnly && CatalogBool("CATALOG.URLENCODE"))
        .Write(startNode, displayPath);
    return true;
  }
  CDataServer* server = DialogDataServer();
  if (source != "DS" || server == nullptr) return true;

  if (DialogStartsWithDollar(startNode)) {
    startNode.Trim('$');
    startNode = CatalogText(JoinStorePath(m_sessionPath, "", startNode));
  }
  const CLunexString cacheKey = TreeCacheKey(treeId, startNode);
  output = ReadTreeCache(*server, cacheKey);
  if (!output.empty()) return true;
  CQNContainer* start = startNode.empty() ? nullptr : server->GetContainer(startNode);
  if (start == nullptr) return true;

  CRelation relation = MakeTreeRelation(definition);
  const CLunexString statementId = TreeParameter(definition, "SQLID_EXCLUDE");
  CDBServer* database = DialogDatabaseServer();
  if (!statementId.empty() && database != nullptr) {
    CLunexString connectionName;
    relation.SetExclusionList(
        database->BuildStatement(statementId, m_sessionPath, m_variables, connectionName));
  } else if (statementId.empty()) {
    relation.SetExclusionList(TreeParameter(definition, "SQL_EXCLUDE"));
  }
  CCatalogTreeWalk walk(*server, writer, treeId, definition, relation, false);
  if (IsDescendingRelation(relation.GetKind())) {
    walk.WriteDescending(*start);
  } else if (IsFlatRelation(relation.GetKind())) {
    walk.WriteFlat(*start, TreeParameter(definition, "TREEID"));
  } else {
    return true;
  }
  WriteTreeCache(*server, cacheKey, output);
  return true;
}

bool CXMLDialogVarsTransformer::BuildMenu(const CDlgInVarRow&, const CLunexString& key,
                                          CLunexString& output) {
  const CLunexString menuId = StartTreeOutput(key, output);
  MarkOutputAsData();
  const CTreeDefinition definition =
      ReadTreeDefinition(menuId, "QNTR_MENUDESCRIPTIONS", "QNCR_ID", "QNCR_ATTR", "QNCR_VALUE");
  CDataServer* server = DialogDataServer();
  const CLunexString startNode = TreeParameter(definition, "STARTNODE");
  if (TreeParameter(definition, "CONTEXT") != "DS" || server == nullptr || startNode.empty()) return true;
  CQNContainer* start = server->GetContainer(startNode);
  if (start == nullptr) return true;
  const CTreeItemAttributes none;
  CTreeElementWriter writer(output, "MenuItem", CLunexString(), none, CLunexString());
  const CRelation relation = MakeTreeRelation(definition);
  CCatalogTreeWalk walk(*server, writer, menuId, definition, relation, true);
  if (IsDescendingRelation(relation.GetKind())) {
    walk.WriteDescending(*start);
  } else if (IsFlatRelation(relation.GetKind())) {
    walk.WriteFlat(*start, TreeParameter(definition, "TREEID"));
  }
  return true;
}

bool CXMLDialogVarsTransformer::BuildStoreTreeItems(const CLunexString& treeId, const CLunexString& nodePath,
                                                    CLunexString& output, int greatestDepth,
                                                    const CLunexString& itemTag, int levelBound, int depth,
                                                    const CTreeItemAttributes& itemAttributes) {
  if ((levelBound > 0 && depth >= levelBound) || (levelBound < 0 && depth >= greatestDepth + levelBound))
    return false;
  if (depth >= kMaxTreeDepth) {
    LogTreeTooDeep(treeId);
    return false;
  }
  const CLunexString selected = CatalogText(JoinStorePath(m_sessionPath, "", "TREE.SELECTED"));
  CTreeElementWriter writer(output, itemTag, CLunexString(), itemAttributes, selected);
  const int count = CQNSStore::GetCount(nodePath);
  for (int index = 1; index <= count; ++index) {
    const CLunexString item = nodePath + "[" + CLunexString(std::to_string(index)) + "]";
    if (!CQNSStore::Exists(item)) continue;
    const CLunexString id = CatalogText(item + ".ID");
    const CTreeItemText text = {treeId + "_" + id,
                                DialogEscaped(QNB::TranslateTextId(CatalogText(item + ".TEXT"))),
                                "javascript: qnSubmit(this);"};
    const CLunexString children = item + ".TREEOBJ";
    if (CQNSStore::GetKind(children) != kNodeArray) {
      writer.Leaf(depth, text, ETreeItemForm::kPlain, id);
      continue;
    }
    writer.Open(depth, text, ETreeItemForm::kPlain, id);
    // A sub-tree that cannot be built leaves its items out; the rest of the tree is still written.
    (void)BuildStoreTreeItems(treeId, children, output, greatestDepth, itemTag, levelBound, depth + 1,
                              itemAttributes);  // false: the bound ends the branch here
    writer.Close(depth);
  }
  return true;
}
