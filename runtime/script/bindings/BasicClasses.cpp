// BasicClasses.cpp - the constructors of Error, Array and Object.
#include "script/bindings/BasicClasses.h"

#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The flag by which the object runtime recognises a bound table.
constexpr uint32_t kBasicClassesBoundFlag = 0x40;

int BasicArgumentCount(const ObjectBind& bound) {
  const TreeNode* node = bound.GetCreatingNode();
  return node != nullptr ? node->GetChildCount() : 0;
}

}  // namespace

Bind_Error::~Bind_Error() = default;

IObjectBind* Bind_Error::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_Error(), context, node, table, true);
}

bool Bind_Error::RegisterMethods(bool /*rebind*/) {
  Symt* table = GetTable();
  if (table == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  (void)SetValue(new QNBValue<Bind_Error>(this, false), false);
  OBVal message;
  message.SetEmptyString();
  if (BasicArgumentCount(*this) > 0)
    message = OBVal(EvaluateArgument(*this, GetCreatingNode()->GetChild(1)).GetString());
  table->Insert(InternKey("message"), &message, 0);
  OBVal name(KeyName(table->GetClassKey()));
  table->Insert(InternKey("name"), &name, 0);
  return true;
}

Bind_Array::~Bind_Array() = default;

IObjectBind* Bind_Array::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_Array(), context, node, table, true);
}

bool Bind_Array::RegisterMethods(bool /*rebind*/) {
  Symt* table = GetTable();
  if (table == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  (void)SetValue(new QNBValue<Bind_Array>(this, false), false);
  const int count = BasicArgumentCount(*this);
  TreeNode* node = GetCreatingNode();
  if (count == 1) {
    OBVal first(EvaluateArgument(*this, node->GetChild(1)));
    if (first.IsString()) {
      table->Insert(table->Count(), &first, 0);
    } else if (first.IsNumber() && first.ToInt() > 0) {
      OBVal undefined;
      undefined.SetUndefined();
      table->Insert(first.ToInt() - 1, &undefined, 0);
    }
  } else {
    for (int i = 1; i <= count; ++i) {
      OBVal element(EvaluateArgument(*this, node->GetChild(i)));
      table->Insert(table->Count(), &element, 0);
    }
  }
  // A plain array from now on: its keys are indices, not argument-count keys.
  table->ClearFlags(kBasicClassesBoundFlag);
  return true;
}

Bind_Object::~Bind_Object() = default;

IObjectBind* Bind_Object::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_Object(), context, node, table, true);
}

bool Bind_Object::RegisterMethods(bool /*rebind*/) {
  Symt* table = GetTable();
  if (table == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  (void)SetValue(new QNBValue<Bind_Object>(this, false), false);
  const int count = BasicArgumentCount(*this);
  TreeNode* node = GetCreatingNode();
  for (int i = 1; i <= count; ++i) {
    TreeNode* argument = node->GetChild(i);
    OBVal value(EvaluateArgument(*this, argument));
    table->Insert(argument->GetKey(), &value, 0);
  }
  table->ClearFlags(kBasicClassesBoundFlag);
  return true;
}

}  // namespace QNB
