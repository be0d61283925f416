// CPreferredTypesXMLParser.h - the reader of the preferred-types file's elements.
//
// A state machine over the element events (names compared exactly):
//   0 outside        MekastoPreferredTypes starts -> 11
//  11 in the root    Version / CreationDate / CreationTime / Motors / Regulators start
//                    -> 20 / 21 / 22 / 23 / 24; the root ends -> 0
//  20-22             the element of the state ends -> 11
//  23 in Motors      Item starts -> 30; Motors ends -> 11
//  24 in Regulators  Item starts -> 40; Regulators ends -> 11
//  30 / 40           Item ends: its text goes to the motors / controllers -> 23 / 24
// Any other name leaves the state as it is, so a closed element of another name inside the root
// is skipped. Every start raises a depth of its own and every end lowers it; a self-closed
// element is a start and an end. A read is complete when it ends in state 0 at depth 0 after the
// root was read: a document under another root never leaves state 0, and is no such file.
#pragma once

#include <vector>

#include "foundation/xml/QNirrXMLParser.h"

class CPreferredTypesXMLParser : public irr::io::QNirrXMLParser {
public:
  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override { m_text = text; }

  bool IsComplete() const { return m_rootRead && m_state == 0 && m_elementDepth == 0; }
  const std::vector<CLunexString>& GetMotors() const { return m_motors; }
  const std::vector<CLunexString>& GetControllers() const { return m_controllers; }

private:
  int m_state = 0;
  int m_elementDepth = 0;
  bool m_rootRead = false;
  CLunexString m_text;
  std::vector<CLunexString> m_motors;
  std::vector<CLunexString> m_controllers;
};
