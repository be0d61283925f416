// CCAMBuilderXMLParser.cpp - the state machine of the CAM file reader.
#include "motion/cam/CCAMBuilderXMLParser.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Case is ignored, so a file that writes "slavepositionarray" opens the same block; apart from
// case the whole name must match.
bool IsCamElement(const CLunexString& name, const char* expected) {
  return name.CompareNoCase(expected) == 0;
}

// The longest leading number of the text under the "C" rules, after blanks and a "+"; 0 when
// there is none. A number beyond the double range comes back as infinity.
double ParseCamNumber(const CLunexString& text) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  while (begin < end && (*begin == ' ' || (*begin >= '\t' && *begin <= '\r'))) ++begin;
  // std::from_chars takes a leading minus but no plus, so one plus is stepped over here. Before a
  // minus it stays, so "+-5" gives 0 instead of -5.
  if (begin < end && *begin == '+' && (begin + 1 == end || begin[1] != '-')) ++begin;
  double value = 0;
  // Reading stops at the first character that cannot continue the number: "12.5 mm" gives 12.5.
  // The words "inf" and "nan" are accepted too, which is why ReadNumber tests the result.
  const std::from_chars_result result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range) return HUGE_VAL;
  return result.ec == std::errc() ? value : 0;
}

}  // namespace

// Both entry points call this first, so one reader can take several inputs without state, numbers
// or the non-finite mark of an earlier one leaking in.
void CCAMBuilderXMLParser::Reset() {
  m_state = CamReaderState::Outside;
  m_elementDepth = 0;
  m_text.Empty();
  m_startXIsZero = false;
  m_nonFiniteNumber = false;
  m_results.Clear();
}

bool CCAMBuilderXMLParser::Parse(const CLunexString& fileName) {
  Reset();
  const bool parsed = ParseFile(fileName);
  // A non-finite number does not stop the reading; it only turns the answer to false at the end,
  // with the results still filled.
  return parsed && !m_nonFiniteNumber;
}

bool CCAMBuilderXMLParser::ParseText(const CLunexString& text) {
  Reset();
  const bool parsed = ParseString(text);
  return parsed && !m_nonFiniteNumber;
}

// An empty element with attributes passes through both handlers, so a curve parameter that carries
// its data in attributes is read even without a separate end tag.
void CCAMBuilderXMLParser::OnElementStart(const CLunexString& name, bool empty) {
  if (!empty || GetAttributeCount() > 0) OnStartElement(name);
  if (empty) OnEndElement(name);
}

// The 0 returned for a non-finite number keeps later positions at their index; the mark set here
// stays until Reset and makes the whole parse fail.
double CCAMBuilderXMLParser::ReadNumber(const CLunexString& text) {
  const double value = ParseCamNumber(text);
  if (!std::isfinite(value)) {
    m_nonFiniteNumber = true;
    return 0;
  }
  return value;
}

// A name counts only in the state of its enclosing block: "double" outside the position array
// changes nothing, and unknown elements leave the state as it is.
void CCAMBuilderXMLParser::OnStartElement(const CLunexString& name) {
  ++m_elementDepth;
  switch (m_state) {
    case CamReaderState::Outside:
      if (IsCamElement(name, "SlavePositionArray")) m_state = CamReaderState::Positions;
      if (IsCamElement(name, "ApplicationCamData")) m_state = CamReaderState::CamData;
      if (IsCamElement(name, "StartPoint")) m_state = CamReaderState::StartPoint;
      break;
    case CamReaderState::Positions:
      if (IsCamElement(name, "double")) m_state = CamReaderState::Position;
      break;
    case CamReaderState::CamData:
      if (IsCamElement(name, "ApplicationData")) m_state = CamReaderState::ApplicationData;
      break;
    case CamReaderState::ApplicationData:
      // No state of its own is needed, since the data sits in the attributes and the element's end
      // is ignored in this state.
      if (IsCamElement(name, "CamCurveParameter")) ReadCurveParameter();
      break;
    case CamReaderState::StartPoint:
      if (IsCamElement(name, "x")) m_state = CamReaderState::StartX;
      if (IsCamElement(name, "v")) m_state = CamReaderState::StartV;
      break;
    default:
      break;
  }
}

// Numbers held as element text are read here, when the text is complete; each state is left only
// by the end of the element that opened it.
void CCAMBuilderXMLParser::OnEndElement(const CLunexString& name) {
  --m_elementDepth;
  switch (m_state) {
    case CamReaderState::Positions:
      if (IsCamElement(name, "SlavePositionArray")) m_state = CamReaderState::Outside;
      break;
    case CamReaderState::Position:
      if (IsCamElement(name, "double")) {
        const double position = ReadNumber(m_text);
        std::vector<double>& positions = m_results.slavePositions;
        // Positions beyond the bound are dropped, but their text has already gone through
        // ReadNumber, so a non-finite one still fails the parse.
        if (positions.size() < static_cast<size_t>(kMaxCAMTablePositions)) positions.push_back(position);
        m_text.Empty();
        m_state = CamReaderState::Positions;
      }
      break;
    case CamReaderState::CamData:
      if (IsCamElement(name, "ApplicationCamData")) m_state = CamReaderState::Outside;
      break;
    case CamReaderState::ApplicationData:
      if (IsCamElement(name, "ApplicationData")) m_state = CamReaderState::CamData;
      break;
    case CamReaderState::StartPoint:
      if (IsCamElement(name, "StartPoint")) m_state = CamReaderState::Outside;
      break;
    case CamReaderState::StartX:
      if (IsCamElement(name, "x")) {
        // The comparison is exact: an x of "0.0" lets the following v count as start speed,
        // "0.001" does not.
        m_startXIsZero = ReadNumber(m_text) == 0;
        m_text.Empty();
        m_state = CamReaderState::StartPoint;
      }
      break;
    case CamReaderState::StartV:
      if (IsCamElement(name, "v")) {
        if (m_startXIsZero) {
          m_results.startSpeed = ReadNumber(m_text);
          // Tells a start speed of 0 read from the file from one that was absent.
          m_results.hasStartSpeed = true;
          m_text.Empty();
          m_startXIsZero = false;
        }
        m_state = CamReaderState::StartPoint;
      }
      break;
    default:
      break;
  }
}

void CCAMBuilderXMLParser::ReadCurveParameter() {
  // A Value counts only after a Name this reader knows, within the same element.
  double* target = nullptr;
  for (int index = 0; index < GetAttributeCount(); ++index) {
    const CLunexString attribute = GetAttributeName(index);
    const CLunexString value = GetAttributeValue(index);
    if (attribute.CompareNoCase("Name") == 0) {
      // An unknown Name resets the target to null, so its Value cannot land in the field of an
      // earlier Name.
      target = value.CompareNoCase("Diameter") == 0       ? &m_results.rollerDiameter
               : value.CompareNoCase("FormatLength") == 0 ? &m_results.formatLength
               : value.CompareNoCase("CutAngle") == 0     ? &m_results.cuttingAngle
                                                          : nullptr;
    } else if (attribute.CompareNoCase("Value") == 0 && target != nullptr) {
      CLunexString number = value;
      // The number reader knows only the decimal point: without this "80,5" would end at the comma
      // and give 80 instead of 80.5.
      number.Replace(',', '.');
      *target = ReadNumber(number);
    }
  }
}
