// CCFGTreeBuilder.cpp - tree items of a configuration's objects.
#include "configurator/builders/CCFGTreeBuilder.h"

#include <memory>

#include "catalogue/objects/CQNRange.h"
#include "configurator/ConfiguratorLimits.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CQNConfiguration.h"
#include "foundation/app/CRuntimeContext.h"

// Writes a configuration's objects as nested treeitem elements. BuildTree gets the root from
// GetRootObject, which also has the child nodes instantiated, and then WriteChildren and WriteNode
// call each other, one level deeper each round, up to kMaxConfigTreeDepth. OpenItem writes only
// the opening tag, so its caller must append the closing tag once the children are written. The
// counts handed back add up to the number of items.
CLunexString CCFGTreeBuilder::GetNodeId(CCFGObject* object) { return CCFGObjectHandles::HandleOf(object); }

// Instantiation is requested here, before the walk, because WriteChildren only visits the
// instances it finds.
CCFGObject* CCFGTreeBuilder::GetRootObject() {
  CQNConfiguration* configuration = CQNConfiguration::OpenConfiguration(m_session, m_ident);
  if (configuration == nullptr) return nullptr;
  CCFGObject* root = configuration->GetRootObject();
  if (root == nullptr) return nullptr;
  // The count of nodes made is not needed; nodes that cannot be made are logged.
  (void)configuration->InstChildNodes(root, 0, kMaxConfigTreeDepth);
  return root;
}

void CCFGTreeBuilder::OpenItem(CCFGObject* object, const CLunexString& label, CLunexString& out) {
  const CLunexString id = GetNodeId(object);
  out += "<treeitem ID=\"" + id + "\" url=\"javascript: qnCFGTreeSubmit('CFG_TREE', '" + id +
         "');\" onmouseover=\"makeHandcursor(this)\" label=\"" + label + "\">\r\n";
}

int CCFGTreeBuilder::BuildTree(CLunexString& out) {
  CCFGObject* root = GetRootObject();
  if (root == nullptr) return 0;
  OpenItem(root, root->GetId(), out);
  // The 1 stands for the root, which is at depth 0 and is not put to AcceptNode.
  const int count = 1 + WriteChildren(root, 1, out);
  out += "</treeitem>";
  return count;
}

int CCFGTreeBuilder::WriteChildren(CCFGObject* object, int depth, CLunexString& out) {
  // The iterator is owned here and freed on every return.
  std::unique_ptr<IIterator> children(object->CreateIterator("CHILDNODES"));
  if (children == nullptr) return 0;
  int count = 0;
  for (bool more = children->First(); more && !children->IsEnd(); more = children->Next()) {
    const auto* value = static_cast<const CVariant*>(children->GetCurrentObject());
    IQNObject* item = value != nullptr ? value->GetObject() : nullptr;
    auto* range = item != nullptr ? dynamic_cast<CQNRange*>(item->GetRange()) : nullptr;
    // Entries without a value, an object or a CQNRange are passed over; the walk goes on.
    if (range == nullptr) continue;
    const CLunexString name = children->GetKey();
    for (int i = 0; i < range->GetSize(); ++i) {
      if (auto* instance = dynamic_cast<CCFGObject*>(range->GetElement(i)->GetObject()))
        count += WriteNode(name, instance, depth, out);
    }
  }
  return count;
}

int CCFGTreeBuilder::WriteNode(const CLunexString& childName, CCFGObject* instance, int depth,
                               CLunexString& out) {
  // Refusing a node drops its whole subtree, since its children are written only from here.
  if (!AcceptNode(instance)) return 0;
  // Instances of a value range have no key text, so the placeholder simply goes.
  CLunexString label = CRuntimeContext::Instance().GetTranslatedText(childName);
  const size_t placeholder = label.find("%NR%");
  // 4 is the length of "%NR%"; only the first occurrence goes.
  if (placeholder != CLunexString::npos) label.erase(placeholder, 4);
  OpenItem(instance, label, out);
  int count = 1;
  // With a limit of 3, a node at depth 3 tests 4 against 3 and stays a leaf.
  if (depth + 1 <= kMaxConfigTreeDepth) count += WriteChildren(instance, depth + 1, out);
  out += "</treeitem>";
  return count;
}
