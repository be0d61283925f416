// Multipart.cpp - the multipart form parser: boundary, part headers, values.
#include "foundation/web/Multipart.h"

#include "platform/text/AsciiText.h"

#include <string>
#include <string_view>

#include "foundation/log/QNLogTrace.h"

namespace {

// Splits a multipart form body into parts and stores their names, values, file names and encodings
// in a map. ParseMultipartForm takes the boundary from the first line, then has
// FindMultipartDelimiter locate the end of each part and ReadMultipartHeader read its header
// lines. The kind of delimiter found steers the loop: another part continues it, a closing one
// ends it with success, and none ends it with failure. The helpers work on views into the body,
// and what is kept is copied out.
enum class EMultipartDelimiter { None, NextPart, Closing };

// The position counts only when kind is not None; the caller must test kind before using it.
struct CMultipartDelimiterHit {
  size_t position = std::string::npos;
  EMultipartDelimiter kind = EMultipartDelimiter::None;
};

// The next real delimiter at or after from: an occurrence followed by "-" (closing) or by "\r\n"
// (another part). Occurrences followed by anything else belong to the value.
CMultipartDelimiterHit FindMultipartDelimiter(std::string_view body, std::string_view delimiter,
                                              size_t from) {
  CMultipartDelimiterHit hit;
  for (size_t found = body.find(delimiter, from); found != std::string_view::npos;
       found = body.find(delimiter, found + 1)) {
    // With the delimiter "\r\n--ab", a value holding "\r\n--abc" leaves "c" here, so the search
    // moves on. An occurrence at the very end of the body has nothing after it and does not count
    // either.
    const std::string_view after = body.substr(found + delimiter.size());
    if (!after.empty() && after.front() == '-') {
      hit.position = found;
      hit.kind = EMultipartDelimiter::Closing;
      return hit;
    }
    if (after.substr(0, 2) == "\r\n") {
      hit.position = found;
      hit.kind = EMultipartDelimiter::NextPart;
      return hit;
    }
  }
  return hit;
}

bool MultipartIsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The text between the attribute (which ends in a double quote) and the next double quote on the
// line. With wholeWord, an occurrence right after a letter is passed over. False when the line has
// no such occurrence or the quote is not closed on the line.
bool ReadMultipartAttribute(std::string_view line, std::string_view attribute, bool wholeWord,
                            CLunexString& out) {
  for (size_t found = line.find(attribute); found != std::string_view::npos;
       found = line.find(attribute, found + 1)) {
    // In a line where filename="b.txt" stands before name="a", the first match for name=" lies
    // inside filename and follows the letter "e". It is skipped, and the result is "a" instead of
    // "b.txt".
    if (wholeWord && found > 0 && MultipartIsLetter(line[found - 1])) continue;
    const size_t begin = found + attribute.size();
    const size_t end = line.find('"', begin);
    if (end == std::string_view::npos) return false;
    out.assign(line.data() + begin, end - begin);
    return true;
  }
  return false;
}

// The flags tell an attribute that is present but empty from one that is absent: filename="" still
// leads to a "__filename" entry, with an empty text.
struct CMultipartHeader {
  CLunexString name;
  CLunexString fileName;
  CLunexString encoding;
  bool hasName = false;
  bool hasFileName = false;
  bool hasEncoding = false;
};

CMultipartHeader ReadMultipartHeader(std::string_view header) {
  CMultipartHeader result;
  size_t start = 0;
  // The last line has no line end of its own, so end becomes the header size and start moves past
  // it, which stops the loop.
  while (start <= header.size()) {
    size_t end = header.find("\r\n", start);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(start, end - start);
    start = end + 2;
    if (line.find(':') == std::string_view::npos) continue;
    if (StartsWithNoCaseAscii(line, "Content-Disposition:")) {
      CLunexString text;
      // The first name found wins, also across several Content-Disposition lines, and the same
      // holds for the file name below. For Content-Encoding the last line wins.
      if (!result.hasName && ReadMultipartAttribute(line, "name=\"", true, text)) {
        result.name = text;
        result.hasName = true;
      }
      if (!result.hasFileName && ReadMultipartAttribute(line, "filename=\"", false, text)) {
        result.fileName = text;
        result.hasFileName = true;
      }
    } else if (StartsWithNoCaseAscii(line, "Content-Encoding:")) {
      std::string_view rest = line.substr(std::string_view("Content-Encoding:").size());
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      result.encoding.assign(rest.data(), rest.size());
      result.hasEncoding = true;
    }
  }
  return result;
}

}  // namespace

bool ParseMultipartForm(const CLunexString& body, CFormValueMap& values) {
  if (body.size() > kMaxFormBodySize) {
    QNLogTrace::GetInstance().Printf("[ParseMultipartForm: body of %zu bytes refused, the limit is %zu]\n",
                                     body.size(), kMaxFormBodySize);
    return false;
  }
  const std::string_view text(body);
  const size_t firstLineEnd = text.find("\r\n");
  if (text.size() < 2 || text.substr(0, 2) != "--" || firstLineEnd == std::string_view::npos) {
    QNLogTrace::GetInstance().Printf("[ParseMultipartForm: the body has no boundary line]\n");
    return false;
  }
  // The line break belongs to the delimiter: a first line "--X7" gives "\r\n--X7", so the break
  // before a boundary line does not end up in the value.
  const std::string delimiter = "\r\n" + std::string(text.substr(0, firstLineEnd));

  size_t parts = 0;
  size_t partStart = firstLineEnd + 2;
  for (;;) {
    const CMultipartDelimiterHit next = FindMultipartDelimiter(text, delimiter, partStart);
    const size_t partEnd = next.kind == EMultipartDelimiter::None ? text.size() : next.position;
    const std::string_view part = text.substr(partStart, partEnd - partStart);
    // The search stays within this part, so a part without a blank line cannot take its header end
    // from a later one.
    const size_t headerEnd = part.find("\r\n\r\n");
    if (headerEnd != std::string_view::npos) {
      const CMultipartHeader header = ReadMultipartHeader(part.substr(0, headerEnd));
      if (header.hasName) {
        // Only parts with a field name count, and the test runs before the part is stored, so the
        // part that exceeds the limit adds nothing.
        if (++parts > kMaxFormFields) {
          QNLogTrace::GetInstance().Printf(
              "[ParseMultipartForm: more than %zu fields, the rest of the body is ignored]\n",
              kMaxFormFields);
          return false;
        }
        CLunexString value;
        // The 4 skips the "\r\n\r\n" that ends the header. Without a delimiter the value may be
        // cut short, so it is left empty while the name is still stored.
        if (next.kind != EMultipartDelimiter::None) value.assign(part.substr(headerEnd + 4));
        values.emplace(header.name, value);
        if (header.hasFileName) values.emplace(header.name + "__filename", header.fileName);
        if (header.hasEncoding) values.emplace(header.name + "__encoding", header.encoding);
      }
    }
    // This test follows the storing step so that an unfinished last part still leaves its name in
    // the map before the parser answers false.
    if (next.kind == EMultipartDelimiter::None) {
      QNLogTrace::GetInstance().Printf("[ParseMultipartForm: the body ends before its closing delimiter]\n");
      return false;
    }
    if (next.kind == EMultipartDelimiter::Closing) return true;
    // Skips the delimiter and the "\r\n" that FindMultipartDelimiter has already matched, so the
    // new start lies inside the body or exactly at its end.
    partStart = next.position + delimiter.size() + 2;
  }
}
