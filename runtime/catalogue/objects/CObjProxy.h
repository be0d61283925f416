// CObjProxy.h - a catalogue object that stands in for another one.
//
// A proxy forwards the value operations to its target and adds two names of its own: "SRC", the
// target itself, and "PATH", a text recording where the target lives (the proxy never resolves
// it). Containers show the objects of their parent class through proxies instead of copies.
//
// Invariants:
//  1. The proxy never owns its target: destroying or copying a proxy leaves the target alone, and
//     whoever owns the target keeps it alive while the proxy is used.
//  2. A chain of proxies never closes into a cycle: a target that leads back to this proxy is
//     refused, so resolving a chain always ends at an object that is no proxy (or at null).
#pragma once

#include "catalogue/objects/IQNObject.h"

class IQNObjProxy {
public:
  virtual ~IQNObjProxy() = default;
  // The target; with resolve, a target that is itself a proxy gives its own resolved target, so
  // a chain gives the first object that is no proxy. Null without target.
  virtual IQNObject* GetTarget(bool resolve) const = 0;
  virtual CLunexString GetPath() const = 0;

protected:
  IQNObjProxy() = default;
  IQNObjProxy(const IQNObjProxy&) = default;
  IQNObjProxy& operator=(const IQNObjProxy&) = default;
};

class CObjProxy : public IQNObject, public IQNObjProxy {
public:
  CObjProxy() = default;
  // Target and path; the copy has no owner.
  CObjProxy(const CObjProxy& other);
  // A target that would close a cycle of proxies is refused (see SetTarget).
  CObjProxy(IQNObject* target, const CLunexString& path);
  CObjProxy& operator=(const CObjProxy&) = delete;
  ~CObjProxy() override = default;

  IQNObject* Clone() const override;
  int GetTypeId() const override { return kObjTypeObjProxy; }
  // "PATH": the path; any other name: the target's text, empty without target.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // Empty name: the proxy itself; "SRC": the target (a null object without one); "PATH": STRING of
  // the path; any other name: the target's answer, false without target.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "PATH" sets the path; any other name goes to the target, false without one.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;

  // The target's answers; empty, false or null without target. Range, extra information, flags,
  // unit system and profile units are not passed on.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  [[nodiscard]] bool SetCondition(void* condition) override;
  void* GetCondition() const override;

  // Replaces the target (null allowed). A target that is this proxy, or a proxy whose chain leads
  // back to it, is refused: false, a log line, and the old target stays.
  [[nodiscard]] bool SetTarget(IQNObject* target);

  IQNObject* GetTarget(bool resolve) const override;
  CLunexString GetPath() const override { return m_path; }

private:
  IQNObject* m_target = nullptr;
  CLunexString m_path;
};
