// RTFTemplateClass.h - RTFTemplate: scripts read an RTF template, fill its placeholders from the
// store and the run's dialog variables, join documents and write the result or take it as text.
//
// Each object owns one template made for the session path and the dialog variables of the
// creating run, so its placeholders resolve in that session. The class reads and writes any
// file a script names, so restricted evaluations cannot create it. Failures are answered with
// false or nothing and logged by the template engine; no script error is raised.
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"

class QNBExecContext;
class RTFTemplate;
class Symt;
class TreeNode;

namespace QNB {

class OBVal;

class Bind_RTFTemplate final : public ObjectBind {
public:
  // The class factory; refuses without an execution context.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  explicit Bind_RTFTemplate(QNBExecContext& context);
  ~Bind_RTFTemplate() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  CLunexString GetDoc(bool expand) const;
  void SetDoc(const CLunexString& text);
  [[nodiscard]] bool Read(const CLunexString& path);
  // True only when both marker groups were found and the text between them kept; a missing
  // marker or a marker without the brace of its group gives false.
  [[nodiscard]] bool ReadTemplate(const CLunexString& path);
  [[nodiscard]] bool ParseAndReplace(const CLunexString& iteratorName);
  void Reserve(int /*size*/) {}
  void Clear(bool emptyDocument);
  void SetLanguageID(const CLunexString& languageId);
  void SetKillTabRowOnUndefinedValue(bool kill);
  [[nodiscard]] bool Write(const CLunexString& path);
  [[nodiscard]] bool KillTabRowIterators();
  [[nodiscard]] bool Replace(const CLunexString& search, const CLunexString& replacement);
  void SetFormat(bool rtfMode);
  // Appends the other object's document when it is an RTFTemplate object; otherwise nothing.
  void Append(OBVal& other, bool pageBreak, const CLunexString& separator);
  void SetPriceReplace(const CLunexString& text);
  // Logs the syntax error of a text whose braces do not balance; the text itself stays as it was.
  void CheckAndCorrectSyntax(const CLunexString& text) const;

private:
  std::unique_ptr<RTFTemplate> m_template;
};

}  // namespace QNB
