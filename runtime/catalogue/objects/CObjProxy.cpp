// CObjProxy.cpp - forwarding to the target, and the cycle guard of proxy chains.
#include "catalogue/objects/CObjProxy.h"

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"

namespace {

constexpr const char* kProxySourceName = "SRC";
constexpr const char* kProxyPathName = "PATH";

// The next link of a chain: the target when the object is a proxy, else null.
IQNObject* ProxyChainNext(const IQNObject* object) {
  const auto* proxy = dynamic_cast<const IQNObjProxy*>(object);
  return proxy != nullptr ? proxy->GetTarget(false) : nullptr;
}

}  // namespace

CObjProxy::CObjProxy(const CObjProxy& other)
    : IQNObject(), IQNObjProxy(), m_target(other.m_target), m_path(other.m_path) {}

// A target that would close a cycle of proxies is refused and logged; the proxy then has none.
CObjProxy::CObjProxy(IQNObject* target, const CLunexString& path) : m_path(path) { (void)SetTarget(target); }

IQNObject* CObjProxy::Clone() const { return new CObjProxy(*this); }

CLunexString CObjProxy::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name == kProxyPathName) return m_path;
  return m_target != nullptr ? m_target->GetValueText(name, format, context) : CLunexString();
}

bool CObjProxy::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    value.SetObject(this);
    return true;
  }
  if (name == kProxySourceName) {
    value.SetObject(m_target);
    return true;
  }
  if (name == kProxyPathName) {
    value = CVariant(m_path);
    return true;
  }
  return m_target != nullptr && m_target->GetValue(name, value, context);
}

bool CObjProxy::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  if (name == kProxyPathName) {
    // The path is a text: an object handed to it would be neither kept nor owned.
    if (value.GetType() == CVariant::kTypeObject) return false;
    m_path = value.ToString(-1);
    return true;
  }
  return m_target != nullptr && m_target->SetValue(name, value, context);
}

bool CObjProxy::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  if (name == kProxyPathName) {
    m_path = text;
    return true;
  }
  return m_target != nullptr && m_target->SetValueText(name, text, context);
}

CVariant CObjProxy::GetKeyValue(IQNContext* context) {
  return m_target != nullptr ? m_target->GetKeyValue(context) : CVariant();
}

CVariant CObjProxy::GetValueCopy(const CLunexString& name, IQNContext* context) {
  return m_target != nullptr ? m_target->GetValueCopy(name, context) : CVariant();
}

bool CObjProxy::GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                             IQNContext* context) {
  return m_target != nullptr && m_target->GetValueList(name, format, list, context);
}

bool CObjProxy::SetCondition(void* condition) {
  return m_target != nullptr && m_target->SetCondition(condition);
}

void* CObjProxy::GetCondition() const { return m_target != nullptr ? m_target->GetCondition() : nullptr; }

bool CObjProxy::SetTarget(IQNObject* target) {
  int length = 0;
  for (const IQNObject* link = target; link != nullptr; link = ProxyChainNext(link)) {
    if (link == this || ++length > kMaxProxyChainLength) {
      QNLogTrace::GetInstance().GetStream()
          << "[PROXY: SetTarget: the target would close a cycle of proxies; "
             "the proxy keeps its target]\n";
      return false;
    }
  }
  m_target = target;
  return true;
}

IQNObject* CObjProxy::GetTarget(bool resolve) const {
  if (!resolve) return m_target;
  IQNObject* object = m_target;
  for (int length = 0; length < kMaxProxyChainLength; ++length) {
    IQNObject* next = ProxyChainNext(object);
    if (next == nullptr) {
      // The end of the chain: an object that is no proxy, or a proxy without target (which
      // resolves to nothing).
      return dynamic_cast<const IQNObjProxy*>(object) != nullptr ? nullptr : object;
    }
    object = next;
  }
  QNLogTrace::GetInstance().GetStream() << "[PROXY: GetTarget: the chain of proxies does not end]\n";
  return nullptr;
}
