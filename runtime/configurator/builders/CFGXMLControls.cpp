// CFGXMLControls.cpp - the controls of the configurator grid's CTRL cell: text cells, edit
// fields, radio buttons, check boxes and combo boxes, each registering its ids in the DDX.
#include <string>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "configurator/builders/CFGXMLBuilder.h"
#include "configurator/builders/internal/CfgGuiServices.h"
#include "configurator/builders/internal/CfgGuiText.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "foundation/text/SmallUtilities.h"

namespace {

// Reads through the standard format and without a context. A null object gives an empty text, so
// the text and info cells can still be written without data.
CLunexString ControlText(IQNObject* object, const CLunexString& path) {
  return object != nullptr ? object->GetValueText(path, &CFormatStd::Instance(), nullptr) : CLunexString();
}

// The attribute's value object with its value list, or nulls.
struct CControlValues {
  // The three pointers are filled in this order: value comes first, and range and format are both
  // asked of it, so a null value implies that the other two are null.
  IQNObject* value = nullptr;
  CQNRange* range = nullptr;
  IFormat* format = nullptr;
};

// Each failed step returns what has been found so far. Null data, a failed GetValue or a value
// that is no object leaves all three pointers null. An object whose range is not a CQNRange still
// returns value, with range null. Callers therefore test range alone, and a non-null range also
// proves that data was not null.
CControlValues ControlValueList(CCFGData* data, const CLunexString& name) {
  CControlValues list;
  CVariant value;
  if (data == nullptr || !data->GetValue(name, value, nullptr)) return list;
  list.value = value.GetObject();
  if (list.value == nullptr) return list;
  // The casts are checked because a value object need not carry a CQNRange or be a CQNAttribute;
  // either pointer stays null when the type does not match.
  list.range = dynamic_cast<CQNRange*>(list.value->GetRange());
  if (auto* attribute = dynamic_cast<CQNAttribute*>(list.value)) list.format = attribute->GetFormat();
  return list;
}

// The element's value text: a value object's "RAW", else its text.
CLunexString ControlValueText(const CVariant& element) {
  // RAW is read without a format, so the result is independent of how the element is displayed. It
  // has to match the <name>.RAW text of the attribute, which the radio buttons are compared with.
  IQNObject* object = element.GetObject();
  return object != nullptr ? object->GetValueText("RAW", nullptr, nullptr) : element.ToString(-1);
}

// The element's display text under the key; with context, read with the format and a fresh
// context given the attribute's name.
CLunexString ControlDisplayText(const CVariant& element, const CLunexString& key, const CLunexString& name,
                                IFormat* format, bool withContext) {
  // An element without an object has no keys to look up, so key, name and format are ignored for
  // it.
  IQNObject* object = element.GetObject();
  if (object == nullptr) return element.ToString(-1);
  if (!withContext) return object->GetValueText(key, nullptr, nullptr);
  // The context lives only for this call. It must receive the attribute's name before GetValueText
  // reads with it.
  CContextInfo context;
  context.SetMemberName(name.c_str());
  return object->GetValueText(key, format, &context);
}

// A plain element's text through the attribute's format, else its own text.
CLunexString ControlPlainText(const CVariant& element, IFormat* format) {
  // The format is optional: ControlValueList leaves it null when the value is no CQNAttribute.
  if (format == nullptr) return element.ToString(-1);
  CLunexString text;
  return format->FormatValue(text, element);
}

// The three states below are independent flags of a list element, and an element may carry several
// at once; the writers decide which one wins.
bool ControlIs(const CVariant& element, uint32_t flag) { return element.TestStateFlags(flag); }
constexpr uint32_t kControlHidden = CVariant::kFlagHidden;
// A disabled element is still drawn, but without a change handler and with a disabled style. A
// hidden one is left out unless the writer was called with showHidden.
constexpr uint32_t kControlDisabled = CVariant::kFlagConfiguratorState;
constexpr uint32_t kControlSelected = CVariant::kFlagSelected;

// Turns a stored path into one for an img tag. For example, pics\a~1.png becomes
// pics/a&#x7e;1.png. The result still needs the escaping for a script string, which the caller
// applies.
CLunexString ControlImagePath(const CLunexString& path) {
  CLunexString image = path;
  // The counts of replacements are not needed.
  (void)image.Replace('\\', '/');
  (void)image.Replace("~", "&#x7e;");
  return image;
}

}  // namespace

// Read-only cell: no id is bound, so a submit has nothing to write back for it. The object must
// not be null, since its id goes into the cell id; null data gives an empty text.
bool CFGXMLBuilder::WriteTextControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int /*index*/) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_TEXT\" colspan=\"1\" text=\"%s\"/>\n",
                 {cellId, CfgXmlAttribute(ControlText(data, name + ".VALUE"))});
  return true;
}

// The text goes into CDATA, so it is escaped with CfgXmlCData and not as an attribute. Nothing is
// bound, as the cell only shows text.
bool CFGXMLBuilder::WriteInfoTextControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                         CLunexString& out, int /*index*/) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  CLunexString text = ControlText(data, name + ".TRANS_A");
  // Without a translated text in the data the cell falls back to the translation of the
  // attribute's own name.
  if (text.empty()) text = CfgGuiTranslateName(name);
  out += CfgFill("\t\t<tdh id=\"%s\" style=\"CFG_TEXT\" colspan=\"5\">\n<![CDATA[", {cellId});
  out += CfgXmlCData(text) + "]]>\n</tdh>\n";
  return true;
}

// The first non-empty text of three places wins, from the most specific to the most general: the
// value in the data, the file in its EXINFO, then the attribute as the object describes it. If all
// three are empty the cell is still written, with an empty body, and the result is true.
bool CFGXMLBuilder::WriteInfoFileControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                         CLunexString& out, int /*index*/) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  CLunexString text = ControlText(data, name + ".CONTENT");
  if (text.empty()) text = ControlText(data, name + ".EXINFO.INFOFILE.CONTENT");
  if (text.empty()) text = ControlText(object, name + ".INFOFILE.CONTENT");
  out += CfgFill("\t\t<tdh id=\"%s\" style=\"CFG_TEXT\" colspan=\"5\">\n<![CDATA[", {cellId});
  out += CfgXmlCData(text) + "]]>\n</tdh>\n";
  return true;
}

// Chooses one of three handlers: a check against both bounds for an interval, a check without
// bounds for another numeric value, and a plain submit for the rest. The text is placed in an
// onchanged attribute inside double quotes, so every inserted range value or message passes
// through CfgXmlScriptAttribute. The data must not be null.
CLunexString CFGXMLBuilder::EditChangeHandler(const CLunexString& name, CCFGData* data) const {
  CVariant value;
  auto* range =
      data->GetValue(name + ".RANGE", value, nullptr) ? dynamic_cast<CQNRange*>(value.GetObject()) : nullptr;
  // A range that is a list of single values has no bounds to check, so it falls through to the
  // numeric test below.
  if (range != nullptr && range->IsIntervalSet()) {
    IFormat* standard = &CFormatStd::Instance();
    // dVal and bIncl stand unquoted, so the page reads them as script literals; only the messages
    // are strings. With a range from 5 to 10 the first object carries dVal:5 and the lower-bound
    // message, the second dVal:10 and the upper-bound message.
    return CfgFill(
        "CheckAndSubmitCFG('CFG', '%s', '%s', this, {dVal:%s, bIncl:%s, strMsg:'%s'}, "
        "{dVal:%s, bIncl:%s, strMsg:'%s'});",
        {m_configurationId, name, CfgXmlScriptAttribute(range->GetValueText("MIN.VALUE", standard, nullptr)),
         CfgXmlScriptAttribute(range->GetValueText("MIN_INCL", standard, nullptr)),
         CfgXmlScriptAttribute(CfgGuiTranslateKey("CFG_MSG_OUTOFRANGE_LB", "")),
         CfgXmlScriptAttribute(range->GetValueText("MAX.VALUE", standard, nullptr)),
         CfgXmlScriptAttribute(range->GetValueText("MAX_INCL", standard, nullptr)),
         CfgXmlScriptAttribute(CfgGuiTranslateKey("CFG_MSG_OUTOFRANGE_UB", ""))});
  }
  // The flag is tested on the stored value, not on its text, so a text attribute that happens to
  // contain digits is submitted without the check.
  CVariant shown;
  if (data->GetValue(name + ".VALUE", shown, nullptr) && shown.TestStateFlags(CVariant::kFlagNumeric))
    return CfgFill("CheckAndSubmitCFG('CFG', '%s', '%s', this);", {m_configurationId, name});
  return CfgFill("qnSubmitCFG('CFG', '%s', '%s');", {m_configurationId, name});
}

// Uses two ids: the one with an empty part names the cell, the one with "CTRL" names the field.
// Only the second is bound, because it is the one whose text comes back.
bool CFGXMLBuilder::WriteEditControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int /*index*/) {
  CLunexString cellId;
  CLunexString controlId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  MakeControlId(controlId, object->GetId(), name, "CTRL", "");
  CVariant value;
  // The path to bind depends on what the data holds. For a value object the text belongs in its
  // VALUE member; for a plain value the attribute itself is the target. Binding the bare name of a
  // value object would address the object instead of its value.
  const bool valueObject = data->GetValue(name, value, nullptr) && value.GetObject() != nullptr;
  Bind(object, controlId, valueObject ? name + ".VALUE" : name);
  out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_CELL\" colspan=\"1\">\n", {cellId});
  const CLunexString text = CfgXmlAttribute(ControlText(data, name + ".VALUE"));
  // The disabled variant carries no onchanged, so the handler is built only for a field that can
  // be edited.
  if (object->IsAttrGuiDisabled(name)) {
    out += CfgFill(
        "\t\t\t<EDIT id = \"%s\" name=\"%s\" style=\"CFG_EDIT_DISABLED\" text=\"%s\" disabled=\"true\"/>\n",
        {controlId, controlId, text});
  } else {
    out += CfgFill("\t\t\t<EDIT id = \"%s\" name=\"%s\" style=\"CFG_EDIT\" text=\"%s\" onchanged=\"%s\"/>\n",
                   {controlId, controlId, text, EditChangeHandler(name, data)});
  }
  out += "\t\t</TD>\n";
  return true;
}

// Writes one button per list element. The attribute holds a single choice, so one id, that of the
// group, is bound to <name>.RAW, and all buttons share it as their name. Without a value list it
// returns false before anything is added to out, so no half-open cell is left behind.
bool CFGXMLBuilder::WriteRadioButtons(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, bool showHidden) {
  const CControlValues list = ControlValueList(data, name);
  if (list.range == nullptr) return false;
  CLunexString cellId;
  CLunexString groupId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  MakeControlId(groupId, object->GetId(), name, "GROUP", "");
  out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_CELL\">\n", {cellId});
  Bind(object, groupId, name + ".RAW");
  // Kept unescaped, because it is compared with the element texts below; escaping happens only
  // where it is written.
  const CLunexString selected = data->GetValueText(name + ".RAW", nullptr, nullptr);
  const bool attributeDisabled = object->IsAttrGuiDisabled(name);
  const CLunexString& displayKey = CConfiguratorSwitches::GetDisplayKey();
  // The two layouts mark the selection differently: here each button carries its own checked state
  // and label, while the other layout names the selected value once in a group element and writes
  // the label as a separate text.
  if (CConfiguratorSwitches::IsPantraXPLayout()) {
    CLunexString buttons;
    for (int i = 0; i < list.range->GetSize(); ++i) {
      const CVariant& element = *list.range->GetElement(i);
      const bool hidden = ControlIs(element, kControlHidden);
      if (hidden && !showHidden) continue;
      // The same text serves four purposes: part of the button's id, its value, the comparison
      // with the selection and the argument of the click handler. It is escaped separately for
      // each place, since an attribute and a script string inside an attribute have different
      // rules.
      const CLunexString valueText = ControlValueText(element);
      const CLunexString display = ControlDisplayText(element, displayKey, name, list.format, true);
      CLunexString elementId;
      MakeControlId(elementId, object->GetId(), name, valueText, "");
      // If the stored RAW text matches no element, no button is checked.
      const char* checked = valueText == selected ? "true" : "false";
      const bool disabled = attributeDisabled || ControlIs(element, kControlDisabled);
      if (!disabled && !hidden) {
        buttons += CfgFill(
            "\t\t\t<radiobutton id=\"%s\" name=\"%s\" value=\"%s\" text=\"%s\" checked=\"%s\" "
            "style=\"CFG_RADIOBUTTON\" "
            "labelstyle=\"CFG_RADIOBUTTON_LABEL\" paddingleft=\"10\" width=\"15\" height=\"15\" "
            "textposition=\"right\" "
            "onclicked=\"qnSubmitCFG('CFG', '%s', '%s', '%s');\"/>\n",
            {CfgXmlAttribute(elementId), groupId, CfgXmlAttribute(valueText), CfgXmlAttribute(display),
             checked, m_configurationId, name, CfgXmlScriptAttribute(valueText)});
      } else {
        // Disabled wins over hidden: an element with both states gets the DISABLED label, and
        // INVALID is left for one that is only hidden. Neither gets a click handler.
        const char* labelStyle =
            disabled ? "CFG_RADIOBUTTON_LABEL_DISABLED" : "CFG_RADIOBUTTON_LABEL_INVALID";
        buttons += CfgFill(
            "\t\t\t<radiobutton id=\"%s\" name=\"%s\" value=\"%s\" text=\"%s\" checked=\"%s\" "
            "style=\"CFG_RADIOBUTTON\" "
            "labelstyle=\"%s\" paddingleft=\"10\" width=\"15\" height=\"15\" textposition=\"right\" "
            "disabled=\"true\"/>\n",
            {CfgXmlAttribute(elementId), groupId, CfgXmlAttribute(valueText), CfgXmlAttribute(display),
             checked, labelStyle});
      }
    }
    // The buttons are collected first so that an empty result can be noticed. The filler is
    // written only when hidden elements were left out; with showHidden an empty list leaves the
    // cell empty.
    out += buttons.empty() && !showHidden ? CLunexString("&nbsp;") : buttons;
  } else {
    out += CfgFill("\t\t\t<group id=\"%s\" selected=\"%s\"/>\n", {groupId, CfgXmlAttribute(selected)});
    for (int i = 0; i < list.range->GetSize(); ++i) {
      const CVariant& element = *list.range->GetElement(i);
      // Hidden elements are left out in this layout whatever showHidden says.
      if (ControlIs(element, kControlHidden)) continue;
      const CLunexString valueText = ControlValueText(element);
      CLunexString elementId;
      MakeControlId(elementId, object->GetId(), name, valueText, "");
      out += CfgFill(
          "\t\t\t<radiobutton id=\"%s\" name=\"%s\" value=\"%s\" width=\"15\" height=\"15\" "
          "onclicked=\"qnSubmitCFG('CFG', '%s', '%s', '%s');\"/>",
          {CfgXmlAttribute(elementId), groupId, CfgXmlAttribute(valueText), m_configurationId, name,
           CfgXmlScriptAttribute(valueText)});
      out += CfgFill("<text id=\"%s\" text=\"%s\" style=\"CFG_CTRLTEXT\"/>\n",
                     {"", CfgXmlAttribute(ControlDisplayText(element, displayKey, name, nullptr, false))});
    }
  }
  out += "\t\t</TD>\n";
  return true;
}

// Unlike radio buttons, several elements can be chosen, so there is no common id: each box is
// bound to the CHECKED member of its own list element. The list is read directly from
// <name>.RANGE, and false is returned before any output when it is missing.
bool CFGXMLBuilder::WriteCheckBoxes(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, bool showHidden) {
  CVariant rangeValue;
  auto* range = data != nullptr && data->GetValue(name + ".RANGE", rangeValue, nullptr)
                    ? dynamic_cast<CQNRange*>(rangeValue.GetObject())
                    : nullptr;
  if (range == nullptr) return false;
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_CELL\">\n", {cellId});
  const bool attributeDisabled = object->IsAttrGuiDisabled(name);
  const bool newer = CConfiguratorSwitches::IsPantraXPLayout();
  const CLunexString& displayKey = CConfiguratorSwitches::GetDisplayKey();
  CLunexString boxes;
  for (int i = 0; i < range->GetSize(); ++i) {
    const CVariant& element = *range->GetElement(i);
    const bool hidden = ControlIs(element, kControlHidden);
    // Hidden elements appear only when showHidden and the newer layout come together. The skip
    // stands before Bind, so an element that is not drawn gets no entry in the DDX.
    if (hidden && (!showHidden || !newer)) continue;
    const CLunexString valueText = ControlValueText(element);
    CLunexString elementId;
    MakeControlId(elementId, object->GetId(), name, valueText, "");
    // The index must be the position in the full list, not a count of the boxes written. With
    // three elements of which the second is hidden and skipped, the paths are RANGE.0.CHECKED and
    // RANGE.2.CHECKED; counting boxes would tie the last one to the wrong element.
    Bind(object, elementId, name + ".RANGE." + CfgDecimal(i) + ".CHECKED");
    // The state comes from the element's own flag, not from a comparison with the attribute's RAW
    // text, since more than one box may be checked.
    const char* checked = ControlIs(element, kControlSelected) ? "true" : "false";
    const CLunexString id = CfgXmlAttribute(elementId);
    if (!newer) {
      boxes += CfgFill(
          "\t\t\t<checkbox id=\"%s\" name=\"%s\" style=\"CFG_CHECK\" checked=\"%s\" "
          "onclicked=\"qnSubmitCFG('CFG', '%s', '%s', '%s');\"/>",
          {id, id, checked, m_configurationId, name, CfgXmlScriptAttribute(valueText)});
      // The line break is written escaped, so to the XML parser it is character data of the cell
      // and not an element.
      boxes += CfgFill("<text id=\"%s\" text=\"%s\" style=\"CFG_CTRLTEXT_BLOCK\"/>&lt;br&gt;\n",
                       {"", CfgXmlAttribute(ControlDisplayText(element, displayKey, name, nullptr, false))});
      continue;
    }
    // No format is passed, because the list was read by its path and not through ControlValueList;
    // the context still carries the attribute's name.
    const CLunexString display =
        CfgXmlAttribute(ControlDisplayText(element, displayKey, name, nullptr, true));
    const bool disabled = attributeDisabled || ControlIs(element, kControlDisabled);
    if (!disabled && !hidden) {
      boxes += CfgFill(
          "\t\t\t<checkbox id=\"%s\" name=\"%s\" text=\"%s\" checked=\"%s\" style=\"CFG_CHECK\" "
          "labelstyle=\"CFG_CHECK_LABEL\" textposition=\"right\" "
          "onclicked=\"qnSubmitCFG('CFG', '%s', '%s', '%s');\"/>\n",
          {id, id, display, checked, m_configurationId, name, CfgXmlScriptAttribute(valueText)});
    } else {
      boxes += CfgFill(
          "\t\t\t<checkbox id=\"%s\" name=\"%s\" text=\"%s\" checked=\"%s\" style=\"CFG_CHECK\" "
          "labelstyle=\"%s\" textposition=\"right\" disabled=\"true\"/>\n",
          {id, id, display, checked, disabled ? "CFG_CHECK_LABEL_DISABLED" : "CFG_CHECK_LABEL_INVALID"});
    }
  }
  // The filler for an empty cell belongs to the newer layout without hidden elements; in the other
  // cases an empty list leaves the cell empty.
  out += boxes.empty() && newer && !showHidden ? CLunexString("&nbsp;") : boxes;
  out += "\t\t</TD>\n";
  return true;
}

// Leaves the TD open: the caller must write its closing tag after the box and its script. The
// returned text is already escaped for an attribute and must not be escaped again. Data is used
// without a test, so callers first make sure that ControlValueList found a range, which it cannot
// do with null data.
CLunexString CFGXMLBuilder::OpenComboCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                          CLunexString& out, CLunexString& comboId) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  MakeControlId(comboId, object->GetId(), name, "CTRL", "");
  out += CfgFill("\t\t<TD id = \"%s\" style=\"CFG_CELL\">\n", {cellId});
  Bind(object, comboId, name + ".RAW");
  return CfgXmlAttribute(data->GetValueText(name + ".RAW", nullptr, nullptr));
}

// Writes the box in two parts: the combobox element with its selected value, and a script that
// stores the options as an array in QNCombos under the box's id. Both parts must use the same id
// for the page to match them. The cell is opened only after the list was found.
bool CFGXMLBuilder::WriteComboBox(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                  CLunexString& out, bool showHidden) {
  const CControlValues list = ControlValueList(data, name);
  if (list.range == nullptr) return false;
  CLunexString comboId;
  const CLunexString selected = OpenComboCell(name, object, data, out, comboId);
  if (object->IsAttrGuiDisabled(name)) {
    out += CfgFill(
        "\t\t\t<combobox id=\"%s\" name=\"%s\" style=\"CFG_COMBO_DISABLED\" enhanced=\"false\" "
        "selected=\"%s\" disabled=\"true\"/>\n",
        {comboId, comboId, selected});
  } else {
    out += CfgFill(
        "\t\t\t<combobox id=\"%s\" name=\"%s\" style=\"CFG_COMBO\" enhanced=\"false\" selected=\"%s\" "
        "onchanged=\"onchangedCFGCombo(this, 'CFG', '%s', '%s');\"/>\n",
        {comboId, comboId, selected, m_configurationId, name});
  }
  // The array starts with an empty entry, so the page can offer "no choice". Its trailing comma is
  // always there, which lets each option simply add its own.
  out +=
      "\t\t\t<script><![CDATA[\n\t\t\t\tQNCombos[\"" + comboId + "\"] = [{\"value\": \"\", \"text\": \"\"},";
  const CLunexString& displayKey = CConfiguratorSwitches::GetDisplayKey();
  for (int i = 0; i < list.range->GetSize(); ++i) {
    const CVariant& element = *list.range->GetElement(i);
    const bool hidden = ControlIs(element, kControlHidden);
    if (hidden && !showHidden) continue;
    CLunexString value;
    CLunexString text;
    if (IQNObject* valueObject = element.GetObject()) {
      value = valueObject->GetValueText("RAW", nullptr, nullptr);
      text = ControlDisplayText(element, displayKey, name, list.format, true);
      // Decoding has to come before CfgXmlScriptString, because the escaping for the script must
      // be the last change made to the text.
      text.DecodeAmp();
    } else {
      value = element.ToString(-1);
      text = ControlPlainText(element, list.format);
    }
    // The options stand in a CDATA script and not in an attribute, so they are escaped as script
    // strings.
    value = CfgXmlScriptString(value);
    text = CfgXmlScriptString(text);
    if (ControlIs(element, kControlDisabled) || hidden) {
      // As with the radio buttons, disabled wins over hidden when an element has both states.
      const char* style =
          ControlIs(element, kControlDisabled) ? "CFG_COMBO_OPTION_DISABLED" : "CFG_COMBO_OPTION_INVALID";
      out += CfgFill("{\"value\": \"%s\", \"text\": \"%s\", \"disabled\":true, \"style\":\"%s\"}",
                     {value, text, style});
    } else {
      out += CfgFill("{\"value\": \"%s\", \"text\": \"%s\"}", {value, text});
    }
    out += ",";
  }
  // Removes the comma after the last option. If every option was skipped, it removes the one after
  // the empty entry, and the array closes with that single entry.
  out.TrimRight(',');
  out += "];\n\t\t\t]]></script>\n\t\t</TD>\n";
  return true;
}

// Follows the same two steps as WriteComboBox, but the text of an option with a value object is an
// array of two columns, image and label; displaycol="2" names the label column for display. The
// change handler submits directly instead of going through onchangedCFGCombo.
bool CFGXMLBuilder::WriteEnhancedComboBox(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                          CLunexString& out, bool showHidden) {
  const CControlValues list = ControlValueList(data, name);
  if (list.range == nullptr) return false;
  CLunexString comboId;
  const CLunexString selected = OpenComboCell(name, object, data, out, comboId);
  if (object->IsAttrGuiDisabled(name)) {
    out += CfgFill(
        "\t\t\t<combobox id=\"%s\" name=\"%s\" style=\"CFG_COMBO_DISABLED\" enhanced=\"true\" "
        "selected=\"%s\" displaycol=\"2\" disabled=\"true\"/>\n",
        {comboId, comboId, selected});
  } else {
    out += CfgFill(
        "\t\t\t<combobox id=\"%s\" name=\"%s\" style=\"CFG_COMBO\" enhanced=\"true\" droppedheight=\"400\" "
        "selected=\"%s\" displaycol=\"2\" onchanged=\"qnSubmitCFG('CFG', '%s', '%s');\"/>\n",
        {comboId, comboId, selected, m_configurationId, name});
  }
  out += "\t\t\t<script><![CDATA[\n\t\t\t\tQNCombos[\"" + comboId + "\"] = [";
  // showHidden also decides the form of the empty entry: one plain text, or two empty columns.
  out += showHidden ? "{\"value\": \"\", \"text\": \"\"}," : "{\"value\": \"\", \"text\":['','']},";
  // The label key differs as well: the configured display key with hidden elements, the fixed
  // TRANS_A without them.
  const CLunexString textKey = showHidden ? CConfiguratorSwitches::GetDisplayKey() : CLunexString("TRANS_A");
  for (int i = 0; i < list.range->GetSize(); ++i) {
    const CVariant& element = *list.range->GetElement(i);
    const bool hidden = ControlIs(element, kControlHidden);
    if (hidden && !showHidden) continue;
    // The state is written for each option as true or false, and a hidden element that is shown
    // counts as disabled. No separate style tells the two apart here.
    const char* disabled = ControlIs(element, kControlDisabled) || hidden ? "true" : "false";
    if (IQNObject* valueObject = element.GetObject()) {
      const CLunexString value = CfgXmlScriptString(valueObject->GetValueText("RAW", nullptr, nullptr));
      CLunexString text = ControlDisplayText(element, textKey, name, list.format, true);
      text.DecodeAmp();
      text = CfgXmlScriptString(text);
      // Two paths of the same image are used: ABSPATH only to test that the file exists on this
      // machine, VALUE as the source sent to the page. When the path is empty or the file is
      // missing, the image column stays empty and the label keeps its place in the second column.
      const CLunexString imagePath = valueObject->GetValueText("EXINFO.IMAGE.ABSPATH", nullptr, nullptr);
      if (!imagePath.empty() && FileExists(imagePath)) {
        const CLunexString image = CfgXmlScriptString(
            ControlImagePath(valueObject->GetValueText("EXINFO.IMAGE.VALUE", nullptr, nullptr)));
        out += CfgFill("{\"value\": \"%s\", \"disabled\": %s,\"text\":['<img src=\"%s\"/>', '%s']}",
                       {value, disabled, image, text});
      } else {
        out += CfgFill("{\"value\": \"%s\", \"disabled\": %s,\"text\":['', '%s']}", {value, disabled, text});
      }
    } else {
      // A plain element has no EXINFO to take an image from, so it gets a single text instead of
      // two columns.
      out += CfgFill("{\"value\": \"%s\", \"text\": \"%s\", \"disabled\": %s}",
                     {CfgXmlScriptString(element.ToString(-1)),
                      CfgXmlScriptString(ControlPlainText(element, list.format)), disabled});
    }
    out += ",";
  }
  out.TrimRight(',');
  out += "];\n\t\t\t]]></script>\n\t\t</TD>\n";
  return true;
}

// This and the following writers share the signature of CCellWriter, so that they can be looked up
// by control type; they only fix showHidden and ignore the row index. The result is false when the
// attribute has no value list.
bool CFGXMLBuilder::WriteRadioControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  return WriteRadioButtons(name, object, data, out, false);
}
// Differs from WriteRadioControl only in the newer layout, where hidden elements are drawn
// disabled.
bool CFGXMLBuilder::WriteRadioShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                            CLunexString& out, int /*index*/) {
  return WriteRadioButtons(name, object, data, out, true);
}
bool CFGXMLBuilder::WriteCheckControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  return WriteCheckBoxes(name, object, data, out, false);
}
// Gives the same boxes as WriteCheckControl in the older layout, which leaves hidden elements out
// in both cases.
bool CFGXMLBuilder::WriteCheckShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                            CLunexString& out, int /*index*/) {
  return WriteCheckBoxes(name, object, data, out, true);
}
bool CFGXMLBuilder::WriteComboControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  return WriteComboBox(name, object, data, out, false);
}
// Hidden elements become options that are disabled and carry the INVALID style, unless they are
// disabled themselves.
bool CFGXMLBuilder::WriteComboShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                            CLunexString& out, int /*index*/) {
  return WriteComboBox(name, object, data, out, true);
}
bool CFGXMLBuilder::WriteEnhancedCombo(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int /*index*/) {
  return WriteEnhancedComboBox(name, object, data, out, false);
}
// Besides adding the hidden elements, this changes the label key and the empty first entry, so
// switching a control type between the two enhanced writers can also change the labels.
bool CFGXMLBuilder::WriteEnhancedComboShowingHidden(const CLunexString& name, CCFGObject* object,
                                                    CCFGData* data, CLunexString& out, int /*index*/) {
  return WriteEnhancedComboBox(name, object, data, out, true);
}
