// CCAMBuilderXMLParser.h - the reader of CAM XML files.
//
// Three blocks count, under any root and in any order; every other element is skipped:
//   <SlavePositionArray><double>12.5</double>...</SlavePositionArray>   the positions
//   <ApplicationCamData><ApplicationData>
//     <CamCurveParameter Name="Diameter" Value="120,5"/>                 Diameter, FormatLength,
//   </ApplicationData></ApplicationCamData>                               CutAngle ("," read as ".")
//   <StartPoint><x>0</x><v>1.2</v></StartPoint>                         v is the start speed when x is 0
// Element, attribute and parameter names are compared without letter case. Numbers are read
// with the "C" rules (longest leading number, 0 when none).
//
// Every start of an element raises an element depth, every end lowers it; a self-closed element
// without attributes counts as an end only, one with attributes as a start and an end. A parse
// is complete when it ends outside the three blocks at depth 0.
//
// Outside input: at most kMaxCAMTablePositions positions are kept, and a number that is not
// finite ("nan", "inf", 1e999) fails the parse.
#pragma once

#include "foundation/xml/QNirrXMLParser.h"
#include "motion/cam/CAMTableData.h"

class CCAMBuilderXMLParser : public irr::io::QNirrXMLParser {
public:
  // Each parse starts from no results; false when the document does not parse or holds a number
  // that is not finite.
  [[nodiscard]] bool Parse(const CLunexString& fileName);
  [[nodiscard]] bool ParseText(const CLunexString& text);
  bool IsComplete() const { return m_state == CamReaderState::Outside && m_elementDepth == 0; }

  // What the last parse read: positions, cut angle, diameter, format length and start speed.
  const CAMTableData& GetResults() const { return m_results; }

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override { OnEndElement(name); }
  void OnText(const CLunexString& text) override { m_text = text; }

private:
  enum class CamReaderState {
    NotParsed,
    Outside,
    Positions,
    Position,
    CamData,
    ApplicationData,
    StartPoint,
    StartX,
    StartV
  };

  void Reset();
  void OnStartElement(const CLunexString& name);
  void OnEndElement(const CLunexString& name);
  void ReadCurveParameter();
  // The number in the text; a number that is not finite marks the parse failed.
  double ReadNumber(const CLunexString& text);

  CamReaderState m_state = CamReaderState::NotParsed;
  int m_elementDepth = 0;
  CLunexString m_text;
  bool m_startXIsZero = false;
  bool m_nonFiniteNumber = false;
  CAMTableData m_results;
};
