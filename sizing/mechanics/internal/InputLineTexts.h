// InputLineTexts.h - the start of an input line of a mechanics page: its kind, id and texts.
#pragma once

#include <string>

#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLine.h"

// The line reset to the kind and id (which starts "MID_"), with the application texts "TEXT_",
// "TOOLTIP_" and "SYMBOL_" of the id without that prefix.
inline void StartInputLine(MechanicsDataLine& line, int kind, const char* id) {
  line.Reset();
  line.m_kind = kind;
  line.m_id = id;
  const std::string key = std::string(id).substr(4);
  line.m_text = GetAppText(CLunexString("TEXT_" + key));
  line.m_tooltip = GetAppText(CLunexString("TOOLTIP_" + key));
  line.m_symbol = GetAppText(CLunexString("SYMBOL_" + key));
}
