// CPreferredTypesXMLParser.cpp - the states of the preferred-types reader.
#include "motor-search/preferred/CPreferredTypesXMLParser.h"

namespace {

// OnElementEnd uses a state minus kInVersion as an index into kPreferredTypesRootChildren, so 20
// to 22 must stay consecutive and in the table's order. kOutside must stay 0, the value IsComplete
// compares with.
enum EPreferredTypesState {
  kOutside = 0,
  kInRoot = 11,
  kInVersion = 20,
  kInCreationDate = 21,
  kInCreationTime = 22,
  kInMotors = 23,
  kInRegulators = 24,
  kInMotorItem = 30,
  kInControllerItem = 40,
};

struct CPreferredTypesRootChild {
  const char* name;
  int state;
};

constexpr CPreferredTypesRootChild kPreferredTypesRootChildren[] = {
    {"Version", kInVersion}, {"CreationDate", kInCreationDate}, {"CreationTime", kInCreationTime},
    {"Motors", kInMotors},   {"Regulators", kInRegulators},
};

}  // namespace

// The depth counts elements of unknown names too, although they leave the state alone, so
// IsComplete can notice one that was never closed.
void CPreferredTypesXMLParser::OnElementStart(const CLunexString& name, bool empty) {
  ++m_elementDepth;
  switch (m_state) {
    case kOutside:
      if (name == "MekastoPreferredTypes") m_state = kInRoot;
      break;
    case kInRoot:
      for (const CPreferredTypesRootChild& child : kPreferredTypesRootChildren) {
        if (name == child.name) m_state = child.state;
      }
      break;
    case kInMotors:
    case kInRegulators:
      if (name == "Item") {
        m_state = m_state == kInMotors ? kInMotorItem : kInControllerItem;
        // The text before the item (the line's indentation) is not the item's.
        m_text.clear();
      }
      break;
    default:
      break;
  }
  // The end runs in the state just set: an empty "Motors" goes 11, 23, 11, and an empty "Item"
  // adds no type because its text was cleared above.
  if (empty) OnElementEnd(name);
}

void CPreferredTypesXMLParser::OnElementEnd(const CLunexString& name) {
  --m_elementDepth;
  switch (m_state) {
    case kInRoot:
      if (name == "MekastoPreferredTypes") {
        m_state = kOutside;
        m_rootRead = true;
      }
      break;
    case kInVersion:
    case kInCreationDate:
    case kInCreationTime:
      // CreationTime, for example, is 22 - 20 = 2, the third row of the table.
      if (name == kPreferredTypesRootChildren[m_state - kInVersion].name) m_state = kInRoot;
      break;
    case kInMotors:
      if (name == "Motors") m_state = kInRoot;
      break;
    case kInRegulators:
      if (name == "Regulators") m_state = kInRoot;
      break;
    case kInMotorItem:
    case kInControllerItem:
      // OnText replaces the text instead of appending, so the type is the last text reported
      // before the item's end.
      if (name == "Item") {
        // An item without text names no type.
        if (!m_text.empty()) (m_state == kInMotorItem ? m_motors : m_controllers).push_back(m_text);
        m_text.clear();
        m_state = m_state == kInMotorItem ? kInMotors : kInRegulators;
      }
      break;
    default:
      break;
  }
}
