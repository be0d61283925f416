// QNTextReplacer.h - the placeholder expander every text replacer of the runtime derives from.
//
// Two expansions share one value source, GetReplacement, which derived expanders override:
//   - marker-pair expansion (Replace): placeholders between a start and an end marker ("$" and "$"
//     by default), expanded in place; an inserted value is scanned again, so placeholders inside
//     values are expanded too. A start marker directly followed by the end marker stands for the
//     start marker itself ("$$" gives "$"). A refused placeholder stays as it is.
//   - single-delimiter expansion (ReplaceLoop): placeholders between two equal delimiter characters,
//     written into an output buffer, with an optional escape character, the call rule (a name
//     followed by "(" is script text, not a placeholder), optional recursion into values and the
//     UTF-8 repair of inserted values.
// The marker-pair expansion can keep an origin mark beside the text (ReplaceMarked): one byte per
// byte, telling text of the template (and of values derived from it) from text inserted from
// data. The mark of a placeholder reaches the value source, which decides what a placeholder
// standing in data may do, and which origin its value gets; the marks follow the text through
// every insertion, so a caller can carry them from one expansion pass to the next.
// Values come from catalogues, string tables and pages, so a value may (by mistake or on purpose)
// contain its own placeholder or build an exponentially growing text. Both expansions therefore
// stop at kMaxTextReplaceNesting nested values and at kMaxTextReplacementsPerCall replacements per
// call; when a limit is hit, the expansion stops where it is and returns the count reached so far.
#pragma once

#include <string>

#include "foundation/FoundationLimits.h"
#include "foundation/text/BigStringBuffers.h"
#include "foundation/text/CLunexString.h"

// Something that expands placeholders in a text. context is handed through to the value source.
class IReplaceText {
public:
  virtual ~IReplaceText() = default;
  // Expands the text in place; returns the number of placeholders replaced.
  virtual int Replace(CLunexString& text, void* context) = 0;
};

class QNTextReplacer : public IReplaceText {
public:
  // The origin marks of ReplaceMarked.
  static constexpr char kOriginTemplate = 0;
  static constexpr char kOriginData = 1;
  // The working buffer of Replace (text, context).
  static constexpr size_t kWorkBufferSize = 0x40000;

  // Markers default to "$"; a non-empty argument replaces the default.
  explicit QNTextReplacer(const CLunexString& startMarker = CLunexString(),
                          const CLunexString& endMarker = CLunexString());
  ~QNTextReplacer() override;

  // Expands the first marker pair, then the second pair when both of its markers are set; returns
  // the total number of replacements.
  int Replace(CLunexString& text, void* context) override;
  // The same on a growing buffer's string, with a null context.
  int Replace(CBigLunexStringBuffer& buffer);
  // Marker-pair expansion as Replace, with the origin marks kept in step with the text: marks
  // holds one byte per byte of text (kOriginTemplate or kOriginData) on entry and on return.
  int ReplaceMarked(CLunexString& text, std::string& marks, void* context);
  // Single-delimiter expansion of text into output (emptied first); with recursive set, values that
  // contain the delimiter are expanded the same way. An unterminated placeholder is written without
  // its delimiter. Returns the number of placeholders replaced.
  int ReplaceLoop(const CLunexString& text, CBigLunexStringBuffer& output, char delimiter, void* context,
                  bool recursive);

  // A non-empty start or end replaces the corresponding marker; true only when both were non-empty.
  [[nodiscard]] bool SetMarkers(const CLunexString& start, const CLunexString& end);
  // The second marker pair; it is expanded only when both markers are non-empty.
  void SetSecondMarkers(const CLunexString& start, const CLunexString& end);
  // In the marker-pair expansion a start marker without an end marker after it is text, not a
  // placeholder that runs to the end of the text (the default).
  void SetUnterminatedAsText(bool asText) { m_unterminatedAsText = asText; }
  // In the single-delimiter expansion a delimiter directly after this character is ordinary text;
  // 0 means none.
  void SetEscapeChar(char escapeChar) { m_escapeChar = escapeChar; }
  // In the single-delimiter expansion each inserted value is repaired with MakeValidUtf8.
  void SetMakeValidUtf8(bool makeValid) { m_makeValidUtf8 = makeValid; }
  // In the single-delimiter expansion a placeholder name followed by "(" is no placeholder.
  void SetCallRule(bool callRule) { m_callRule = callRule; }

  // The value of the placeholder name, into value (empty on entry). True when the placeholder is to
  // be replaced by value. This base answers true with an empty value, so it removes placeholders.
  [[nodiscard]] virtual bool GetReplacement(const CLunexString& name, CLunexString& value, void* context);

protected:
  // The value source of the marked expansion: placeholderIsData tells whether any byte of the
  // placeholder (markers included) came from data; valueIsData (false on entry) gives the origin
  // of the value. This base asks GetReplacement and gives the value the placeholder's origin.
  [[nodiscard]] virtual bool GetMarkedReplacement(const CLunexString& name, bool placeholderIsData,
                                                  CLunexString& value, bool& valueIsData, void* context);
  // The marker-pair expansion behind both Replace forms (both pairs); a derived replacer that
  // keeps origin marks of its own overrides it.
  virtual int ReplaceInString(CLunexString& text, void* context);

  CLunexString m_startMarker;
  CLunexString m_endMarker;
  CLunexString m_secondStartMarker;
  CLunexString m_secondEndMarker;
  char m_escapeChar = 0;
  bool m_makeValidUtf8 = true;
  bool m_callRule = false;
  bool m_unterminatedAsText = false;

private:
  struct CExpansionBudget;
  // Both marker pairs, with origin marks when marks is not null.
  int ExpandMarkerPairs(CLunexString& text, std::string* marks, void* context);
  int ExpandMarkerPair(CLunexString& text, std::string* marks, const CLunexString& start,
                       const CLunexString& end, void* context, CExpansionBudget& budget);
  int ReplaceLoopAtDepth(const CLunexString& text, CBigLunexStringBuffer& output, char delimiter,
                         void* context, bool recursive, int depth, CExpansionBudget& budget);
};
