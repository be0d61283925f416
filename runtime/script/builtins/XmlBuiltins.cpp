// XmlBuiltins.cpp - the XML document built-ins (template form and plain XML) and formatxmlfile.
//
// The key argument is joined to the calling script's session path (the single-path form). Each
// template-form import and export answers true when it succeeded, so a script can tell a failure
// it would otherwise only find in the log; scripts that ignore the result do not notice it.
#include "script/builtins/XmlBuiltins.h"

#include <vector>

#include "catalogue/store/CQNSPlainXMLManager.h"
#include "catalogue/store/CQNSTemplateXMLManager.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/xml/QNirrXMLFormater.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The third argument equal to 1: upper-cased names (template form), attribute mode (plain XML).
bool XmlThirdArgumentIsOne(QNBExecContext& context, TreeNode& call) {
  return ArgNumber(context, call, 3) == 1;
}

void XmlImportFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString path = SinglePath(context, ArgText(context, call, 2));
  const bool upperCase = XmlThirdArgumentIsOne(context, call);
  call.SetValue(OBVal(CQNSTemplateXMLManager::ImportXML(file, path, upperCase) == 0));
}

void XmlImportString(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString path = SinglePath(context, ArgText(context, call, 2));
  const bool upperCase = XmlThirdArgumentIsOne(context, call);
  call.SetValue(OBVal(CQNSTemplateXMLManager::ImportXMLString(text, path, upperCase) == 0));
}

void XmlExportFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString path = SinglePath(context, ArgText(context, call, 2));
  call.SetValue(OBVal(CQNSTemplateXMLManager::ExportXML(path, file)));
}

void XmlExportString(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  call.SetValue(OBVal(CQNSTemplateXMLManager::ExportXMLString(path)));
}

// importplainxmlfile(key, file [, flag [, names]]): the flag (third argument 1) stores attributes
// as nodes of their own, the names ("|" between them) are the elements read as array elements.
// With one argument nothing is imported.
void XmlImportPlainFile(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString file = ArgText(context, call, 2);
  CQNSPlainXMLManager manager;
  manager.SetAttributeMode(count >= 3 && XmlThirdArgumentIsOne(context, call));
  if (count >= 4) {
    CLunexStringList names;
    names.Split(ArgText(context, call, 4), '|', false);
    manager.SetArrayNames(std::vector<CLunexString>(names.begin(), names.end()));
  }
  // The built-in has no result; the parse reports its failure in the log.
  (void)manager.Import(path, file);
}

void XmlExportPlainFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString path = SinglePath(context, ArgText(context, call, 2));
  // The built-in has no result; an absent path is logged by the export.
  (void)CQNSPlainXMLManager::ExportPlainXMLFile(path, file);
}

// A non-zero third argument escapes attribute values and inline texts; 1 when formatting
// succeeded, else 0.
void XmlFormatFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString inFile = ArgText(context, call, 1);
  const CLunexString outFile = ArgText(context, call, 2);
  const bool escape = ArgNumber(context, call, 3) != 0;
  irr::io::QNirrXMLFormater formater;
  call.SetValue(OBVal(formater.Format(inFile, outFile, escape) ? 1 : 0));
}

// The XML document built-ins of the date, state, session and dialog-variable group.
constexpr SBuiltinRow kXmlDocumentBuiltins[] = {
    {"importxmlfile", true, 3, true, XmlImportFile},
    {"importxmlstring", true, 3, true, XmlImportString},
    {"exportxmlfile", true, 2, true, XmlExportFile},
    {"exportxmlstring", true, 1, true, XmlExportString},
    {"importplainxmlfile", false, -1, true, XmlImportPlainFile},
    {"exportplainxmlfile", false, 2, true, XmlExportPlainFile},
};

constexpr SBuiltinRow kXmlFormatBuiltins[] = {
    {"formatxmlfile", true, 3, true, XmlFormatFile},
};

const CBuiltinTable g_xmlDocumentBuiltins(kXmlDocumentBuiltins);
const CBuiltinTable g_xmlFormatBuiltins(kXmlFormatBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkXmlBuiltins() {
  return static_cast<int>(g_xmlDocumentBuiltins.Size() + g_xmlFormatBuiltins.Size());
}

}  // namespace QNB
