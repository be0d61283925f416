// CCFGDumper.h - a whole configuration as one text in JavaScript object-literal notation.
//
// Catalogue scripts hand the text to their pages, which evaluate it to draw their own view of
// the configuration: its objects, attributes and values with their state. Flags choose optional
// sections and whether only the object being edited is written:
//   1 translations, 2 the object being edited instead of the root, 4 flag sections,
//   8 dynamic data kept in the value store, 16 conditions.
// Texts are written in single quotes, escaped by EscapeText, so that what the page evaluates is
// always the text itself. Missing objects, values or store nodes leave their lines out; nothing
// fails loudly.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CCFGData;
class CCFGObject;
class CQNConfiguration;
class CVariant;
class IQNObject;

class CCFGDumper {
public:
  static constexpr int32_t kDumpTranslations = 1;
  static constexpr int32_t kDumpCurrentObject = 2;
  static constexpr int32_t kDumpFlags = 4;
  static constexpr int32_t kDumpDynamicData = 8;
  static constexpr int32_t kDumpConditions = 16;

  CCFGDumper() = default;
  virtual ~CCFGDumper() = default;
  CCFGDumper(const CCFGDumper&) = delete;
  CCFGDumper& operator=(const CCFGDumper&) = delete;

  virtual void SetDumpFlags(int32_t flags) { m_flags = flags; }
  // The store path under which scripts keep the dump's dynamic data (empty: none).
  virtual void SetDynDataNode(const CLunexString& node) { m_dynDataNode = node; }
  // The configuration into out (replacing what it held); empty when the chosen object or data
  // is missing.
  virtual CLunexString& DumpConfiguration(CLunexString& out, CQNConfiguration* configuration);

  // The dump of the session's configuration (its CFG_THIS) with its DYNDATA node, as the
  // script built-in answers; "{}" without a configuration.
  static CLunexString DumpSessionConfiguration(const CLunexString& sessionPath, int32_t flags);

  // A text for a single-quoted literal (CFGJSONBuilder::EscapeJsonText): a backslash before
  // every backslash, double quote and single quote; CR LF, LF and CR become one blank, other
  // control characters "\u" escapes; "&amp;" becomes "&".
  static CLunexString EscapeText(const CLunexString& text);
  // The name a value is written under; empty for the values that are never written.
  static CLunexString OutputName(const CLunexString& name);

private:
  CLunexString DumpObject(CCFGObject* object, CCFGData* data, int index);
  CLunexString DumpAttribute(CCFGObject* object, CCFGData* data, bool focused, const CLunexString& name,
                             int index);
  CLunexString DumpValue(CCFGObject* object, CCFGData* data, const CLunexString& name,
                         const CLunexString& kind, int index, const CVariant& element);
  CLunexString DumpValues(IQNObject* container, bool objectValues) const;
  static CLunexString DumpFlagTexts(IQNObject* container);
  CLunexString DumpDynData(const CLunexString& objectIdent, const CLunexString& attributeName,
                           const CLunexString& valueIdent) const;
  // The optional sections every level writes after its data: flags, dynamic data, conditions.
  void AppendOptionalSections(CLunexString& out, IQNObject* flagsSource, IQNObject* moreFlags,
                              const CLunexString& dynamicData, IQNObject* conditionHolder, CCFGObject* object,
                              CCFGData* data) const;

  int32_t m_flags = 0;
  CLunexString m_markedRow;
  CLunexString m_dynDataNode;
};
