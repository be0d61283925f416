// IFormat.h - formatters: how a tagged value or a catalogue object becomes text.
//
// Attributes and technical values hold a formatter that decides how their value is shown; the
// format server hands out one shared CFormatString per format text; the range formatter writes
// the key=display lists of combo boxes; and the XML form of catalogue objects is a formatter too.
// Formatters never fail: a missing property leaves its part out, a null object gives an empty
// text. Format texts come from catalogue data and are checked before printf sees them (see
// FormatCheck.h); a text that does not fit falls back to the value's plain text.
//
// Formatters are owned by whoever created them; those registered in the format server belong to
// it.
#pragma once

#include "foundation/text/CLunexString.h"

class CVariant;
class IQNObject;

class IFormat {
public:
  virtual ~IFormat() = default;
  // Both write the text into out and return out.
  virtual CLunexString& FormatValue(CLunexString& out, const CVariant& value) = 0;
  virtual CLunexString& FormatObject(CLunexString& out, IQNObject* object) = 0;

protected:
  IFormat() = default;
  IFormat(const IFormat&) = default;
  IFormat& operator=(const IFormat&) = default;
};

// The formatter of every attribute that has none of its own: the value's plain text.
class CFormatStd : public IFormat {
public:
  // The one process-wide instance.
  static CFormatStd& Instance();

  // The value's text with precision -1 (CVariant::ToString).
  CLunexString& FormatValue(CLunexString& out, const CVariant& value) override;
  // An empty text.
  CLunexString& FormatObject(CLunexString& out, IQNObject* object) override;
};

// A printf-style format text with one conversion. A text that begins with ">" rounds the number up,
// one that begins with "<" rounds it down, to the precision of the directive that follows (six
// decimals without one), before the rest of the text formats it.
class CFormatString : public IFormat {
public:
  enum ERoundingMode : int { kRoundNone = 0, kRoundUp = 1, kRoundDown = 2 };

  explicit CFormatString(const CLunexString& formatText);

  const CLunexString& GetFormatText() const { return m_formatText; }

  // Formats in the user's number locale (CRuntimeContext::GetNumberLocale), switched on the calling
  // thread for this call only. Without rounding: CVariant::Format with the format text. With
  // rounding: the rest of the text applied to the rounded number; a rest that is not exactly one
  // floating-point conversion gives the value's plain text.
  CLunexString& FormatValue(CLunexString& out, const CVariant& value) override;
  // The object's "VALUE" formatted as FormatValue does, rounded numbers passing through
  // CVariant::Format; the thread's locale is left as it is. Null gives an empty text.
  CLunexString& FormatObject(CLunexString& out, IQNObject* object) override;

protected:
  // The number rounded as the rounding mode says (unchanged for kRoundNone).
  double RoundNumber(double x) const;

  CLunexString m_formatText;
  int m_roundingMode = kRoundNone;
  int m_digits = 6;
};

// The combo-box list formatter: each value becomes the format text applied to its raw key and its
// display text, both as "%s" (for instance "%s=%s"); a range becomes all its offered elements
// separated by "|".
class CFormatRangeKeyValue : public CFormatString {
public:
  explicit CFormatRangeKeyValue(const CLunexString& formatText);

  // An object value is written as FormatObject writes it; a CHAR value as its number and its text;
  // any other value as its text and its display (the value formatter's text when one is set, else
  // its text, with every "=" as "&amp;equal;" while escaping is on). A format text that is not
  // exactly two "%s" gives the display text alone.
  CLunexString& FormatValue(CLunexString& out, const CVariant& value) override;
  // A range: its elements (hidden ones left out when skipping is on), each followed by "|", the
  // trailing separators removed. An interval with step: every value from the lower bound in steps
  // while below the upper bound, key and display both the value's text. Any other object: its
  // "RAW" text as the key and its "VALUE" text (through the value formatter) as the display.
  CLunexString& FormatObject(CLunexString& out, IQNObject* object) override;

  void SetEscape(bool escape) { m_escape = escape; }
  void SetSkipHidden(bool skipHidden) { m_skipHidden = skipHidden; }
  // The formatter of the display texts; not owned, may be null.
  void SetValueFormat(IFormat* valueFormat) { m_valueFormat = valueFormat; }

private:
  CLunexString ApplyKeyValueFormat(const CLunexString& key, const CLunexString& display) const;
  CLunexString& FormatRange(CLunexString& out, IQNObject* range);
  CLunexString& FormatIntervallStep(CLunexString& out, IQNObject* interval);

  CLunexString m_rawKeyName = "RAW";
  CLunexString m_valueKeyName = "VALUE";
  CLunexString m_separator = "|";
  bool m_escape = true;
  bool m_skipHidden = false;
  IFormat* m_valueFormat = nullptr;
};

// The XML form of values and catalogue objects, as the value store writes them:
//   <value vt_type="12" type="536870924"><![CDATA[a<b]]></value>
//   <obj type="47" name="X"> ... items ... </obj>
class CFormatXML : public IFormat {
public:
  explicit CFormatXML(bool escapeMode = false) : m_escapeMode(escapeMode) {}

  // The value's start tag with its type code and its whole tag word (as a signed 32-bit number);
  // an object's XML form, or the text (escaped in escape mode, else in a CDATA section); the end
  // tag and a line feed.
  CLunexString& FormatValue(CLunexString& out, const CVariant& value) override;
  // The object's start tag with its type id and attribute text, its items, the end tag. Nothing
  // for a null object.
  CLunexString& FormatObject(CLunexString& out, IQNObject* object) override;

  void SetEscapeMode(bool escapeMode) { m_escapeMode = escapeMode; }

private:
  void AppendItem(CLunexString& out, const CLunexString& name, const CVariant& value, bool escapeMode);
  void AppendItems(CLunexString& out, IQNObject* object);
  void AppendShortForm(CLunexString& out, const CVariant& value);

  bool m_escapeMode = false;
};
