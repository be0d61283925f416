// CFGJSONBuilder.cpp - the configurator grid as a JSON table: the table, rows, cells and actions.
#include "configurator/builders/CFGJSONBuilder.h"

#include <cstdio>
#include <iterator>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "configurator/builders/internal/CfgGuiServices.h"
#include "configurator/builders/internal/CfgGuiText.h"
#include "configurator/builders/internal/CfgJsonTexts.h"
#include "configurator/builders/internal/CfgWriterTable.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConfiguration.h"
#include "foundation/text/SmallUtilities.h"

namespace {

// Text Jn; the image paths lose their leading "/" under CATALOG.NOLEADINGDELIMINALIAS.
CLunexString JsonText(int id) {
  // The id is used directly as an index into kCfgJsonTexts, so callers must pass an existing one.
  CLunexString text = kCfgJsonTexts[id];
  // The count of replacements is not needed.
  if (CConfiguratorSwitches::IsNoLeadingDelimiterInAlias()) (void)text.Replace("\"/QNImage/", "\"QNImage/");
  return text;
}
// The alias rule of JsonText acts on the template before it is filled, so an image path passed in
// as a value keeps its leading slash.
CLunexString JsonFill(int id, std::initializer_list<CLunexString> texts) {
  return CfgFill(JsonText(id).c_str(), texts);
}
// Works on a copy, because EscapeJsonText changes its argument in place.
CLunexString JsonEscaped(const CLunexString& text) {
  CLunexString escaped = text;
  CFGJSONBuilder::EscapeJsonText(escaped);
  return escaped;
}
// Turning backslashes into slashes also means that the path needs no backslash escaping:
// "img\a.png" becomes "img/a.png".
CLunexString JsonImagePath(CLunexString path) {
  // The counts of replacements are not needed.
  (void)path.Replace('\\', '/');
  (void)path.Replace("~", "&#x7e;");
  return path;
}

using CJsonWriterEntry = CCfgWriterEntry<CFGJSONBuilder::CCellWriter>;
// Maps the keywords of a control sequence to their writers. The empty keyword has an entry of its
// own, which gives an empty cell.
constexpr CJsonWriterEntry kJsonCellWriters[] = {
    {"", &CFGJSONBuilder::WriteEmptyCell},
    {"\n", &CFGJSONBuilder::WriteRowBreak},
    {"ACTIONS", &CFGJSONBuilder::WriteActionsCell},
    {"ACTION_NEW", &CFGJSONBuilder::WriteNewButton},
    {"ACTION_EDIT", &CFGJSONBuilder::WriteEditButton},
    {"ACTION_COPY", &CFGJSONBuilder::WriteCopyButton},
    {"ACTION_DELETE", &CFGJSONBuilder::WriteDeleteButton},
    {"LABEL", &CFGJSONBuilder::WriteLabelCell},
    {"MARKER", &CFGJSONBuilder::WriteMarkerCell},
    {"INFO", &CFGJSONBuilder::WriteInfoCell},
    {"CTRL", &CFGJSONBuilder::WriteControlCell},
    {"UNIT", &CFGJSONBuilder::WriteUnitCell},
    {"UNITS", &CFGJSONBuilder::WriteReservedCell},
    {"IMAGE", &CFGJSONBuilder::WriteReservedCell},
    {"ENDEDIT", &CFGJSONBuilder::WriteEndEditCell},
    {"MINMAX", &CFGJSONBuilder::WriteMinMaxCell},
};
// Every name of the extended lists shares one writer and leaves hidden values out.
constexpr CJsonWriterEntry kJsonControlWriters[] = {
    {"TEXT", &CFGJSONBuilder::WriteTextControl},
    {"INFO_FILE", &CFGJSONBuilder::WriteInfoFileControl},
    {"INFO_TEXT", &CFGJSONBuilder::WriteInfoTextControl},
    {"EDIT", &CFGJSONBuilder::WriteEditControl},
    {"RADIO", &CFGJSONBuilder::WriteRadioControl},
    {"RADIO_H", &CFGJSONBuilder::WriteRadioControl},
    {"RADIO_D", &CFGJSONBuilder::WriteRadioShowingHidden},
    {"CHECK", &CFGJSONBuilder::WriteCheckControl},
    {"CHECK_H", &CFGJSONBuilder::WriteCheckControl},
    {"CHECK_D", &CFGJSONBuilder::WriteCheckShowingHidden},
    {"COMBO", &CFGJSONBuilder::WriteListControl},
    {"COMBO_D", &CFGJSONBuilder::WriteListShowingHidden},
    {"COMBO_H", &CFGJSONBuilder::WriteListControl},
    {"ENHCOMBO", &CFGJSONBuilder::WriteExtendedList},
    {"ENHCOMBO_H", &CFGJSONBuilder::WriteExtendedList},
    {"ENHCOMBO_D", &CFGJSONBuilder::WriteExtendedList},
    {"ENHCO", &CFGJSONBuilder::WriteExtendedList},
    {"ENHCO_H", &CFGJSONBuilder::WriteExtendedList},
    {"ENHCO_D", &CFGJSONBuilder::WriteExtendedList},
};

// The kind becomes part of the button's control id; the key is both translated for the button text
// and written into the button itself.
struct CJsonAction {
  const char* kind;
  const char* key;
};
// WriteActionButton uses the action value as an index, so these entries must stay in the order of
// the kGuiAction constants.
constexpr CJsonAction kJsonActions[] = {{"NEW", "CFG_ACTION_NEW"},
                                        {"EDIT", "CFG_ACTION_EDIT"},
                                        {"COPY", "CFG_ACTION_COPY"},
                                        {"DELETE", "CFG_ACTION_DELETE"}};

// A null object gives an empty text, so callers can pass an optional child or value without
// testing it first.
CLunexString JsonObjectText(IQNObject* object, const CLunexString& path, bool standard = false) {
  if (object == nullptr) return {};
  return object->GetValueText(path, standard ? &CFormatStd::Instance() : nullptr, nullptr);
}

// Null when the data is null, the attribute has no range, the range is no CQNRange or it is not an
// interval set. BuildBounds and WriteMinMaxCell both rely on this one test.
CQNRange* JsonIntervalRange(CCFGData* data, const CLunexString& name) {
  CVariant value;
  auto* range = data != nullptr && data->GetValue(name + ".RANGE", value, nullptr)
                    ? dynamic_cast<CQNRange*>(value.GetObject())
                    : nullptr;
  return range != nullptr && range->IsIntervalSet() ? range : nullptr;
}

}  // namespace

CFGJSONBuilder::CFGJSONBuilder(CQNConfiguration* configuration) {
  m_configuration = configuration;
  // Without a configuration the identifier stays empty instead of the constructor failing.
  m_configurationId = configuration != nullptr ? configuration->GetId() : CLunexString();
}

// Null for a keyword without an entry. The row writers treat that differently: a value row runs
// the control script, an object row leaves the piece out.
CFGJSONBuilder::CCellWriter CFGJSONBuilder::FindCellWriter(const CLunexString& keyword) {
  return CfgFindWriter(kJsonCellWriters, keyword);
}

// Null for an unlisted control type, upon which WriteControlCell writes nothing and answers false.
CFGJSONBuilder::CCellWriter CFGJSONBuilder::FindControlWriter(const CLunexString& controlType) {
  return CfgFindWriter(kJsonControlWriters, controlType);
}

// Only stores the texts; BuildTable reads them, so this call has to come first. The style and the
// id are always written, the column model only when it is not empty.
void CFGJSONBuilder::SetTableAttributes(const CLunexString& tableId, const CLunexString& tableStyle,
                                        const CLunexString& columnModel) {
  m_tableId = tableId;
  m_tableStyle = tableStyle;
  m_columnModel = columnModel;
}

bool CFGJSONBuilder::Prepare(const CLunexString& sessionPath, const CLunexString& dialogName,
                             CTextMap* scriptContext) {
  // The base only records the session and dialog and always succeeds.
  (void)CCFGGuiBuilder::Prepare(sessionPath, dialogName, scriptContext);
  // The session path is a prefix of the store key: "S1" reads "S1.QNCURRENTLANGUAGE", while an
  // empty path reads the key without a prefix.
  CfgGuiSetLanguage(CfgGuiStoreText(sessionPath.empty() ? CLunexString("QNCURRENTLANGUAGE")
                                                        : sessionPath + ".QNCURRENTLANGUAGE"));
  return true;
}

CLunexString& CFGJSONBuilder::GetInfoDefault(CLunexString& out) { return ConfigurationInfoDefault(out); }

// ---- Helpers ----

void CFGJSONBuilder::EscapeJsonText(CLunexString& text, bool tooltipLines) {
  // The result is collected in a second string and assigned at the end, so inserted backslashes
  // are never scanned and escaped again.
  CLunexString out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == '"' || c == '\'') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      if (tooltipLines) {
        // CR is dropped and only LF writes the two characters, so CR LF gives one line break in
        // the tooltip, and a lone CR gives none.
        if (c == '\n') out += "\\n";
      } else {
        out += ' ';
        // Skipping the LF after a CR makes the pair one blank: "a", CR, LF, "b" becomes "a b". Two
        // LFs in a row still give two blanks.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      }
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += code;
    } else {
      out += c;
    }
  }
  // The count of replacements is not needed.
  (void)out.Replace("&amp;", "&");
  text = out;
}

CLunexString CFGJSONBuilder::BuildFlags(const CLunexString& flagText) {
  // Callers join two flag texts with ";", so a lone ";" is what remains when both are empty. In
  // that case the whole member is left out.
  if (flagText.empty() || flagText == ";") return {};
  CFlagMap pairs;
  // The count of pairs is not needed.
  (void)ParseFlagText(flagText, pairs);
  CLunexString out = JsonText(48);
  bool first = true;
  for (const auto& [key, value] : pairs) {
    // The comma goes in front of each pair but the first, so there is nothing to trim at the end.
    if (!first) out += ",";
    first = false;
    out += "\"" + JsonEscaped(key) + "\":\"" + JsonEscaped(value) + "\"";
  }
  // Closes what text 48 opened. A text that is not empty but yields no pairs still gives the
  // member, with nothing in it.
  return out + "}";
}

CLunexString& CFGJSONBuilder::BuildImageFragment(IQNObject* value, CLunexString& out) {
  // Assigns rather than appends, so whatever out held before is lost. A null value leaves out
  // empty, since both texts read from it are empty.
  out = BuildFlags(JsonObjectText(value, "EXINFO.ADATA5"));
  const CLunexString image = JsonObjectText(value, "EXINFO.IMAGE.VALUE");
  // The path is added only after JsonText has run, so the alias rule does not touch it.
  if (!image.empty()) out += JsonText(49) + JsonImagePath(image) + "\"";
  return out;
}

CLunexString CFGJSONBuilder::BuildBounds(CCFGData* data, const CLunexString& name) {
  CQNRange* range = JsonIntervalRange(data, name);
  if (range == nullptr) return {};
  IFormat* standard = &CFormatStd::Instance();
  // The order of the arguments is fixed by text 27: value, inclusion and message of the lower
  // bound, then the same three of the upper bound. The values are read through CFormatStd, not
  // through the default format.
  return JsonFill(27, {range->GetValueText("MIN.VALUE", standard, nullptr),
                       range->GetValueText("MIN_INCL", standard, nullptr),
                       JsonEscaped(CfgGuiTranslateKey("CFG_MSG_OUTOFRANGE_LB", "")),
                       range->GetValueText("MAX.VALUE", standard, nullptr),
                       range->GetValueText("MAX_INCL", standard, nullptr),
                       JsonEscaped(CfgGuiTranslateKey("CFG_MSG_OUTOFRANGE_UB", ""))});
}

// ---- Table and rows ----

int CFGJSONBuilder::BuildTable(CLunexString& out) {
  // A missing configuration or current object only makes the row text empty here;
  // BuildConfiguration is called in either case.
  CCFGObject* current = m_configuration != nullptr ? m_configuration->GetCurrentObject() : nullptr;
  const CLunexString row = JsonObjectText(current, "CFGTABROW");
  // Starts out afresh. All later steps append, so this has to be the first write.
  out = JsonFill(1, {m_tableId, m_tableStyle, row});
  if (!m_columnModel.empty()) out += JsonText(2) + m_columnModel + "\"";
  const int rows = BuildConfiguration(m_configuration, out);
  out += "}";
  return rows;
}

int CFGJSONBuilder::Build(CCFGObject* object, CCFGData* data, CLunexString& out) {
  // -1 tells missing input apart from a table without rows, which answers 0. Nothing has been
  // appended at this point.
  if (object == nullptr || data == nullptr) return -1;
  // Both flag sources go through one BuildFlags call, so they end up in a single member.
  out += BuildFlags(JsonObjectText(object, "CDATA5") + ";" + JsonObjectText(object, "CFG_CONTROL")) +
         JsonText(3);
  // Must be set before the first row is written, because WriteMarkerCell compares each row's key
  // with it.
  m_currentRowKey = FindNextRequiredRow(object, data);
  CQNRange* sequence = object->GetSequence();
  int rows = 0;
  // An object without a sequence still gets a complete but empty row list.
  for (int i = 0; sequence != nullptr && i < sequence->GetSize(); ++i) {
    // An invisible attribute writes nothing and answers false, so it must not get a separator
    // either.
    if (!BuildRow(sequence->GetElement(i)->ToString(-1), object, data, out)) continue;
    ++rows;
    out += ",\n";
  }
  // How much was trimmed is not needed.
  (void)out.CountTrimRight(CLunexString(",\n"));
  // The separator behind the last row has been trimmed, so the list closes directly after a row.
  out += "]";
  return rows;
}

bool CFGJSONBuilder::BuildRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                              CLunexString& out) {
  // Kind 1 is an attribute holding child objects, which can give several row objects; kind 2 holds
  // a value and gives one. Other kinds have no row.
  switch (object->GetAttrObjType(name)) {
    case 1:
      return WriteObjectRow(name, object, data, out) > 0;
    case 2:
      return WriteValueRow(name, object, data, out) > 0;
    default:
      return false;
  }
}

int CFGJSONBuilder::WriteValueRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                  CLunexString& out) {
  // Tested before anything is appended, so a hidden attribute leaves no trace in out.
  if (!object->IsAttrVisible(name)) return 0;
  const CLunexString flags = BuildFlags(JsonObjectText(object, name + ".BDATA5") + ";" +
                                        JsonObjectText(object, name + ".CFG_CONTROL"));
  // The last argument tells ResolveControlSequence whether the sequence is for an object row;
  // WriteObjectRow passes true.
  const std::vector<CLunexString> pieces = SplitKeywords(ResolveControlSequence(object, name, false));
  out += JsonFill(4, {name, JsonObjectText(object, name + ".AGROUP"), flags});
  int cells = 0;
  for (const CLunexString& piece : pieces) {
    bool wrote = false;
    if (CCellWriter writer = FindCellWriter(piece)) {
      wrote = (this->*writer)(name, object, data, out, 0);
    } else {
      const CLunexString cell = CfgGuiRunControlScript(piece, name, m_scriptContext, m_sessionPath);
      // An empty answer of the script is replaced by text 21, so the piece still takes its place
      // among the cells.
      out += cell.empty() ? JsonText(21) : cell;
      wrote = true;
    }
    // A writer that answers false gets no separator and does not count, for example a CTRL cell
    // whose control type is unknown.
    if (!wrote) continue;
    ++cells;
    out += ",";
  }
  // Each cell was followed by a comma; the last one has to go before the list is closed.
  out.TrimRight(',');
  out += "]}";
  return cells;
}

// Writes one row object for each child index. The answer is the number of cells over all these
// rows, not the number of rows.
int CFGJSONBuilder::WriteObjectRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out) {
  if (!object->IsAttrVisible(name)) return 0;
  // The children are fetched from the owning configuration. Without one, each row is written as
  // having no child.
  auto* configuration = dynamic_cast<CQNConfiguration*>(object->GetOwner(kObjTypeConfiguration));
  const CLunexString agroup = JsonObjectText(object, name + ".AGROUP");
  const CLunexString flags = BuildFlags(JsonObjectText(object, name + ".BDATA5") + ";" +
                                        JsonObjectText(object, name + ".CFG_CONTROL"));
  const std::vector<CLunexString> pieces = SplitKeywords(ResolveControlSequence(object, name, true));
  int cells = 0;
  // The end is tested after the body, so there is at least one row, even for an empty range. With
  // a range size of 3 the indexes are 0, 1 and 2, and the loop ends at 2 because 2 + 1 >= 3.
  for (int i = 0;; ++i) {
    const bool complete = object->IsChildComplete(data, name, i, true);
    CCFGObject* child = configuration != nullptr ? configuration->GetChildObject(name, i) : nullptr;
    const auto flag = [](bool on) { return CLunexString(on ? "true" : "false"); };
    // The three flags say whether the child exists, whether it was visited and whether it is
    // complete. The visited test is reached only for an existing child.
    out += JsonFill(5, {name, CfgDecimal(i), agroup, flag(child != nullptr),
                        flag(child != nullptr && child->IsVisited()), flag(complete), flags});
    for (const CLunexString& piece : pieces) {
      CCellWriter writer = FindCellWriter(piece);
      // Unlike in a value row, a keyword without a writer is skipped here and no script is asked.
      if (writer == nullptr || !(this->*writer)(name, object, data, out, i)) continue;
      ++cells;
      out += ",";
    }
    out.TrimRight(',');
    // Separates the rows of this attribute from each other. The separator after the last one is
    // trimmed below, because Build adds its own after the whole attribute.
    out += "]},\n";
    if (i + 1 >= RangeSize(name, data)) break;
  }
  // How much was trimmed is not needed.
  (void)out.CountTrimRight(CLunexString(",\n"));
  return cells;
}

// ---- Cells ----

bool CFGJSONBuilder::WriteEmptyCell(const CLunexString&, CCFGObject*, CCFGData*, CLunexString& out, int) {
  out += JsonText(6);
  return true;
}

bool CFGJSONBuilder::WriteRowBreak(const CLunexString&, CCFGObject*, CCFGData*, CLunexString& out, int) {
  out += JsonText(7);
  return true;
}

bool CFGJSONBuilder::WriteReservedCell(const CLunexString&, CCFGObject*, CCFGData*, CLunexString&, int) {
  return true;
}

bool CFGJSONBuilder::WriteMarkerCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "MARKER", "");
  const bool objectRow = object->GetAttrObjType(name) == 1;
  // The key is made from the name, the index and the kind of row, so among the rows of one child
  // attribute only the one with the matching index is current.
  const bool current = RowKey(name, index, objectRow) == m_currentRowKey;
  // With the focus marker switched off, the current row is still told apart, by text 14 instead of
  // 13, and completion is not looked at.
  if (!IsFocusMarkerOn()) {
    out += JsonFill(current ? 14 : 13, {id});
  } else if (current) {
    // Being current takes precedence over being complete: a finished child that is the current row
    // gets text 11, not 12.
    out += JsonFill(11, {id});
  } else if (IsCompletionImageShown() && objectRow && object->IsChildComplete(data, name, index, true)) {
    out += JsonFill(12, {id});
  } else {
    out += JsonFill(13, {id});
  }
  return true;
}

bool CFGJSONBuilder::WriteInfoCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "INFO", "");
  // Index 0 alone does not decide, since the first child of an object row also has index 0; the
  // kind has to be tested as well.
  const bool valueRow = index == 0 && object->GetAttrObjType(name) != 1;
  // For an attribute P, the value row reads "P.SEXINFO.ADATA_HELP_FILE", while the child with
  // index 2 reads "P.RANGE.2.SEXINFO.ADATA_HELP_FILE".
  const CLunexString base = valueRow ? name + ".SEXINFO.ADATA_HELP_FILE"
                                     : name + ".RANGE." + CfgDecimal(index) + ".SEXINFO.ADATA_HELP_FILE";
  CLunexString doc = JsonObjectText(data, base + ".VALUE");
  // The file is looked up by its absolute path, but the link uses VALUE. The default document
  // steps in both when no file is named and when the named one does not exist.
  if (doc.empty() || !FileExists(JsonObjectText(data, base + ".ABSPATH"))) GetInfoDefault(doc);
  // The count of replacements is not needed.
  (void)doc.Replace('\\', '/');
  // The default can be empty too; the cell is then written without a document, so the column stays
  // filled.
  if (doc.empty()) {
    out += JsonFill(16, {id});
  } else {
    // The count of replacements is not needed.
    (void)doc.Replace("~", "&#x7e;");
    out += JsonFill(15, {id, id, JsonEscaped(doc)});
  }
  return true;
}

bool CFGJSONBuilder::WriteLabelCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "LABEL", "");
  CLunexString tooltip = JsonObjectText(data, name + ".SEXINFO.ADATA_TEXT_MOUSEOVER.VALUE");
  const size_t marker = tooltip.find("___");
  // Only the part after the marker is a name to translate: "AB___WIDTH" has its marker at 2, so
  // the text from 5 on, "WIDTH", is translated. A text that starts with the marker is kept as it
  // is.
  if (marker != CLunexString::npos && marker > 0) tooltip = CfgGuiTranslateName(tooltip.substr(marker + 3));
  // Done here with tooltipLines so that line breaks survive. The tooltip therefore goes into the
  // cell as it is below; escaping it again would double its backslashes.
  EscapeJsonText(tooltip, true);
  CLunexString label = name;
  if (CConfiguratorSwitches::IsLabelTranslationOn()) {
    label = CfgGuiTranslateName(name);
    // Indexes start at 0 but the numbers shown start at 1, so the first child is number 1. With
    // label translation off, the plain name is shown without a number.
    label.ReplaceNR(CfgDecimal(index + 1).c_str());
  }
  const char* style = object->IsAttrGuiDisabled(name) ? "CFG_LABEL_DISABLED" : "CFG_LABEL";
  out += JsonFill(17, {id, style, JsonEscaped(label), tooltip});
  return true;
}

bool CFGJSONBuilder::WriteControlCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  // The control type is read from the object, not from the data. The writers get index 0 whatever
  // row is being written.
  CCellWriter writer = FindControlWriter(JsonObjectText(object, name + ".CONTROL_TYPE"));
  return writer != nullptr && (this->*writer)(name, object, data, out, 0);
}

bool CFGJSONBuilder::WriteUnitCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int /*index*/) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "UNIT", "");
  const CLunexString unit = JsonObjectText(data, name + ".UNIT.VALUE");
  // An attribute without a unit still gets its cell, holding a non-breaking space. The disabled
  // state only changes the style name.
  out += JsonFill(8, {id, object->IsAttrGuiDisabled(name) ? "CFG_UNIT_DISABLED" : "CFG_UNIT",
                      unit.empty() ? CLunexString("&nbsp;") : JsonEscaped(unit)});
  return true;
}

bool CFGJSONBuilder::WriteMinMaxCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int /*index*/) {
  CQNRange* range = JsonIntervalRange(data, name);
  // Without an interval an empty cell is written in place of the bounds, and the answer is still
  // true, so the cells that follow keep their column.
  if (range == nullptr) {
    out += JsonText(6);
    return true;
  }
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "MINMAX", "");
  IFormat* standard = &CFormatStd::Instance();
  // Bounds of 5 and 10 are shown as "[5;10]". The square brackets are fixed and do not tell
  // whether a bound belongs to the interval.
  out += JsonFill(8, {id, object->IsAttrGuiDisabled(name) ? "CFG_MINMAX_DISABLED" : "CFG_MINMAX",
                      "[" + range->GetValueText("MIN", standard, nullptr) + ";" +
                          range->GetValueText("MAX", standard, nullptr) + "]"});
  return true;
}

bool CFGJSONBuilder::WriteEndEditCell(const CLunexString& name, CCFGObject* object, CCFGData* /*data*/,
                                      CLunexString& out, int /*index*/) {
  // Any control type other than EDIT gets text 10, so the row has a cell at this place in both
  // cases.
  out += JsonText(JsonObjectText(object, name + ".CONTROL_TYPE") == "EDIT" ? 9 : 10);
  return true;
}

bool CFGJSONBuilder::WriteActionsCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index) {
  // While this is false, WriteActionButton leaves out a refused action. An empty cell would be
  // wrong here, inside the list of buttons.
  m_standaloneActions = false;
  out += JsonText(18);
  // This is the order of the buttons within the cell; it is independent of the order of
  // kJsonActions.
  for (int action : {CCFGGuiBuilder::kGuiActionEdit, CCFGGuiBuilder::kGuiActionNew,
                     CCFGGuiBuilder::kGuiActionCopy, CCFGGuiBuilder::kGuiActionDelete})
    if (WriteActionButton(action, name, object, data, out, index)) out += ",";
  out.TrimRight(',');
  out += "]}";
  // Back to the mode for buttons that are cells of their own. Any new early return above would
  // have to restore it too, or later refused buttons would vanish from their rows.
  m_standaloneActions = true;
  return true;
}

bool CFGJSONBuilder::WriteActionButton(int action, const CLunexString& name, CCFGObject* object,
                                       CCFGData* data, CLunexString& out, int index) {
  const bool allowed = IsActionAllowed(static_cast<EGuiAction>(action), name, object, data, index);
  if (!allowed) {
    // In the action list the answer false keeps the caller from adding a comma. A standalone
    // button has a column to itself, so a refusal writes an empty cell there and counts as
    // written.
    if (!m_standaloneActions) return false;
    out += JsonText(6);
    return true;
  }
  const CJsonAction& entry = kJsonActions[action];
  CLunexString id;
  MakeControlId(id, object->GetId(), name, entry.kind, "");
  CLunexString last;
  // Only the edit button carries the tooltip of the child it opens; for the other actions this
  // last part stays empty. A child that does not exist gives an empty tooltip.
  if (action == CCFGGuiBuilder::kGuiActionEdit) {
    auto* configuration = dynamic_cast<CQNConfiguration*>(object->GetOwner(kObjTypeConfiguration));
    CCFGObject* child = configuration != nullptr ? configuration->GetChildObject(name, index) : nullptr;
    last = JsonFill(20, {JsonEscaped(JsonObjectText(child, "TOOLTIP"))});
  }
  // The untranslated key goes in next to the translated text, so the action stays recognisable in
  // every language. The index tells which child the button belongs to.
  out += JsonFill(19, {id, name, JsonEscaped(CfgGuiTranslateKey(entry.key, m_guiLanguage)), CfgDecimal(index),
                       entry.key, last});
  return true;
}

// The four button writers differ only in the action passed on. They share one signature because
// kJsonCellWriters stores them as member pointers.
bool CFGJSONBuilder::WriteNewButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionNew, name, object, data, out, index);
}
bool CFGJSONBuilder::WriteEditButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionEdit, name, object, data, out, index);
}
bool CFGJSONBuilder::WriteCopyButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionCopy, name, object, data, out, index);
}
// As with the other three, the permission is checked in WriteActionButton, for this name and
// index, so no caller needs to ask first.
bool CFGJSONBuilder::WriteDeleteButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionDelete, name, object, data, out, index);
}
