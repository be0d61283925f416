// ObjLifetime.cpp - the process-wide objects and the collection of unreachable objects.
//
// Script objects are reference-counted, so a cycle of objects keeps itself alive after the last
// script value let go of it. The collection breaks such cycles: the process-wide objects
// (_global, the session objects) are the roots, everything they reach through members and
// special slots is marked, and every registered table left unmarked is emptied, which releases
// the references that held the cycle together. Tables that a live value still holds survive the
// emptying (only their content goes), so nothing is freed under a holder.
#include "script/engine/objects/QNBObjRT.h"

#include <set>
#include <string_view>
#include <vector>

#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

// The table of the process-wide objects (an owner table of class Object), made on first use.
OBVal*& LifetimeProcessTable() {
  static OBVal* table = nullptr;
  return table;
}

// Marks the table and everything reachable from it (iteratively: object graphs built by
// scripts can be deep). Every marked table is recorded so that the marks can be removed.
void LifetimeMarkFrom(Symt* root, std::vector<Symt*>& marked) {
  std::vector<Symt*> pending{root};
  const auto visit = [&](const OBVal* value) {
    if (value == nullptr || !value->IsObject()) return;
    Symt* table = value->GetObject();
    if (!table->TestFlags(Symt::kFlagReachable)) pending.push_back(table);
  };
  while (!pending.empty()) {
    Symt* table = pending.back();
    pending.pop_back();
    if (table->TestFlags(Symt::kFlagReachable)) continue;
    table->SetFlags(Symt::kFlagReachable);
    marked.push_back(table);
    for (int slot = 0; slot < Symt::kSpecialSlotCount; ++slot) {
      visit(table->GetSpecial(static_cast<Symt::ESpecialSlot>(slot)));
    }
    for (const auto& [stored, member] : table->GetMembers()) visit(member.get());
  }
}

void LifetimeGatherNodes(TreeNode* node, std::set<const TreeNode*>& nodes) {
  std::vector<TreeNode*> pending{node};
  while (!pending.empty()) {
    TreeNode* current = pending.back();
    pending.pop_back();
    if (current == nullptr || !nodes.insert(current).second) continue;
    for (TreeNode* child : current->GetChildren()) pending.push_back(child);
  }
}

// The four properties by which a node of a newer tree stands for one of a dropped tree.
bool LifetimeSameShape(const TreeNode& a, const TreeNode& b) {
  return std::string_view(a.TypeName()) == b.TypeName() && a.GetKey() == b.GetKey() &&
         a.GetFlags() == b.GetFlags() && a.GetChildCount() == b.GetChildCount();
}

bool LifetimeEqualNodes(const TreeNode& a, const TreeNode& b) {
  if (!LifetimeSameShape(a, b)) return false;
  const TreeNode* firstA = a.GetChild(1);
  const TreeNode* firstB = b.GetChild(1);
  if (firstA == nullptr || firstB == nullptr) return firstA == firstB;
  return LifetimeSameShape(*firstA, *firstB);
}

TreeNode* LifetimeFindEqualNode(TreeNode* tree, const TreeNode& wanted) {
  std::vector<TreeNode*> pending{tree};
  while (!pending.empty()) {
    TreeNode* current = pending.back();
    pending.pop_back();
    if (current == nullptr) continue;
    if (LifetimeEqualNodes(*current, wanted)) return current;
    const auto& children = current->GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(*child);
  }
  return nullptr;
}

// Moves the function members of the marked tables that point into the dropped tree over to
// the equal nodes of the trees now cached. False when one of them finds no equal node.
bool LifetimeRepointFunctions(const std::vector<Symt*>& marked, TreeNode* dropped,
                              QNBObjRT::CachedTreeFinder finder, void* finderArgument) {
  std::set<const TreeNode*> droppedNodes;
  LifetimeGatherNodes(dropped, droppedNodes);
  bool allFound = true;
  for (Symt* table : marked) {
    for (const auto& [stored, member] : table->GetMembers()) {
      if (!member->HasFunction()) continue;
      QNB::IFunction* function = member->GetFunction();
      TreeNode* node = function->GetNode();
      if (node == nullptr || droppedNodes.count(node) == 0) continue;
      TreeNode* cached = finder != nullptr ? finder(finderArgument, node->FindSource()) : nullptr;
      TreeNode* equal = cached != nullptr ? LifetimeFindEqualNode(cached, *node) : nullptr;
      if (equal == nullptr) {
        allFound = false;
        continue;
      }
      function->SetNode(equal);
    }
  }
  return allFound;
}

}  // namespace

OBVal* QNBObjRT::GetProcessObject(int32_t key) {
  OBVal*& processTable = LifetimeProcessTable();
  if (processTable == nullptr) {
    processTable = new OBVal();
    processTable->MakeObject(QNB::ObjRTKeys().objectClass);
  }
  Symt* table = processTable->GetObject();
  if (OBVal* existing = table->FindMember(key); existing != nullptr && existing->IsObject()) return existing;
  OBVal object;
  object.MakeObject(QNB::ObjRTKeys().objectClass);
  return table->Insert(key, new OBVal(std::move(object)), Symt::kTakeOver);
}

void QNBObjRT::ReleaseProcessObject(int32_t key) {
  OBVal* processTable = LifetimeProcessTable();
  if (processTable == nullptr) return;
  Symt* table = processTable->GetObject();
  OBVal* object = table->FindMember(key);
  if (object == nullptr) return;
  // Emptying first ends cycles that run through the object before it is let go.
  if (object->IsObject()) object->GetObject()->Clear();
  table->Erase(key);
}

void QNBObjRT::SweepObjects(TreeNode* dropped, CachedTreeFinder finder, void* finderArgument) {
  OBVal* processTable = LifetimeProcessTable();
  if (processTable == nullptr) {
    Symt::CleanUpAll(false);
    return;
  }
  std::vector<Symt*> marked;
  LifetimeMarkFrom(processTable->GetObject(), marked);
  bool spareMarked = true;
  if (dropped != nullptr) spareMarked = LifetimeRepointFunctions(marked, dropped, finder, finderArgument);
  // Without sparing, marked tables are emptied too and may be freed: the marks go first.
  if (!spareMarked) {
    for (Symt* table : marked) table->ClearFlags(Symt::kFlagReachable);
    Symt::CleanUpAll(false);
    return;
  }
  // The marked tables stay whole, so each keeps the next one alive while unmarked ones empty.
  Symt::CleanUpAll(true);
  for (Symt* table : marked) table->ClearFlags(Symt::kFlagReachable);
}

void QNBObjRT::ResetObjects() {
  OBVal*& processTable = LifetimeProcessTable();
  if (processTable != nullptr) {
    processTable->GetObject()->Clear();
    delete processTable;
    processTable = nullptr;
  }
  Symt::CleanUpAll(false);
}
