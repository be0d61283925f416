// CContextInfo.h - the evaluation context passed with every value access of the object model.
//
// A context tells the code that resolves a reference which objects the names in it stand for and
// through which container and member the access is currently passing. Every container holds one
// of its own and uses it when a caller passes none; other callers make one for an operation and
// destroy it afterwards. The context owns only its texts and its value list: every object it
// names, the session text and the text map it points to belong to someone else, so entries may
// outlive their objects - keep contexts short-lived or rename the entries before use.
#pragma once

#include <map>
#include <vector>

#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexString.h"

class IQNObject;

class IQNContext {
public:
  virtual ~IQNContext() = default;

  // The object a dotted path names: the object of the entry named by the path's first part;
  // with a rest, the object that entry's object gives for the rest (GetValue without context).
  // Null when the name is unknown, the entry holds no object, or the rest gives no object. A path
  // without '.' is a plain look-up by name.
  virtual IQNObject* FindObject(const CLunexString& path) = 0;
  // The entry of the name, inserted holding no object when missing, so callers name an object
  // with one assignment.
  virtual IQNObject*& ObjectRef(const CLunexString& name) = 0;
  // The language in which the context wants texts; empty means the current language.
  virtual CLunexString GetFirstText() const = 0;
  // A second text the caller may carry; empty unless set.
  virtual CLunexString GetSecondText() const = 0;
  // The store path of the session whose settings and variables an evaluation reads, or null
  // when the caller named none.
  virtual const CLunexString* GetSession() const = 0;
  // The name under which the current owner holds the object being accessed (the attribute
  // context of the evaluation), or null when none is set.
  virtual const char* GetMemberName() const = 0;

protected:
  IQNContext() = default;
  IQNContext(const IQNContext&) = default;
  IQNContext& operator=(const IQNContext&) = default;
};

// Named text parameters of one evaluation ("DESTUNIT": the unit a technical-value operator
// converts into).
using CContextTextMap = std::map<CLunexString, CLunexString>;

class CContextInfo : public IQNContext {
public:
  CContextInfo() = default;
  CContextInfo(const CContextInfo&) = default;
  CContextInfo& operator=(const CContextInfo&) = default;
  ~CContextInfo() override = default;

  IQNObject* FindObject(const CLunexString& path) override;
  IQNObject*& ObjectRef(const CLunexString& name) override;
  CLunexString GetFirstText() const override { return m_firstText; }
  CLunexString GetSecondText() const override { return m_secondText; }
  const CLunexString* GetSession() const override { return m_session; }
  const char* GetMemberName() const override;

  // The caller's session text (not owned), or null; it must outlive the context's use.
  void SetSession(const CLunexString* session) { m_session = session; }

  // Null clears the member name; any other text is copied, so the context never points into an
  // entry that its container may erase later.
  void SetMemberName(const char* name);

  // The caller's text map for one call (not owned), or null; the caller resets it to null when
  // the call returns.
  CContextTextMap* GetParameters() const { return m_parameters; }
  void SetParameters(CContextTextMap* parameters) { m_parameters = parameters; }

  // Values a caller hands along with the evaluation; owned by the context.
  std::vector<CVariant>& GetValues() { return m_values; }

private:
  std::map<CLunexString, IQNObject*> m_names;
  CContextTextMap* m_parameters = nullptr;
  CLunexString m_firstText;
  CLunexString m_secondText;
  const CLunexString* m_session = nullptr;
  std::vector<CVariant> m_values;
  CLunexString m_memberName;
  bool m_hasMemberName = false;
};
