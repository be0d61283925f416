// COpDereferencer.h - the operator that reads the value a reference text names in another object.
//
// A reference text "OBJECT.PATH" names an object of the evaluation context and a value path in
// it; ".PATH" stands for "CONTAINER.PATH", the container being read. The object is looked up in
// the caller's context first, then in the fall-back context (the data server's). References
// come from catalogue data and may lead back to the value being read, so dereferencing nests
// at most kMaxDereferenceNesting levels deep; deeper, it fails with a log line instead of recursing on.
#pragma once

#include "catalogue/objects/IQNOperator.h"
#include "foundation/text/CLunexString.h"

class COpDereferencer : public IQNOperator {
public:
  COpDereferencer() = default;
  COpDereferencer(const COpDereferencer& other);
  COpDereferencer& operator=(const COpDereferencer&) = delete;
  ~COpDereferencer() override = default;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new COpDereferencer(*this); }
  int GetTypeId() const override { return kObjTypeOpDereferencer; }
  // An empty text.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // The dereferencer answers no path: false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // INT of the type id.
  CVariant GetKeyValue(IQNContext* context) override;
  // An empty STRING.
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;

  // --- IQNOperator ---
  // The named object's GetValue of the path, with the same context, into the result, and its
  // answer; false when neither context has the object (or nesting is too deep).
  [[nodiscard]] bool Transform(const CVariant& source, CVariant& result, IQNContext* context,
                               IQNObject* object) override;
  // The same with the value as the reference and as the result.
  [[nodiscard]] bool TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) override;

  // Not owned; null allowed.
  void SetFallbackContext(IQNContext* context) { m_fallbackContext = context; }
  IQNContext* GetFallbackContext() const { return m_fallbackContext; }

private:
  IQNContext* m_fallbackContext = nullptr;
};
