// RangeMessage.cpp - a range pattern filled after its check, or the plain rendering.
#include "profiles/assistants/RangeMessage.h"

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// Every backslash followed by "n" becomes a line break; other backslashes stay.
CLunexString ApplyLineBreaks(const CLunexString& text) {
  CLunexString result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test comes before the look ahead, so a backslash at the very end is copied and
    // nothing beyond the text is read. Of two backslashes followed by "n", the first stays and the
    // second becomes the line break.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      result += '\n';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Format needs its arguments written out, hence one branch per count. Each branch has the pattern
// checked against exactly that many strings before using it. No texts, more than four or an
// unsuitable pattern give false with out unchanged.
bool FillRangePattern(const CLunexString& pattern, const std::vector<CLunexString>& texts,
                      CLunexString& out) {
  constexpr EFormatArgKind text = EFormatArgKind::String;
  if (texts.size() == 1 && IsSafeFormat(pattern.c_str(), {text})) {
    out.Format(pattern.c_str(), texts[0].c_str());
    return true;
  }
  if (texts.size() == 2 && IsSafeFormat(pattern.c_str(), {text, text})) {
    out.Format(pattern.c_str(), texts[0].c_str(), texts[1].c_str());
    return true;
  }
  if (texts.size() == 3 && IsSafeFormat(pattern.c_str(), {text, text, text})) {
    out.Format(pattern.c_str(), texts[0].c_str(), texts[1].c_str(), texts[2].c_str());
    return true;
  }
  if (texts.size() == 4 && IsSafeFormat(pattern.c_str(), {text, text, text, text})) {
    out.Format(pattern.c_str(), texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
    return true;
  }
  return false;
}

}  // namespace

CLunexString FormatRangeMessage(const CLunexString& messageId, const std::vector<CQNTechvalue>& values) {
  const CLunexString pattern = GetAppText(messageId);
  std::vector<CLunexString> texts;
  // Number and unit are rendered to text first, so a pattern deals with strings only.
  for (const CQNTechvalue& value : values) texts.push_back(FormatNumber(&value));
  CLunexString message;
  if (!FillRangePattern(pattern, texts, message)) {
    QNLogTrace::GetInstance().GetStream()
        << "FormatRangeMessage(): the text of " << messageId << " is not a pattern of " << texts.size()
        << " texts; shown plainly\n";
    // Two texts "90" and "2" after a pattern P read "P: 90; 2".
    message = pattern + ": ";
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) message += "; ";
      message += texts[i];
    }
  }
  return ApplyLineBreaks(message);
}
