// CCFGTreeBuilder.h - the object structure of a configuration as nested tree items.
//
// Writes the tree items of the GUI-description XML for the navigation tree beside the
// configurator grid: the configuration's root object and its child objects down to three levels
// below it, each item linking back through the page script qnCFGTreeSubmit('CFG_TREE', id). The
// id is the object's number in the handle table (CCFGObjectHandles), which the catalogue's
// scripts of the same session resolve back to the object. A builder serves one call of the tree
// built-in.
#pragma once

#include "foundation/text/CLunexString.h"

class CCFGObject;

class CCFGTreeBuilder {
public:
  CCFGTreeBuilder(const CLunexString& session, const CLunexString& ident)
      : m_session(session), m_ident(ident) {}
  virtual ~CCFGTreeBuilder() = default;
  CCFGTreeBuilder(const CCFGTreeBuilder&) = delete;
  CCFGTreeBuilder& operator=(const CCFGTreeBuilder&) = delete;

  // The object's handle as decimal text.
  virtual CLunexString GetNodeId(CCFGObject* object);
  // The session's configuration's root object after instantiating its child nodes down to
  // kMaxConfigTreeDepth; null when the configuration or its root is missing.
  virtual CCFGObject* GetRootObject();
  // Every node is accepted.
  [[nodiscard]] virtual bool AcceptNode(CCFGObject* /*object*/) { return true; }

  // Appends the tree to out; the number of items written (0 without a root).
  int BuildTree(CLunexString& out);

private:
  // The items of the object's child nodes at the depth; their number.
  int WriteChildren(CCFGObject* object, int depth, CLunexString& out);
  int WriteNode(const CLunexString& childName, CCFGObject* instance, int depth, CLunexString& out);
  void OpenItem(CCFGObject* object, const CLunexString& label, CLunexString& out);

  CLunexString m_session;
  CLunexString m_ident;
};
