// CFGJSONControls.cpp - the controls of the JSON grid's CTRL cell: texts, input fields, radio
// and check groups, lists and extended lists, each registering its ids in the DDX.
#include <initializer_list>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "configurator/builders/CFGJSONBuilder.h"
#include "configurator/builders/internal/CfgGuiServices.h"
#include "configurator/builders/internal/CfgGuiText.h"
#include "configurator/builders/internal/CfgJsonTexts.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"

namespace {

// Takes its argument by value because EscapeJsonText edits in place: the caller's string stays as
// it was, and the result can stand inside a larger expression.
CLunexString ChoiceEscaped(CLunexString text) {
  CFGJSONBuilder::EscapeJsonText(text);
  return text;
}

// A null object reads as empty text, so callers may pass a missing value object or data without
// testing first. With standard set the value is read through CFormatStd, otherwise no format is
// handed over.
CLunexString ChoiceText(IQNObject* object, const CLunexString& path, bool standard = false) {
  if (object == nullptr) return {};
  return object->GetValueText(path, standard ? &CFormatStd::Instance() : nullptr, nullptr);
}

// The parts of an attribute that the controls work from. The pointers are plain and nothing here
// releases them; a null field means that part is absent, so range is tested before it is walked.
struct CChoiceList {
  IQNObject* value = nullptr;
  CQNRange* range = nullptr;
  IFormat* format = nullptr;
};

// A null data pointer, a failed lookup or a value without an object gives back a list of three
// nulls. An object whose range is no CQNRange still fills value, which is why WriteEditControl can
// work without a range while WriteChoices and WriteList give up.
CChoiceList ChoiceValueList(CCFGData* data, const CLunexString& name) {
  CChoiceList list;
  CVariant value;
  if (data == nullptr || !data->GetValue(name, value, nullptr) || value.GetObject() == nullptr) return list;
  list.value = value.GetObject();
  list.range = dynamic_cast<CQNRange*>(list.value->GetRange());
  if (auto* attribute = dynamic_cast<CQNAttribute*>(list.value)) list.format = attribute->GetFormat();
  return list;
}

// A value object's "TRANS_A" read with the format and a fresh context given the name.
CLunexString ChoiceTranslated(IQNObject* value, const CLunexString& name, IFormat* format) {
  CContextInfo context;
  context.SetMemberName(name.c_str());
  return value->GetValueText("TRANS_A", format, &context);
}

// Serves the list elements that carry no object and so have no "TRANS_A" to read.
CLunexString ChoicePlainText(const CVariant& element, IFormat* format) {
  if (format == nullptr) return element.ToString(-1);
  CLunexString text;
  return format->FormatValue(text, element);
}

// Runs the body with the image's OPERATOR.ALIASENABLED of the first element's EXINFO.IMAGE set.
template <class Body>
void WithImageAliases(CQNRange* range, Body body) {
  // The first element stands for the entire range. If the range is null or empty, or that element
  // has no object or no image, image stays null; the body then still runs, just without the
  // switch.
  IQNObject* first = range != nullptr && range->GetSize() > 0 ? range->GetElement(0)->GetObject() : nullptr;
  CVariant imageValue;
  IQNObject* image = first != nullptr && first->GetValue("EXINFO.IMAGE", imageValue, nullptr)
                         ? imageValue.GetObject()
                         : nullptr;
  CVariant saved;
  // Remembers whether the switch could be read at all, so that the end can tell an old value to
  // put back from a missing one, which becomes false.
  const bool had = image != nullptr && image->GetValue("OPERATOR.ALIASENABLED", saved, nullptr);
  // The image operator takes the switch as a plain value.
  if (image != nullptr) (void)image->SetValue("OPERATOR.ALIASENABLED", CVariant(true), nullptr);
  // Has to stay between the two SetValue calls, since the fragments built in it are meant to see
  // the switch on.
  body();
  // The image operator takes the switch as a plain value.
  if (image != nullptr)
    (void)image->SetValue("OPERATOR.ALIASENABLED", had ? saved : CVariant(false), nullptr);
}

// Turns a path such as a\b~c into a/b&#x7e;c. WriteList calls it before the JSON escaping, so the
// path has no backslash left by then.
CLunexString ChoiceImagePath(CLunexString path) {
  // The counts of replacements are not needed.
  (void)path.Replace('\\', '/');
  (void)path.Replace("~", "&#x7e;");
  return path;
}

}  // namespace

// The object must not be null, as its id goes into the cell id; null data merely gives an empty
// text.
bool CFGJSONBuilder::WriteTextControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  out += CfgFill(kCfgJsonTexts[22], {cellId, ChoiceEscaped(ChoiceText(data, name + ".VALUE", true))});
  return true;
}

bool CFGJSONBuilder::WriteInfoTextControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                          CLunexString& out, int /*index*/) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  CLunexString text = ChoiceText(data, name + ".TRANS_A", true);
  // An attribute without a text of its own shows its translated name, so the cell does not stay
  // blank for want of data.
  if (text.empty()) text = CfgGuiTranslateName(name);
  ExpandGuiMetaVars(text, false);
  // Expansion comes before escaping, so that whatever the variables bring in is escaped too. The
  // template leaves its JSON string open; the quote and brace added here close it.
  out += CfgFill(kCfgJsonTexts[23], {cellId}) + ChoiceEscaped(text) + "\"}";
  return true;
}

// Works in two stages: it looks for a file name and, if that name holds a variable, returns the
// file's content; otherwise it looks for content stored inline. Both stages ask the data, then the
// data's EXINFO, then the object, and the first non-empty answer wins.
CLunexString CFGJSONBuilder::InfoFileContent(const CLunexString& name, CCFGObject* object,
                                             CCFGData* data) const {
  CLunexString file = ChoiceText(data, name + ".FILENAME");
  if (file.empty()) file = ChoiceText(data, name + ".EXINFO.INFOFILE.FILENAME");
  if (file.empty()) file = ChoiceText(object, name + ".INFOFILE.FILENAME");
  // Both markers are searched in their escaped form. In "(&amp;#x24;X&amp;#x24;)" the closing one
  // is found at 12 and passes the test against 10; in "(&amp;#x24;)" a single marker serves as
  // both, is found at 1 and is turned down.
  const size_t closing = file.find("&amp;#x24;)");
  if (file.find("(&amp;#x24;") != CLunexString::npos && closing != CLunexString::npos && closing >= 10) {
    ExpandGuiMetaVars(file, false);
    CLunexString content;
    // An unreadable file ends the search with an empty text; the inline content below is not tried
    // in its place.
    return CfgGuiReadCatalogueFile(file, content) ? content : CLunexString();
  }
  // Also reached when a file name was found but holds no variable; that name is then left unused.
  CLunexString content = ChoiceText(data, name + ".CONTENT", true);
  if (content.empty()) content = ChoiceText(data, name + ".EXINFO.INFOFILE.CONTENT", true);
  if (content.empty()) content = ChoiceText(object, name + ".INFOFILE.CONTENT", true);
  return content;
}

bool CFGJSONBuilder::WriteInfoFileControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                          CLunexString& out, int /*index*/) {
  CLunexString cellId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  // Unlike the info text there is no fallback to the translated name, so missing content leaves an
  // empty string in the cell.
  CLunexString text = InfoFileContent(name, object, data);
  ExpandGuiMetaVars(text, false);
  out += CfgFill(kCfgJsonTexts[23], {cellId}) + ChoiceEscaped(text) + "\"}";
  return true;
}

// Writes one input field and binds it in the DDX. Data is dereferenced directly further down, so
// it must not be null here, although ChoiceValueList would accept that.
bool CFGJSONBuilder::WriteEditControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  CLunexString cellId;
  CLunexString controlId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  MakeControlId(controlId, object->GetId(), name, "CTRL", "");
  const CChoiceList list = ChoiceValueList(data, name);
  // A value with an object is bound through its VALUE member, a plain one by its own name, so that
  // a submitted text lands where the value is held.
  Bind(object, controlId, list.value != nullptr ? name + ".VALUE" : name);
  out += CfgFill(kCfgJsonTexts[24], {cellId});
  CVariant shown;
  const bool present = data->GetValue(name + ".VALUE", shown, nullptr);
  // A value that exists but is not flagged present is shown as an empty field instead of its
  // formatted text.
  const CLunexString value = present && shown.TestStateFlags(CVariant::kFlagPresent)
                                 ? ChoiceEscaped(ChoiceText(data, name + ".VALUE", true))
                                 : CLunexString();
  CLunexString image;
  IQNObject* first =
      list.range != nullptr && list.range->GetSize() > 0 ? list.range->GetElement(0)->GetObject() : nullptr;
  CVariant imageValue;
  // The image is taken from the first element of the range and built only if EXINFO.IMAGE really
  // holds an object; otherwise the fragment stays empty.
  if (first != nullptr && first->GetValue("EXINFO.IMAGE", imageValue, nullptr) &&
      imageValue.GetObject() != nullptr)
    WithImageAliases(list.range, [&] { BuildImageFragment(first, image); });
  CVariant rangeValue;
  const bool interval = data->GetValue(name + ".RANGE", rangeValue, nullptr) &&
                        dynamic_cast<CQNRange*>(rangeValue.GetObject()) != nullptr &&
                        dynamic_cast<CQNRange*>(rangeValue.GetObject())->IsIntervalSet();
  // An interval range makes the field numeric even while no value is present; without one, the
  // flag on the current value decides.
  const char* datatype =
      interval || (present && shown.TestStateFlags(CVariant::kFlagNumeric)) ? "number" : "string";
  if (object->IsAttrGuiDisabled(name)) {
    out += CfgFill(kCfgJsonTexts[25], {datatype, controlId, name, value, image});
  } else {
    // Bounds go to the enabled field alone. The comma is put in front only if there are some, as a
    // lone comma would break the JSON.
    CLunexString bounds = BuildBounds(data, name);
    if (!bounds.empty()) bounds = "," + bounds;
    out += CfgFill(kCfgJsonTexts[26], {datatype, controlId, name, value, image, bounds});
  }
  out += "}";
  return true;
}

// Shared body of the four radio and check writers. The radio flag selects the templates, the
// binding and the test for checked; leaveOutHidden drops hidden elements, which are otherwise
// written in the invalid style.
bool CFGJSONBuilder::WriteChoices(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                  CLunexString& out, bool radio, bool leaveOutHidden) {
  const CChoiceList list = ChoiceValueList(data, name);
  // Leaves before anything is appended, so a name without a range adds no half-written cell to
  // out.
  if (list.range == nullptr) return false;
  CLunexString cellId;
  CLunexString groupId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  out += CfgFill(kCfgJsonTexts[28], {cellId});
  // Radio buttons share one group id bound to RAW, as one choice is submitted for the whole group.
  // Check boxes are bound singly inside the loop.
  if (radio) {
    MakeControlId(groupId, object->GetId(), name, "GROUP", "");
    Bind(object, groupId, name + ".RAW");
  }
  const bool disabled = object->IsAttrGuiDisabled(name);
  CLunexString quantityFlag;
  const bool quantities =
      GetFlagValue(ChoiceText(object, name + ".BDATA5"), "CFGQtyEnable", quantityFlag, false) &&
      quantityFlag == "1";
  // Kept unescaped because it is compared with the raw value of each radio button below.
  const CLunexString current = ChoiceText(data, name + ".RAW");
  for (int i = 0; i < list.range->GetSize(); ++i) {
    const CVariant& element = *list.range->GetElement(i);
    const bool hidden = element.TestStateFlags(CVariant::kFlagHidden);
    // The loop index is not renumbered: with element 0 hidden, the next ones keep positions 1 and
    // 2, so that the RANGE paths built from them still point to the right elements.
    if (hidden && leaveOutHidden) continue;
    IQNObject* valueObject = element.GetObject();
    const CLunexString value = valueObject != nullptr ? ChoiceText(valueObject, "RAW") : element.ToString(-1);
    const CLunexString text = ChoiceEscaped(
        valueObject != nullptr ? ChoiceTranslated(valueObject, name, list.format) : element.ToString(-1));
    CLunexString image;
    if (valueObject != nullptr) BuildImageFragment(valueObject, image);
    CLunexString id;
    MakeControlId(id, object->GetId(), name, value, "");
    const CLunexString position = name + ".RANGE." + CfgDecimal(i);
    if (!radio) Bind(object, id, position + ".CHECKED");
    // A radio button is checked when its raw value equals the current one, a check box when its
    // own element is flagged selected, so several boxes can be checked at once.
    const bool checked = radio ? value == current : element.TestStateFlags(CVariant::kFlagSelected);
    CLunexString quantity;
    if (quantities) {
      // The template opens a string that is closed after the block below. An unchecked element
      // therefore gets an empty quantity, and a checked one its amount.
      quantity = kCfgJsonTexts[34];
      if (checked) {
        const CLunexString quantityId = id + "_QTY";
        Bind(object, quantityId, position + ".EXINFO.QTY");
        // The amount is the stored quantity, then CFGQtyDefault from the element's flags, then 1.
        // It is written back to the data, so a default that is shown also counts as set.
        CLunexString amount = ChoiceText(data, position + ".EXINFO.QTY");
        // No default in the flags leaves the amount empty, which becomes 1 below.
        if (amount.empty())
          (void)GetFlagValue(ChoiceText(valueObject, "EXINFO.ADATA5"), "CFGQtyDefault", amount, true);
        if (amount.empty()) amount = "1";
        // A value the data refuses keeps its own quantity.
        (void)data->SetValueText(radio ? name + ".EXINFO.QTY" : position + ".EXINFO.QTY", amount, nullptr);
        quantity += ChoiceEscaped(amount);
      }
      quantity += "\"";
    }
    const CLunexString checkedMember = checked ? kCfgJsonTexts[33] : "";
    const bool off = disabled || element.TestStateFlags(CVariant::kFlagConfiguratorState);
    // Disabled and hidden elements use templates without quantity and image. Off outranks hidden
    // in the choice of style, so an element that is both appears as disabled.
    if (off || hidden) {
      const char* style = radio ? (off ? "CFG_RADIOBUTTON_LABEL_DISABLED" : "CFG_RADIOBUTTON_LABEL_INVALID")
                                : (off ? "CFG_CHECK_LABEL_DISABLED" : "CFG_CHECK_LABEL_INVALID");
      // The two templates differ in argument order: the radio one takes the checked member before
      // the style, the check one after it.
      out += radio ? CfgFill(kCfgJsonTexts[29], {id, groupId, name, ChoiceEscaped(value), text, CfgDecimal(i),
                                                 checkedMember, style})
                   : CfgFill(kCfgJsonTexts[32],
                             {id, name, ChoiceEscaped(value), text, CfgDecimal(i), style, checkedMember});
    } else {
      out += radio ? CfgFill(kCfgJsonTexts[30], {id, groupId, name, ChoiceEscaped(value), text, CfgDecimal(i),
                                                 checkedMember, quantity, image})
                   : CfgFill(kCfgJsonTexts[31], {id, name, ChoiceEscaped(value), text, CfgDecimal(i),
                                                 checkedMember, quantity, image});
    }
    out += ",";
  }
  // The loop puts a comma after each element it writes; the last has to go before the bracket
  // closes, since JSON allows no trailing comma.
  out.TrimRight(',');
  out += "]}";
  return true;
}

// Shared body of the plain and extended lists. It returns false without touching out if the name
// has no range; otherwise it binds one control id to RAW and writes the options inside it.
bool CFGJSONBuilder::WriteList(const CLunexString& name, CCFGObject* object, CCFGData* data,
                               CLunexString& out, bool extended, bool leaveOutHidden) {
  const CChoiceList list = ChoiceValueList(data, name);
  if (list.range == nullptr) return false;
  CLunexString cellId;
  CLunexString controlId;
  MakeControlId(cellId, object->GetId(), name, "", "");
  MakeControlId(controlId, object->GetId(), name, "CTRL", "");
  out += CfgFill(kCfgJsonTexts[35], {cellId});
  Bind(object, controlId, name + ".RAW");
  // Escaped at once, unlike in WriteChoices, because here it is just written out and not compared
  // with the options.
  const CLunexString current = ChoiceEscaped(ChoiceText(data, name + ".RAW"));
  const bool disabled = object->IsAttrGuiDisabled(name);
  if (extended) {
    out += CfgFill(disabled ? kCfgJsonTexts[43] : kCfgJsonTexts[44], {controlId, name, current});
    out += kCfgJsonTexts[45];
  } else {
    out += CfgFill(disabled ? kCfgJsonTexts[36] : kCfgJsonTexts[37], {controlId, name, current});
    out += kCfgJsonTexts[38];
  }
  // Held in a lambda so that the same loop can run directly or inside WithImageAliases.
  const auto options = [&] {
    for (int i = 0; i < list.range->GetSize(); ++i) {
      const CVariant& element = *list.range->GetElement(i);
      const bool hidden = element.TestStateFlags(CVariant::kFlagHidden);
      // An extended list drops hidden options whatever leaveOutHidden says; a plain list keeps
      // them if asked to and marks them with a flag of their own.
      if (hidden && (extended || leaveOutHidden)) continue;
      const bool off = element.TestStateFlags(CVariant::kFlagConfiguratorState);
      CLunexString flags;
      if (extended)
        flags = off ? kCfgJsonTexts[46] : "";
      else
        flags = off ? kCfgJsonTexts[39] : (hidden ? kCfgJsonTexts[40] : "");
      // Options with an object show their translation and image. Those without one take the branch
      // below, which uses the same template for both kinds of list and has no image.
      if (IQNObject* valueObject = element.GetObject()) {
        const CLunexString value = ChoiceEscaped(ChoiceText(valueObject, "RAW"));
        const CLunexString text = ChoiceEscaped(ChoiceTranslated(valueObject, name, list.format));
        CLunexString image;
        BuildImageFragment(valueObject, image);
        out += extended
                   ? CfgFill(kCfgJsonTexts[47],
                             {value, flags,
                              ChoiceEscaped(ChoiceImagePath(ChoiceText(valueObject, "EXINFO.IMAGE.VALUE"))),
                              text, CfgDecimal(i), image})
                   : CfgFill(kCfgJsonTexts[41], {value, text, CfgDecimal(i), flags, image});
      } else {
        out += CfgFill(kCfgJsonTexts[42],
                       {ChoiceEscaped(element.ToString(-1)),
                        ChoiceEscaped(ChoicePlainText(element, list.format)), CfgDecimal(i), flags});
      }
      out += ",";
    }
  };
  // The extended list builds its images with the alias switch on; the plain list leaves the switch
  // as it finds it.
  if (extended)
    WithImageAliases(list.range, options);
  else
    options();
  out.TrimRight(',');
  out += "]}}";
  return true;
}

// These wrappers have the signature shared by the cell writers and merely fix the two switches;
// the index is unused because a control reads its attribute by name.
bool CFGJSONBuilder::WriteRadioControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int /*index*/) {
  return WriteChoices(name, object, data, out, true, true);
}
bool CFGJSONBuilder::WriteRadioShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                             CLunexString& out, int /*index*/) {
  return WriteChoices(name, object, data, out, true, false);
}
bool CFGJSONBuilder::WriteCheckControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int /*index*/) {
  return WriteChoices(name, object, data, out, false, true);
}
bool CFGJSONBuilder::WriteCheckShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                             CLunexString& out, int /*index*/) {
  return WriteChoices(name, object, data, out, false, false);
}
bool CFGJSONBuilder::WriteListControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int /*index*/) {
  return WriteList(name, object, data, out, false, true);
}
bool CFGJSONBuilder::WriteListShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                            CLunexString& out, int /*index*/) {
  return WriteList(name, object, data, out, false, false);
}
bool CFGJSONBuilder::WriteExtendedList(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int /*index*/) {
  return WriteList(name, object, data, out, true, true);
}
