// CTypeCodeReplacer.h - expands a type-code template against a configuration object's data.
//
// A type-code template names attributes in placeholders: "{{" content "}}" when the template
// holds "{{", else "$" content "$". In a nested replacer the attribute is written "($" name
// "$)" inside the content, and the rest of the content is literal text written only when the
// attribute contributes; in a plain one the whole content is the name. A data attribute gives
// the type-code parts of its chosen values, a child-object attribute the type codes of its
// children joined by the separators of their object rows.
//
// Format texts come from scripts and catalogue data. One is used only when, after a leading
// ">" or "<", it passes the format check as exactly one floating-point conversion; any other
// text writes numbers plainly (CFormatStd) and says so in one log line.
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNTextReplacer.h"

class CCFGData;
class CCFGObject;
class CFormatString;
class IFormat;

class CTypeCodeReplacer : public QNTextReplacer {
public:
  // Neither object nor data is owned; both must outlive the replacer.
  CTypeCodeReplacer(CCFGObject* object, CCFGData* data, bool nested);
  ~CTypeCodeReplacer() override;

  // The number format of the parts: a CFormatString of the text, none for an empty text, the
  // plain format for a text that fails the check. Always true.
  [[nodiscard]] bool SetFormat(const CLunexString& formatText);
  // The format the parts are written with, or null.
  IFormat* GetFormat() const { return m_format; }

  // The replacement of one placeholder's content; always true (a placeholder whose attribute
  // does not contribute disappears).
  [[nodiscard]] bool Resolve(const CLunexString& content, CLunexString& out);
  [[nodiscard]] bool GetReplacement(const CLunexString& name, CLunexString& value, void* context) override;

  // True when the text (after a leading ">" or "<") is one floating-point conversion with
  // literal text around it.
  static bool IsUsableFormatText(const CLunexString& formatText);

private:
  // The name between the first "($" and the next "$)"; empty when either is missing.
  static CLunexString ExtractAttrName(const CLunexString& content);
  [[nodiscard]] bool ResolveChildObjects(const CLunexString& content, const CLunexString& name,
                                         CLunexString& out);
  [[nodiscard]] bool ResolveDataAttribute(const CLunexString& content, const CLunexString& name,
                                          CLunexString& out);
  // The content with the attribute's reference (nested) or the content itself replaced by code.
  CLunexString Substitute(const CLunexString& content, const CLunexString& name,
                          const CLunexString& code) const;

  CCFGObject* m_object;
  CCFGData* m_data;
  bool m_nested;
  CLunexString m_formatText;
  std::unique_ptr<CFormatString> m_ownedFormat;
  IFormat* m_format = nullptr;
};
