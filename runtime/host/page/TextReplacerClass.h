// TextReplacerClass.h - TextReplacer: scripts replace placeholders between two delimiter
// characters in any text, with the values of the page's text transformer, and rewrite alias
// paths as the page transform does.
//
// A placeholder's value comes from the store ("*." path), a script expression ("**." text or a
// "{...}" block), the run's dialog variables or the translated texts (QNSimpleTextTransformer).
// A value that holds the delimiter is replaced again. Expression placeholders run only where
// they stand in the text given to exec or in text an expression produced: in a value from the
// variables, the store or a translation only plain names are replaced again, and an expression
// placeholder stays as it stands, delimiters included. Nested values stop at
// kMaxTextReplaceNesting levels (the placeholder stays text, with one log line per call) and a
// call at kMaxTextReplacementsPerCall replacements.
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"
#include "host/page/QNSimpleTextTransformer.h"
#include "script/bindings/ObjectBind.h"

class QNBExecContext;
class Symt;
class TreeNode;

// The transformer of a TextReplacer object: the single-delimiter expansion with the origin rule
// of the file comment.
class CScriptTextReplacer final : public QNSimpleTextTransformer {
public:
  using QNSimpleTextTransformer::QNSimpleTextTransformer;

  // The text with every placeholder between two delimiters replaced.
  CLunexString Expand(const CLunexString& text, char delimiter);

  [[nodiscard]] bool GetReplacement(const CLunexString& key, CLunexString& value, void* context) override;

private:
  // One level of the expansion; isData tells that the text is a value of data.
  CLunexString ExpandLevel(const CLunexString& text, bool isData);

  char m_delimiter = '$';
  int m_depth = 0;
  bool m_inData = false;
  int m_replacements = 0;
  bool m_nestingLogged = false;
};

namespace QNB {

class Bind_TextReplacer final : public ObjectBind {
public:
  // The class factory; refuses without an execution context.
  static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The delimiter ("$" for an empty text), the escape character (none for an empty text), HTML
  // escaping of values; the call rule is switched on.
  void Initialise(const CLunexString& delimiter, const CLunexString& escapeChar, bool escapeValues);
  void DelimFn(bool callRule);
  CLunexString Exec(const CLunexString& text);
  CLunexString AliasReplace(const CLunexString& text, bool fileTable) const;

private:
  std::shared_ptr<CScriptTextReplacer> m_transformer;
  // Before init the dollar sign, the delimiter of the runtime's other replacers.
  char m_delimiter = '$';
};

// Registers the class "TextReplacer" (the application's start-up calls it before any script
// runs); true when it is registered afterwards.
[[nodiscard]] bool RegisterTextReplacerClass();

}  // namespace QNB
