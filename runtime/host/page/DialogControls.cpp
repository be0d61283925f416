// DialogControls.cpp - the control kinds of the dialog-template expander and the markup templates
// of its table builders.
//
// A control placeholder fills one attribute or list of a control the template holds: the item
// list of a combo box ("value=text" entries joined by "|"), the checked state of a check box, the
// value of a catalogue object's attribute, the units of a technical value and a search-profile
// mask. Texts from the store and the databases are data: every output here is marked so, so no
// expression in it ever runs (see the header's safety invariants).
#include "host/page/CXMLDialogVarsTransformer.h"

#include <cctype>
#include <cstdlib>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"

namespace {

// The reservation of a search-profile mask: masks of large profiles run to hundreds of rows.
constexpr size_t kSearchProfileMaskReservation = 1048576;

// The last key of a store path.
CLunexString ControlLastPathKey(const CLunexString& path) {
  const size_t dot = path.rfind('.');
  return dot == CLunexString::npos ? path : CLunexString(path.substr(dot + 1));
}

// The store's technical value at the path in the unit profile (empty: its own profile); false
// when the path holds no technical value.
bool ControlTechValue(const CLunexString& path, const CLunexString& profile, CQNTechvalue& techValue) {
  double number = 0.0;
  CLunexString unit;
  CLunexString storedProfile;
  if (!CQNSStore::GetTechVal(path, number, unit, storedProfile)) return false;
  techValue = CQNTechvalue(profile.empty() ? storedProfile : profile, unit, number);
  return true;
}

}  // namespace

bool CXMLDialogVarsTransformer::GetObjectValue(const CDlgInVarRow& row, const CLunexString&,
                                               CLunexString& output) {
  CDataServer* server = DialogDataServer();
  CQNContainer* object =
      server != nullptr && !row.context.empty() ? server->GetContainer(row.context) : nullptr;
  if (object == nullptr) return false;
  output = object->GetValueText(row.variable, &CFormatStd::Instance(), nullptr);
  MarkOutputAsData();
  return true;
}

bool CXMLDialogVarsTransformer::GetCheckBoxValue(const CDlgInVarRow& row, const CLunexString&,
                                                 CLunexString& output) {
  if (!CQNSStore::GetString(JoinStorePath(m_sessionPath, row.context, row.variable), output))
    output = "false";
  MarkOutputAsData();
  return true;
}

bool CXMLDialogVarsTransformer::BuildComboBox(const CDlgInVarRow& row, const CLunexString&,
                                              CLunexString& output) {
  if (CatalogEqualsNoCase(row.usage, "dbcombobox")) {
    CDBServer* server = DialogDatabaseServer();
    CDBRecSet records;
    if (server == nullptr ||
        server->SelectStatement(row.variable, records, m_sessionPath, m_variables, false) <= 0) {
      return false;
    }
    for (records.GoTop(); !records.IsEof(); records.MoveNext()) {
      CLunexString value;
      CLunexString text;
      (void)records.GetVal(0, value);  // a missing field is the empty text
      (void)records.GetVal(1, text);
      AppendDialogItem(output, value, QNB::TranslateTextId(text));
    }
    MarkOutputAsData();
    return true;
  }

  const CLunexString path = JoinStorePath(m_sessionPath, row.context, row.variable);
  if (!CQNSStore::Exists(path)) return false;
  MarkOutputAsData();
  const CLunexString lastKey = ControlLastPathKey(path);
  if (lastKey == "UNITS" || lastKey == "UNITIDS") {
    // The stored text is an item list already.
    output = DialogEscaped(CatalogText(path));
    return true;
  }
  const CLunexString valueKey = row.unitControlId.empty() ? CLunexString("id") : row.unitControlId;
  const CLunexString textKey = row.descriptionId.empty() ? CLunexString("text") : row.descriptionId;
  // The items in index order: index keys follow the named keys, ascending; gaps are skipped.
  const int childCount = CQNSStore::GetCount(path);
  for (int child = 0; child < childCount; ++child) {
    CLunexString index;
    if (!CQNSStore::GetKeyAt(path, child, index) || index.empty() ||
        index.find_first_not_of("0123456789") != CLunexString::npos) {
      continue;
    }
    const CLunexString item = path + "[" + index + "]";
    AppendDialogItem(output, CatalogText(JoinStorePath(item, "", valueKey)),
                     CatalogText(JoinStorePath(item, "", textKey)));
  }
  return true;
}

bool CXMLDialogVarsTransformer::BuildTechValueUnits(const CDlgInVarRow& row, const CLunexString&,
                                                    CLunexString& output) {
  CQNTechvalue techValue;
  if (!ControlTechValue(GetValuePath(row), row.format, techValue)) return false;
  CLunexStringList valueTexts;
  (void)techValue.GetValueInAllUnits(valueTexts);  // the index of the own unit is not needed
  CLunexStringList unitTexts;
  CLunexStringList units;
  techValue.GetUnitLists(unitTexts, units);
  for (int unit = 0; unit < units.GetSize() && unit < valueTexts.GetSize(); ++unit) {
    if (unit > 0) output += "|";
    output += units[unit] + "=" + valueTexts[unit];
  }
  if (!row.unitControlId.empty())
    m_variables[row.unitControlId] = units.GetSize() > 0 ? units[0] : CLunexString();
  MarkOutputAsData();
  return true;
}

bool CXMLDialogVarsTransformer::BuildTechValueEdit(const CDlgInVarRow& row, const CLunexString&,
                                                   CLunexString& output) {
  MarkOutputAsData();
  CQNTechvalue techValue;
  if (!ControlTechValue(GetValuePath(row), row.format, techValue)) return true;
  output = techValue.GetScriptProperty("VALUE");
  if (row.unitControlId.empty()) return true;
  m_variables[row.unitControlId] = techValue.GetUnit();
  CLunexStringList unitTexts;
  CLunexStringList units;
  techValue.GetUnitLists(unitTexts, units);
  CLunexString items;
  for (int unit = 0; unit < units.GetSize(); ++unit)
    AppendDialogItem(items, units[unit], unit < unitTexts.GetSize() ? unitTexts[unit] : CLunexString());
  m_variables[row.unitControlId + "_ITEMS"] = items;
  return true;
}

bool CXMLDialogVarsTransformer::BuildSearchProfileTable(const CDlgInVarRow& row, const CLunexString&,
                                                        CLunexString& output) {
  CLunexString classId;
  if (row.variable.empty() ||
      !CQNSStore::GetString(JoinStorePath(m_sessionPath, "", row.descriptionId), classId))
    return false;
  CLunexString profile = row.variable;
  if (std::isdigit(static_cast<unsigned char>(profile[0])) != 0) {
    CDataServer* server = DialogDataServer();
    profile = server != nullptr ? server->GetSearchProfileId(classId, std::atoi(row.variable.c_str()))
                                : CLunexString();
    if (profile.empty()) return false;
  }
  CQNSProfileXMLBuilder* builder = GetSearchProfileBuilder(m_dialogName, profile);
  if (builder == nullptr) return false;
  builder->SetStorePath(m_sessionPath);
  (void)builder->SetSubmittedValues(&m_variables);  // always true
  output.clear();
  output.reserve(kSearchProfileMaskReservation);
  // A profile without criteria leaves the mask empty; the placeholder still goes.
  (void)builder->BuildForm(classId, profile, output);
  MarkOutputAsData();
  return true;
}

// ---- Markup templates ----

CLunexString CXMLDialogVarsTransformer::TdTextTemplate() const {
  return "\t\t\t<TD id=\"%s_%d_%d\" text=\"%s\" style=\"%s\" %s/>\r\n";
}
CLunexString CXMLDialogVarsTransformer::TdTextWidthTemplate() const {
  return "\t\t\t<TD id=\"%s_%d_%d\" text=\"%s\" style=\"%s\" %s %s/>\r\n";
}
CLunexString CXMLDialogVarsTransformer::HeaderCellTemplate() const {
  return "\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" style=\"%s\"/>\r\n";
}
CLunexString CXMLDialogVarsTransformer::RowTemplate() const { return "\t\t<TR id=\"%s_%d\" >\r\n"; }
CLunexString CXMLDialogVarsTransformer::RowByKeyTemplate() const { return "\t\t<TR id=\"%s_%s\" >\r\n"; }
CLunexString CXMLDialogVarsTransformer::RowUserdataTemplate() const {
  return "\t\t<TR id=\"%s_%d\" userdata=\"%s\" >\r\n";
}
CLunexString CXMLDialogVarsTransformer::RowByKeyUserdataTemplate() const {
  return "\t\t<TR id=\"%s_%s\" userdata=\"%s\" >\r\n";
}
CLunexString CXMLDialogVarsTransformer::TdOpenTemplate() const {
  return "\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\">\r\n";
}
CLunexString CXMLDialogVarsTransformer::TdOpenWidthTemplate() const {
  return "\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\" %s>\r\n";
}
CLunexString CXMLDialogVarsTransformer::TdCloseTemplate() const { return "\t\t\t</TD>\r\n"; }
CLunexString CXMLDialogVarsTransformer::ImageTemplate() const {
  return "\t\t\t<image id=\"%s_%s_%d_IMAGE\" image=\"%s\" %s/>\r\n";
}
CLunexString CXMLDialogVarsTransformer::EditTemplate() const {
  return "\t\t\t<edit id=\"%s\" text=\"%s\" style=\"%s\" %s %s/>\r\n";
}
CLunexString CXMLDialogVarsTransformer::CheckBoxTemplate() const {
  return "\t\t\t<checkbox id=\"%s\" name=\"%s\" checked=\"%s\" disabled=\"false\" %s/>\n";
}
CLunexString CXMLDialogVarsTransformer::ComboBoxTemplate() const {
  return "<combobox id=\"%s_COBX\" name=\"%s_COBX\" selected=\"%s\" style=\"%s\" %s %s items=\"%s\"/>";
}
