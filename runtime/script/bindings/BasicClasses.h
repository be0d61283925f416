// BasicClasses.h - Error (with its six kinds), Array and Object as bound classes.
//
// They are bound classes only so that their constructors can fill the new script object from
// the constructor arguments. None adds a method, so the object runtime drops the bound object
// right after creation and the object lives on as a plain object with the members put in here.
#pragma once

#include "script/bindings/ObjectBind.h"

#include <cstdint>

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

// "message" (the text of the first argument, "" without one) and "name" (the class the script
// named after new).
class Bind_Error final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  ~Bind_Error() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

// Elements from the arguments, or with one positive number n an array of length n; the table
// stops being a bound table.
class Bind_Array final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  ~Bind_Array() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

// One member per argument, under the argument node's key (its name for a name argument).
class Bind_Object final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  ~Bind_Object() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
