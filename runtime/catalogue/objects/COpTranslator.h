// COpTranslator.h - the operators that translate a value's text: the translator and the text replacer.
//
// COpTranslator (type 51) translates the value's text through a string table into the language
// the context asks for (the table's current language without one) and escapes the result for the
// GUI. With its context flag set, the key is the text followed by "___" and the attribute-context
// name, so one text can read differently in different places; a key that has no entry comes back
// as that key. COpTextReplacer (type 70) translates optionally and then expands the placeholders
// of the text through its text replacer, with the attribute as the replacer's argument.
//
// The string table is not owned (the data server keeps it). The text replacer belongs to the
// text-replacer operators that hold it: an operator and its clones share one replacer, which is
// freed when the last of them goes, so none ever uses a freed one.
#pragma once

#include <memory>

#include "catalogue/objects/IQNOperator.h"
#include "foundation/text/CLunexString.h"

class IQNStringTable;
class IReplaceText;

class COpTranslator : public IQNOperator {
public:
  // No string table, empty ID, context flag off.
  COpTranslator();
  // A clone: the same string table, an empty ID and the context flag off.
  COpTranslator(const COpTranslator& other);
  COpTranslator& operator=(const COpTranslator&) = delete;
  ~COpTranslator() override;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new COpTranslator(*this); }
  int GetTypeId() const override { return kObjTypeOpTranslator; }
  // An empty text for every name.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "" the operator itself; "TYPE" INT of the type id; anything else false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // Only "ID" (the value's text); anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // A STRING of the ID.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;

  // --- IQNOperator ---
  // False for an empty text and for any kind but -23, -8 and -6. -23 translates the key with the
  // attribute-context suffix (see Transform), -8 the plain text, -6 the plain text escaped for the
  // GUI; the language is the context's, or the current one. The value becomes a STRING; true.
  // Without a string table the text is not translated (-6 still escapes it).
  [[nodiscard]] bool TransformForKindInPlace(const int* kind, CVariant& value, IQNContext* context,
                                             IQNObject* object) override;
  // For -23, -8 and -6 the result becomes a copy of the source transformed as above; any other
  // kind leaves the result alone and answers true.
  [[nodiscard]] bool TransformForKind(const int* kind, const CVariant& source, CVariant& result,
                                      IQNContext* context, IQNObject* object) override;
  // The value's text translated in place (the context's language, else the current one), escaped
  // for the GUI, as a STRING; true. Without a string table the value stays as it is.
  [[nodiscard]] bool TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) override;
  // Without a string table, or for an empty text, a copy of the source. Otherwise a STRING of the
  // key's translation (the context's language, else the current one), escaped for the GUI. True.
  [[nodiscard]] bool Transform(const CVariant& source, CVariant& result, IQNContext* context,
                               IQNObject* object) override;

  // --- The translator's own operations ---
  // Not owned; answers whether a table is set now.
  [[nodiscard]] bool SetStringTable(IQNStringTable* stringTable);
  IQNStringTable* GetStringTable() const { return m_stringTable; }
  const CLunexString& GetId() const { return m_id; }
  // With the flag set, Transform and kind -23 append "___" and the attribute-context name to the
  // key when the context names one.
  void SetContextFlag(bool on) { m_contextFlag = on; }
  bool GetContextFlag() const { return m_contextFlag; }
  // The string table's answers; false without a string table.
  [[nodiscard]] bool ResolveLanguage(CLunexString& language);
  [[nodiscard]] bool SetSecondLanguage(const CLunexString& language);
  // The text translated in place in the language (empty or not given: the table's current
  // language), escaped for the GUI when asked. True when the table reports a translation count
  // other than 0; without a string table the text stays as it is and the answer is true.
  [[nodiscard]] bool TranslateText(CLunexString& text, bool escape);
  [[nodiscard]] bool TranslateText(const CLunexString& language, CLunexString& text, bool escape);

protected:
  // The key of the text: with the context flag set and an attribute-context name in the context,
  // the text, "___" and that name; otherwise the text.
  CLunexString KeyInContext(const CLunexString& text, IQNContext* context) const;
  // The text translated in place by the string table in the context's language (the current
  // language without a context or when the context names none). Nothing without a string table.
  void TranslateInContextLanguage(CLunexString& text, IQNContext* context);

  IQNStringTable* m_stringTable = nullptr;
  CLunexString m_id;
  bool m_contextFlag = false;
};

class COpTextReplacer : public COpTranslator {
public:
  // No text replacer, translate flag off.
  COpTextReplacer();
  // A clone: as COpTranslator's, plus the translate flag and a share of the text replacer.
  COpTextReplacer(const COpTextReplacer& other);
  COpTextReplacer& operator=(const COpTextReplacer&) = delete;
  ~COpTextReplacer() override;

  IQNObject* Clone() const override { return new COpTextReplacer(*this); }
  int GetTypeId() const override { return kObjTypeOpTextReplacer; }
  // "ID", and "TEXTREPLACER" with a type-13 value holding an IReplaceText pointer (converted to
  // void* from IReplaceText*), which the operator then owns; anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;

  // -8: translated (with the translate flag); -6: translated (with the flag), placeholders
  // replaced with the object, escaped for the GUI. The value becomes a STRING; true. Any other
  // kind, -23 included: false.
  [[nodiscard]] bool TransformForKindInPlace(const int* kind, CVariant& value, IQNContext* context,
                                             IQNObject* object) override;
  // -8 and -6: the result becomes a copy of the source transformed as above without object (the
  // standard text replacer then reads the configuration data of its previous run). Any other kind
  // leaves the result alone and answers true.
  [[nodiscard]] bool TransformForKind(const int* kind, const CVariant& source, CVariant& result,
                                      IQNContext* context, IQNObject* object) override;
  // As Transform, on the value itself.
  [[nodiscard]] bool TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) override;
  // Without a string table a copy of the source. Otherwise the source's text translated (with the
  // translate flag), its placeholders replaced with the object as argument, escaped for the GUI,
  // as a STRING. True.
  [[nodiscard]] bool Transform(const CVariant& source, CVariant& result, IQNContext* context,
                               IQNObject* object) override;

  // The operator owns the replacer from now on (null drops it).
  void SetTextReplacer(IReplaceText* textReplacer);
  IReplaceText* GetTextReplacer() const { return m_textReplacer.get(); }
  void SetTranslateFlag(bool on) { m_translate = on; }
  bool GetTranslateFlag() const { return m_translate; }

private:
  // The steps of Transform on a text.
  void ReplaceText(CLunexString& text, IQNContext* context, IQNObject* object, bool translate, bool replace,
                   bool escape);

  std::shared_ptr<IReplaceText> m_textReplacer;
  bool m_translate = false;
};
