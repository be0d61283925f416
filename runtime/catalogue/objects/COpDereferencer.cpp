// COpDereferencer.cpp - resolving reference texts through the evaluation contexts.
#include "catalogue/objects/COpDereferencer.h"

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Dereferencing runs on the catalogue thread only; the count is per thread all the same.
thread_local int t_dereferencerNesting = 0;

// Counts one nesting level for the lifetime of the object. The destructor takes the level off on
// every way out of the scope, an exception included, so the count cannot drift upwards.
class CDereferencerNestingGuard {
public:
  CDereferencerNestingGuard() { ++t_dereferencerNesting; }
  ~CDereferencerNestingGuard() { --t_dereferencerNesting; }
  CDereferencerNestingGuard(const CDereferencerNestingGuard&) = delete;
  CDereferencerNestingGuard& operator=(const CDereferencerNestingGuard&) = delete;
};

}  // namespace

COpDereferencer::COpDereferencer(const COpDereferencer& other)
    : IQNOperator(), m_fallbackContext(other.m_fallbackContext) {}

CLunexString COpDereferencer::GetValueText(const CLunexString& /*name*/, IFormat* /*format*/,
                                           IQNContext* /*context*/) {
  return CLunexString();
}

bool COpDereferencer::GetValue(const CLunexString& /*name*/, CVariant& /*value*/, IQNContext* /*context*/) {
  return false;
}

bool COpDereferencer::SetValue(const CLunexString& /*name*/, const CVariant& /*value*/,
                               IQNContext* /*context*/) {
  return false;
}

bool COpDereferencer::SetValueText(const CLunexString& /*name*/, const CLunexString& /*text*/,
                                   IQNContext* /*context*/) {
  return false;
}

CVariant COpDereferencer::GetKeyValue(IQNContext* /*context*/) { return CVariant(GetTypeId()); }

CVariant COpDereferencer::GetValueCopy(const CLunexString& /*name*/, IQNContext* /*context*/) {
  return CVariant(CLunexString());
}

bool COpDereferencer::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/,
                                   CLunexStringList& /*list*/, IQNContext* /*context*/) {
  return false;
}

bool COpDereferencer::Transform(const CVariant& source, CVariant& result, IQNContext* context,
                                IQNObject* /*object*/) {
  const CLunexString reference = source.ToString(-1);
  CLunexString objectName;
  CLunexString path;
  const bool hasPath = reference.Find('.') >= 0;
  // Without a dot the whole reference names the object and path stays empty.
  (void)reference.SplitAt('.', objectName, path);
  // "BOLT.SIZE" splits into the object BOLT and the path SIZE, while ".SIZE" leaves the name empty
  // and so reads from CONTAINER. An empty reference has no dot, so it is looked up under its empty
  // name.
  if (objectName.IsEmpty() && hasPath) objectName = "CONTAINER";

  IQNObject* target = context != nullptr ? context->FindObject(objectName) : nullptr;
  if (target == nullptr && m_fallbackContext != nullptr) target = m_fallbackContext->FindObject(objectName);
  if (target == nullptr) return false;

  // Tested before the guard is made, so a refused call leaves the count as it was. The outermost
  // call sees 0; a call that sees kMaxDereferenceNesting already has that many running above it.
  if (t_dereferencerNesting >= kMaxDereferenceNesting) {
    QNLogTrace::GetInstance().GetStream() << "[COpDereferencer: the reference '" << reference
                                          << "' nests deeper than " << kMaxDereferenceNesting << " levels]\n";
    return false;
  }
  CDereferencerNestingGuard guard;
  // The found object may itself dereference and come back into Transform, so the guard has to live
  // until this call returns. The caller's context is passed on even when the fall-back context
  // supplied the object.
  return target->GetValue(path, result, context);
}

bool COpDereferencer::TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) {
  // Transform takes its source by reference, so the copy keeps the reference text apart from the
  // value being written. When no object is found or nesting is too deep, the value keeps its
  // reference.
  const CVariant reference = value;
  return Transform(reference, value, context, object);
}
