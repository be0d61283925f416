// IQNOperator.h - the interface of attribute operators: how a stored value becomes the value read.
//
// An attribute or a technical value holds an operator to turn its stored value into the value a
// reader sees (a translation, a file path, a dereferenced value, a unit conversion) and to answer
// the parts of value paths the attribute does not know itself. Operators are shared: the data
// description server owns them, keyed by type id and name, and their users never delete them.
//
// Every transform gets an optional context (which objects names stand for, the language wanted,
// the attribute-context name) and the object on whose behalf it runs (the attribute), both may be
// null. The kind codes name the attribute paths that ask for a special transform.
#pragma once

#include "catalogue/objects/IQNObject.h"

class CVariant;
class IQNContext;

// Kind codes of TransformForKind.
inline constexpr int kOperatorKindTrans = -8;          // the attribute path "TRANS"
inline constexpr int kOperatorKindTransEscaped = -6;   // a translation escaped for the GUI
inline constexpr int kOperatorKindTransContext = -23;  // the attribute path "TRANS_A"

class IQNOperator : public IQNObject {
public:
  // The value transformed for the kind, in place. A null kind is a kind the operator does not
  // know. This default leaves the value alone and answers true.
  [[nodiscard]] virtual bool TransformForKindInPlace(const int* /*kind*/, CVariant& /*value*/,
                                                     IQNContext* /*context*/, IQNObject* /*object*/) {
    return true;
  }
  // The source transformed for the kind into the result. This default leaves the result alone and
  // answers true.
  [[nodiscard]] virtual bool TransformForKind(const int* /*kind*/, const CVariant& /*source*/,
                                              CVariant& /*result*/, IQNContext* /*context*/,
                                              IQNObject* /*object*/) {
    return true;
  }
  // The value for reading, in place. This default changes nothing and answers false.
  [[nodiscard]] virtual bool TransformInPlace(CVariant& /*value*/, IQNContext* /*context*/,
                                              IQNObject* /*object*/) {
    return false;
  }
  // The value for reading: the source transformed into the result.
  [[nodiscard]] virtual bool Transform(const CVariant& source, CVariant& result, IQNContext* context,
                                       IQNObject* object) = 0;

protected:
  IQNOperator() = default;
  IQNOperator(const IQNOperator&) = default;
  IQNOperator& operator=(const IQNOperator&) = default;
};
