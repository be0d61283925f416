// CFGXMLBuilder.cpp - the configurator grid in the GUI-description XML: rows, cells, actions,
// OnTag and Submit. The controls of the CTRL cell are in CFGXMLControls.cpp.
#include "configurator/builders/CFGXMLBuilder.h"

#include <cstring>
#include <string>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "configurator/builders/internal/CfgGuiServices.h"
#include "configurator/builders/internal/CfgGuiText.h"
#include "configurator/builders/internal/CfgWriterTable.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConfiguration.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/SmallUtilities.h"

namespace {

using CXmlWriterEntry = CCfgWriterEntry<CFGXMLBuilder::CCellWriter>;

// The row keywords, compared exactly.
constexpr CXmlWriterEntry kXmlCellWriters[] = {
    {"MARKER", &CFGXMLBuilder::WriteMarkerCell},
    {"INFO", &CFGXMLBuilder::WriteInfoCell},
    {"LABEL", &CFGXMLBuilder::WriteLabelCell},
    {"CTRL", &CFGXMLBuilder::WriteControlCell},
    {"UNIT", &CFGXMLBuilder::WriteUnitCell},
    {"MINMAX", &CFGXMLBuilder::WriteMinMaxCell},
    {"ENDEDIT", &CFGXMLBuilder::WriteEndEditCell},
    {"ACTIONS", &CFGXMLBuilder::WriteActionsCell},
    {"ACTION_NEW", &CFGXMLBuilder::WriteNewButton},
    {"ACTION_EDIT", &CFGXMLBuilder::WriteEditButton},
    {"ACTION_COPY", &CFGXMLBuilder::WriteCopyButton},
    {"ACTION_DELETE", &CFGXMLBuilder::WriteDeleteButton},
    {"UNITS", &CFGXMLBuilder::WriteReservedCell},
    {"IMAGE", &CFGXMLBuilder::WriteReservedCell},
    {"\n", &CFGXMLBuilder::WriteRowBreak},
    {"", &CFGXMLBuilder::WriteEmptyCell},
};

// The control types of the CTRL cell, compared exactly. "ENHCO" alone is none of them.
constexpr CXmlWriterEntry kXmlControlWriters[] = {
    {"TEXT", &CFGXMLBuilder::WriteTextControl},
    {"INFO_TEXT", &CFGXMLBuilder::WriteInfoTextControl},
    {"INFO_FILE", &CFGXMLBuilder::WriteInfoFileControl},
    {"EDIT", &CFGXMLBuilder::WriteEditControl},
    {"RADIO", &CFGXMLBuilder::WriteRadioControl},
    {"RADIO_H", &CFGXMLBuilder::WriteRadioControl},
    {"RADIO_D", &CFGXMLBuilder::WriteRadioShowingHidden},
    {"CHECK", &CFGXMLBuilder::WriteCheckControl},
    {"CHECK_H", &CFGXMLBuilder::WriteCheckControl},
    {"CHECK_D", &CFGXMLBuilder::WriteCheckShowingHidden},
    {"COMBO", &CFGXMLBuilder::WriteComboControl},
    {"COMBO_H", &CFGXMLBuilder::WriteComboControl},
    {"COMBO_D", &CFGXMLBuilder::WriteComboShowingHidden},
    {"ENHCOMBO", &CFGXMLBuilder::WriteEnhancedCombo},
    {"ENHCOMBO_H", &CFGXMLBuilder::WriteEnhancedCombo},
    {"ENHCO_H", &CFGXMLBuilder::WriteEnhancedCombo},
    {"ENHCOMBO_D", &CFGXMLBuilder::WriteEnhancedComboShowingHidden},
    {"ENHCO_D", &CFGXMLBuilder::WriteEnhancedComboShowingHidden},
};

// The row actions: the id kind, the caption key and the action sent.
struct CXmlAction {
  // Goes into the control id, so the four buttons of one attribute get different ids.
  const char* kind;
  // Translation key of the button text. For NEW it is replaced at run time, depending on whether
  // instances exist.
  const char* caption;
  // First argument of qnSubmitCFG, sent unchanged even where the caption differs.
  const char* action;
};
// WriteActionButton indexes this table with the kGuiAction value, so the order of the entries must
// follow that enumeration.
constexpr CXmlAction kXmlActions[] = {
    {"NEW", "CFG_ACTION_NEW", "CFG_ACTION_NEW"},
    {"EDIT", "CFG_ACTION_EDIT", "CFG_ACTION_EDIT"},
    {"COPY", "CFG_ACTION_COPY", "CFG_ACTION_COPY"},
    {"DELETE", "CFG_ACTION_DELETE", "CFG_ACTION_DELETE"},
};

// Keeps a column filled where a cell has nothing to show; also used for an action that is refused
// outside an ACTIONS cell.
constexpr const char* kXmlEmptyCell = "\t\t<TD style=\"CFG_CELL\" width=\"0\" text=\"&nbsp;\"/>\n";
// Used for attributes that list no actions. The names are looked up among the cell writers, so
// each must be a keyword there; the four of them give the actions cell a colspan of 4.
constexpr const char* kXmlDefaultActions = "ACTION_EDIT|ACTION_DELETE|ACTION_COPY|ACTION_NEW";

// Reads without a format; a null object gives an empty text, so the cells can ask for optional
// data without testing.
CLunexString XmlText(IQNObject* object, const CLunexString& path) {
  return object != nullptr ? object->GetValueText(path, nullptr, nullptr) : CLunexString();
}

void XmlLog(const CLunexString& line) { QNLogTrace::GetInstance().GetStream() << line; }

// Once per process: whether the completion image resolves to an existing file.
void XmlCheckCompletionImage() {
  static bool checked = false;
  if (checked) return;
  // Set before the lookup, so a missing image is not searched for again on each page. A file added
  // later goes unnoticed until the process restarts.
  checked = true;
  CLunexString path = "/QNImage/Complete.gif";
  // Rewrites the path in place. The file is looked for only if the alias could be applied.
  const bool applied = CfgGuiAliasToPath(path);
  CCFGGuiBuilder::SetCompletionImageShown(applied && FileExists(path));
}

}  // namespace

CFGXMLBuilder::CFGXMLBuilder() {
  // The display key is a setting shared beyond this builder, so a key that is already set is left
  // alone.
  if (CConfiguratorSwitches::GetDisplayKey().empty()) CConfiguratorSwitches::SetDisplayKey("VALUE");
}

// WriteCells tests the result for null and skips a keyword without a writer, so a misspelt keyword
// in a row definition costs its cell but not the row.
CFGXMLBuilder::CCellWriter CFGXMLBuilder::FindCellWriter(const CLunexString& keyword) {
  return CfgFindWriter(kXmlCellWriters, keyword);
}

CFGXMLBuilder::CCellWriter CFGXMLBuilder::FindControlWriter(const CLunexString& controlType) {
  return CfgFindWriter(kXmlControlWriters, controlType);
}

// ---- The page ----

CQNConfiguration* CFGXMLBuilder::FindRowConfiguration(const CDlgInVarRow& row) {
  if (row.context.empty()) {
    m_configurationId = row.variable;
  } else {
    const CLunexString path = row.context + "." + row.variable;
    m_configurationId = CfgGuiStoreText(m_sessionPath.empty() ? path : m_sessionPath + "." + path);
  }
  // An empty id is not looked up at all and counts as no configuration.
  m_configuration = m_configurationId.empty() ? nullptr : GetConfiguration(m_configurationId);
  return m_configuration;
}

// Builds the page in a fixed order: find the configuration, run a pending initialisation, work out
// which row gets the marker, write the rows, then append a waiting message. Out is cleared first,
// so an early return leaves no earlier content behind.
bool CFGXMLBuilder::OnTag(const CDlgInVarRow& row, CLunexString& out) {
  XmlLog("\tBuilding XML (CFGXMLBuilder::OnTag) ...\n");
  XmlCheckCompletionImage();
  out.clear();
  CQNConfiguration* configuration = FindRowConfiguration(row);
  if (configuration == nullptr) {
    // Without a configuration the output of the ExternalConfig script becomes the page, and the
    // tag counts as handled.
    out = CfgGuiRunScript("ExternalConfig", m_scriptContext, m_sessionPath);
    return true;
  }
  CCFGObject* object = configuration->GetCurrentObject();
  CCFGData* data = configuration->GetCurrentData();
  // A configuration without a current object or data gives an empty page, which is not treated as
  // a failure.
  if (object == nullptr || data == nullptr) return true;
  CVariant initial;
  // BINIT asks for the Config script before the rows are built. It is reset right after the run,
  // so building the page again does not repeat the initialisation.
  if (object->GetValue("BINIT", initial, nullptr) && initial.ToBool()) {
    // A failing script is reported by the engine; a container always takes a plain value.
    (void)CfgGuiRunScript("Config", m_scriptContext, m_sessionPath);
    (void)object->SetValue("BINIT", CVariant(false), nullptr);
  }
  // Has to come after the initialisation, which may change values, and before Build, because
  // WriteMarkerCell compares each row with this key.
  m_currentRowKey = FindNextRequiredRow(object, data);
  // A negative result from Build makes the tag fail, but only at the end: a message waiting in the
  // configuration is still shown first.
  const bool built = Build(object, data, out) >= 0;
  const CLunexString message = configuration->GetValueText("__CFG_MSG__", nullptr, nullptr);
  if (!message.empty()) {
    // The text sits in a script string inside a CDATA section and needs escaping for both. The
    // message is emptied afterwards, so it pops up once and not on every rebuild.
    out += "\n\t\t<script><![CDATA[alert('" + CfgXmlCDataScriptString(message) + "')]]></script>";
    // A container always takes a plain value.
    (void)configuration->SetValue("__CFG_MSG__", CVariant(""), nullptr);
  }
  XmlLog("\tBuilding XML (CFGXMLBuilder::OnTag) done\n");
  return built;
}

// Carries submitted values back into the data by way of the object's DDX, which maps control ids
// to data paths. If an id is mapped to A.RAW and 3 was sent for it, A.RAW is set to the text 3.
bool CFGXMLBuilder::Submit(const CDlgInVarRow& row) {
  CQNConfiguration* configuration = FindRowConfiguration(row);
  CCFGObject* object = configuration != nullptr ? configuration->GetCurrentObject() : nullptr;
  CCFGData* data = configuration != nullptr ? configuration->GetCurrentData() : nullptr;
  // Fails only if there is no place to store values; a missing DDX or script context below just
  // means nothing is applied.
  if (object == nullptr || data == nullptr) return false;
  XmlLog("\tCFGXMLBuilder::Submit (" + m_configurationId + ") ...\n");
  CQNContainer* ddx = object->GetDDX();
  if (ddx != nullptr && m_scriptContext != nullptr) {
    for (const auto& [id, path] : ddx->GetEntries()) {
      const auto submitted = m_scriptContext->find(id);
      // A control that was not submitted leaves its value as it is instead of clearing it.
      if (submitted == m_scriptContext->end()) continue;
      // A path the data does not hold takes nothing; the other controls are still applied.
      (void)data->SetValueText(path.ToString(-1), submitted->second, nullptr);
    }
  }
  XmlLog("\tCFGXMLBuilder::Submit (" + m_configurationId + ") done\n");
  return true;
}

CLunexString& CFGXMLBuilder::GetInfoDefault(CLunexString& out) { return ConfigurationInfoDefault(out); }

// ---- Rows ----

bool CFGXMLBuilder::BuildRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                             CLunexString& out) {
  // Type 1 is written as one row per instance, type 2 as a single row. True means that the type is
  // known, even if the row was left out as invisible; other types are reported as not handled.
  switch (object->GetAttrObjType(name)) {
    case 1:
      // A row writer that cannot write its row leaves it out; the table goes on.
      (void)WriteObjectRow(name, object, data, out, 0);
      return true;
    case 2:
      // A row writer that cannot write its row leaves it out; the table goes on.
      (void)WriteAttributeRow(name, object, data, out, 0);
      return true;
    default:
      return false;
  }
}

// Cells appear in the order of the keywords. The pieces may come from a row definition or from the
// list of an actions cell, as both use the same table of writers.
void CFGXMLBuilder::WriteCells(const std::vector<CLunexString>& pieces, const CLunexString& name,
                               CCFGObject* object, CCFGData* data, CLunexString& out, int index) {
  for (const CLunexString& piece : pieces) {
    // A cell writer that cannot write its cell leaves it out; the row goes on.
    if (CCellWriter writer = FindCellWriter(piece)) (void)(this->*writer)(name, object, data, out, index);
  }
}

bool CFGXMLBuilder::WriteAttributeRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  // Tested before the row is opened, so an invisible attribute leaves no empty TR.
  if (!object->IsAttrVisible(name)) return false;
  const std::vector<CLunexString> pieces = SplitKeywords(ResolveControlSequence(object, name, false));
  out += "\t<TR id=\"" + name + "\">\n";
  // An attribute has one row, so its cells get index 0, and with it the paths that do not go
  // through RANGE.
  WriteCells(pieces, name, object, data, out, 0);
  out += "\t</TR>\n";
  return true;
}

bool CFGXMLBuilder::WriteObjectRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int /*index*/) {
  if (!object->IsAttrVisible(name)) return false;
  const std::vector<CLunexString> pieces = SplitKeywords(ResolveControlSequence(object, name, true));
  // The end is tested after a row is written, so there is at least one: a size of 0 or 1 gives row
  // 0, a size of 3 gives rows 0, 1 and 2. With no instance yet, that row still offers a place for
  // the NEW button.
  for (int i = 0;; ++i) {
    // The index is part of the row id, because the instances share one name and their ids would
    // otherwise collide.
    out += CfgFill("\t<TR id=\"%s_%d\">\n", {name, CfgDecimal(i)});
    WriteCells(pieces, name, object, data, out, i);
    out += "</TR>\n";
    if (i + 1 >= RangeSize(name, data)) return true;
  }
}

// ---- Cells ----

bool CFGXMLBuilder::WriteMarkerCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "MARKER", "");
  const bool objectRow = object->GetAttrObjType(name) == 1;
  // The key of the next required row was stored by OnTag. This test comes first, so the marker
  // outranks the completion image on the same row.
  if (RowKey(name, index, objectRow) == m_currentRowKey) {
    out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_MARKER\"><image id=\"MARKER\" src=\"%s\"/></TD>\n",
                   {id, ImagePath("marker.gif")});
  } else if (IsCompletionImageShown() && objectRow && object->IsChildComplete(data, name, index, true)) {
    out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_MARKER\"><image src=\"%s\"/></TD>\n",
                   {id, ImagePath("Complete.gif")});
  } else {
    // The cell is written even without an image, to keep the columns of the table in line.
    out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_MARKER\"/>\n", {id});
  }
  return true;
}

bool CFGXMLBuilder::WriteInfoCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                  CLunexString& out, int index) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "INFO", "");
  // An attribute keeps its help file directly under its name. Object rows, including the one with
  // index 0, read it from their own instance, such as NAME.RANGE.0.
  const bool valueRow = index == 0 && object->GetAttrObjType(name) != 1;
  const CLunexString base = valueRow ? name + ".SEXINFO.ADATA_HELP_FILE"
                                     : name + ".RANGE." + CfgDecimal(index) + ".SEXINFO.ADATA_HELP_FILE";
  CLunexString help = XmlText(data, base + ".VALUE");
  // The default also replaces a help file that is named but does not exist, so the icon does not
  // lead to a missing page.
  if (help.empty() || !FileExists(XmlText(data, base + ".ABSPATH"))) GetInfoDefault(help);
  // The count of replacements is not needed.
  (void)help.Replace('\\', '/');
  // Reached with an empty text if there is no default either; the cell then has no icon to click.
  if (help.empty()) {
    out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_INFO\" text=\"&nbsp;\"/>\n", {id});
    return true;
  }
  // The count of replacements is not needed.
  (void)help.Replace("~", "&#x7e;");
  out += CfgFill(
      "\t\t<TD id = \"%s\" style=\"CFG_INFO\"><image id=\"INFO_%s\" src=\"%s\" "
      "onclicked=\"HandleCfgInfo('%s')\"/></TD>\n",
      {id, id, ImagePath("info_cfg.gif"), CfgXmlScriptAttribute(help)});
  return true;
}

// The tooltip is an attribute while the label text is CDATA, so each goes through its own
// escaping.
bool CFGXMLBuilder::WriteLabelCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "LABEL", "");
  const CLunexString tooltip = XmlText(data, name + ".SEXINFO.ADATA_TEXT_MOUSEOVER.VALUE");
  CLunexString text = name;
  if (CConfiguratorSwitches::IsLabelTranslationOn()) {
    text = CfgGuiTranslateName(name);
    // Rows count from 0 inside but from 1 on the page: the row with index 0 passes "1". With label
    // translation off, the bare name is shown without a number.
    text.ReplaceNR(CfgDecimal(index + 1).c_str());
  }
  const char* style = object->IsAttrGuiDisabled(name) ? "CFG_LABEL_DISABLED" : "CFG_LABEL";
  out += CfgFill("\t\t<tdh id=\"%s\" style=\"%s\" tooltip=\"%s\"><![CDATA[%s]]></tdh>\n",
                 {id, style, CfgXmlAttribute(tooltip), CfgXmlCData(text)});
  return true;
}

// Looks up the control type in the second table and passes the call on, with index 0 whatever the
// row. An unknown type returns false and writes nothing, not even an empty cell.
bool CFGXMLBuilder::WriteControlCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int /*index*/) {
  CCellWriter writer = FindControlWriter(XmlText(object, name + ".CONTROL_TYPE"));
  return writer != nullptr && (this->*writer)(name, object, data, out, 0);
}

bool CFGXMLBuilder::WriteUnitCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                  CLunexString& out, int /*index*/) {
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "UNIT", "");
  const CLunexString unit = XmlText(data, name + ".UNIT.VALUE");
  const char* style = object->IsAttrGuiDisabled(name) ? "CFG_UNIT_DISABLED" : "CFG_UNIT";
  // The placeholder is already an entity and is passed on as it stands; a real unit text is
  // escaped.
  out += CfgFill("\t\t<TD id=\"%s\" style=\"%s\" text=\"%s\"/>\n",
                 {id, style, unit.empty() ? CLunexString("&nbsp;") : CfgXmlAttribute(unit)});
  return true;
}

bool CFGXMLBuilder::WriteMinMaxCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index) {
  CVariant value;
  auto* range = data != nullptr && data->GetValue(name + ".RANGE", value, nullptr)
                    ? dynamic_cast<CQNRange*>(value.GetObject())
                    : nullptr;
  // A range that is a list of values has no limits to show, so the plain empty cell takes its
  // place and the column stays filled.
  if (range == nullptr || !range->IsIntervalSet()) return WriteEmptyCell(name, object, data, out, index);
  CLunexString id;
  MakeControlId(id, object->GetId(), name, "MINMAX", "");
  IFormat* standard = &CFormatStd::Instance();
  // Limits of 1 and 10 are shown as [1;10], both written through CFormatStd.
  const CLunexString text = "[" + range->GetValueText("MIN", standard, nullptr) + ";" +
                            range->GetValueText("MAX", standard, nullptr) + "]";
  const char* style = object->IsAttrGuiDisabled(name) ? "CFG_MINMAX_DISABLED" : "CFG_MINMAX";
  out += CfgFill("\t\t<TD id=\"%s\" style=\"%s\" text=\"%s\"/>\n", {id, style, CfgXmlAttribute(text)});
  return true;
}

bool CFGXMLBuilder::WriteEndEditCell(const CLunexString& name, CCFGObject* object, CCFGData* /*data*/,
                                     CLunexString& out, int /*index*/) {
  // The confirmation image belongs to input fields. Other control types get a blank cell, so that
  // rows of different types have the same columns.
  if (XmlText(object, name + ".CONTROL_TYPE") == "EDIT") {
    out += CfgFill("\t\t<TD style=\"CFG_EDITOK\">\n\t\t\t<image src=\"%s\" disabled=\"false\"/>\n\t\t</TD>\n",
                   {ImagePath("StateOK.gif")});
  } else {
    out += "\t\t<TD style=\"CFG_EDITOK\" text=\"&nbsp;\"/>\n";
  }
  return true;
}

bool CFGXMLBuilder::WriteActionsCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index) {
  // While this is false, a refused action writes nothing; otherwise its empty TD would land inside
  // the TD opened below. It must be set back to true after the buttons, for actions used directly
  // as cells of a row.
  m_standaloneActions = false;
  CLunexString list = XmlText(object, name + ".ACTIONS");
  if (list.empty()) list = kXmlDefaultActions;
  const std::vector<CLunexString> pieces = SplitKeywords(list);
  // Counts the listed actions, including those that turn out to be refused, so the width does not
  // change with the state of the row.
  out += "\t\t<TD style=\"CFG_CELL\" colspan=\"" + CfgDecimal(pieces.size()) + "\">\n";
  WriteCells(pieces, name, object, data, out, index);
  out += "\t\t</TD>\n";
  m_standaloneActions = true;
  return true;
}

// Common body of the four button writers. It asks whether the action is allowed for this instance,
// then writes a button that submits the action, the configuration id, the attribute name and the
// row index.
bool CFGXMLBuilder::WriteActionButton(int action, const CLunexString& name, CCFGObject* object,
                                      CCFGData* data, CLunexString& out, int index) {
  const bool allowed = IsActionAllowed(static_cast<EGuiAction>(action), name, object, data, index);
  if (!allowed) {
    // Inside an actions cell a refused button simply disappears; standing alone it is replaced by
    // an empty cell to keep the column.
    if (!m_standaloneActions) return false;
    out += kXmlEmptyCell;
    return true;
  }
  const CXmlAction& entry = kXmlActions[action];
  CLunexString id;
  MakeControlId(id, object->GetId(), name, entry.kind, "");
  const char* captionKey = entry.caption;
  if (action == CCFGGuiBuilder::kGuiActionNew) {
    CQNRange* instances = data != nullptr ? data->GetAttrRange(name) : nullptr;
    // Once an instance exists the button reads as insert rather than new. Only the caption
    // changes, the action sent stays the same.
    captionKey = instances != nullptr && instances->GetSize() > 0 ? "CFG_ACTION_INSERT" : "CFG_ACTION_NEW";
  }
  const CLunexString caption = CfgXmlAttribute(CfgGuiTranslateKey(captionKey, m_guiLanguage));
  // A disabled attribute keeps its buttons visible but inactive, unlike a refused action, which is
  // not shown.
  const char* disabled = object->IsAttrGuiDisabled(name) ? "disabled=\"true\"" : "";
  out += CfgFill(
      "\t\t\t<button id=\"%s\" name=\"%s\" text=\"%s\" style=\"CFG_BUTTON\" width=\"104\" height=\"24\" "
      "%s onclicked=\"qnSubmitCFG('%s', '%s', '%s', '%d');\"/>\n",
      {id, id, caption, disabled, entry.action, m_configurationId, name, CfgDecimal(index)});
  return true;
}

// The four writers below exist so that the keyword table can point to them; they differ only in
// the action they pass on.
bool CFGXMLBuilder::WriteNewButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionNew, name, object, data, out, index);
}
bool CFGXMLBuilder::WriteEditButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionEdit, name, object, data, out, index);
}
bool CFGXMLBuilder::WriteCopyButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionCopy, name, object, data, out, index);
}
bool CFGXMLBuilder::WriteDeleteButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index) {
  return WriteActionButton(CCFGGuiBuilder::kGuiActionDelete, name, object, data, out, index);
}

// Stands behind UNITS and IMAGE, so these keywords are accepted but add nothing to the row, not
// even an empty cell.
bool CFGXMLBuilder::WriteReservedCell(const CLunexString& /*name*/, CCFGObject* /*object*/,
                                      CCFGData* /*data*/, CLunexString& /*out*/, int /*index*/) {
  return true;
}

// Ends the current table row and opens another, which the row writer closes with its own end tag.
// The new TR has no id, so the row's id covers just the part before the break.
bool CFGXMLBuilder::WriteRowBreak(const CLunexString& /*name*/, CCFGObject* /*object*/, CCFGData* /*data*/,
                                  CLunexString& out, int /*index*/) {
  out += "\t</TR>\n\t<TR>\n";
  return true;
}

// Bound to the empty keyword, so an empty piece in a control sequence leaves a gap of one column;
// WriteMinMaxCell calls it too.
bool CFGXMLBuilder::WriteEmptyCell(const CLunexString& /*name*/, CCFGObject* /*object*/, CCFGData* /*data*/,
                                   CLunexString& out, int /*index*/) {
  out += kXmlEmptyCell;
  return true;
}
