// RuntimeBuiltins.cpp - the session's unit system and language, translations, catalogue objects
// in the store and their commands, and small desktop and system functions.
//
// The application's services (translation, the measurement-system flag, the data server, the
// splash, the main window, the folder browser, message boxes and the configurator's GUI
// services) are reached through the built-ins' host; without one every body gives its neutral
// answer: a text is its own translation and there is no window, dialog or data server.
#include "script/builtins/RuntimeBuiltins.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <utility>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CQNTechvector.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/ServerMessages.h"
#include "foundation/web/GuiText.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/builtins/TimerBuiltins.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

constexpr const char* kRuntimeLanguageKey = "QNCURRENTLANGUAGE";
constexpr const char* kRuntimeMeasurementKey = "QNCURRENTMEASUREMENTSYSTEM";
// The answer of CompareFileTime for a file that is not there or a time kind it does not know.
constexpr int kRuntimeNoFileTime = -2;

void RuntimeSetText(TreeNode& call, const CLunexString& text) { call.SetValue(OBVal(text)); }

// The truth view of argument n, or true when the call has fewer arguments.
bool RuntimeOptionalFlag(QNBExecContext& context, TreeNode& call, int n) {
  return ArgCount(call) < n || ArgTruth(context, call, n);
}

// ---- objects and commands ----

// createobject(relative path, name, type id[, operator kind or unit operator, ...]): 1 when an
// object of the type was made and stored at the session path, the relative path and the name.
void RuntimeCreateObject(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 3) return;
  const CLunexString relativePath = ArgText(context, call, 1);
  const CLunexString name = ArgText(context, call, 2);
  const int typeId = ArgInt(context, call, 3);
  IQNObject* object = CQNObjectFactory::Instance().CreateById(typeId);
  if (object == nullptr) return call.SetValue(OBVal(0));
  if (auto* container = dynamic_cast<CQNContainer*>(object)) {
    (void)container->SetId(name);
    (void)container->SetValue("STO_RELPATH", CVariant(relativePath), nullptr);
    (void)container->SetValue("STO_SESSIONPATH", CVariant(context.GetSessionPath()), nullptr);
  }
  IQNBuiltinHost* host = GetBuiltinHost();
  CDataServer* dataServer = host != nullptr ? host->GetDataServer() : nullptr;
  if (typeId == kObjTypeAttribute && count >= 5) {
    const int kind = ArgInt(context, call, 4);
    const CLunexString descriptionName = ArgText(context, call, 5);
    // A description that is not cached leaves the operator unset.
    if (dataServer != nullptr) {
      if (IQNObject* description = dataServer->FindDataDescription(kind, descriptionName)) {
        if (auto* attribute = dynamic_cast<CQNAttribute*>(object)) (void)attribute->SetOperator(description);
      }
    }
    if (count >= 6) (void)object->SetValueText("RAW", ArgText(context, call, 6), nullptr);
  } else if (typeId == kObjTypeTechvalue && count >= 4) {
    const CLunexString unitOperator = ArgText(context, call, 4);
    if (dataServer != nullptr) {
      if (IQNObject* description = dataServer->GetDataDescription(kObjTypeOpTechvalue, unitOperator)) {
        if (auto* attribute = dynamic_cast<CQNAttribute*>(object)) (void)attribute->SetOperator(description);
      }
    }
    if (count >= 5) (void)object->SetValueText("RAW", ArgText(context, call, 5), nullptr);
    if (count >= 6) (void)object->SetValueText("UNIT", ArgText(context, call, 6), nullptr);
  }
  CLunexString path;
  (void)CQNSStore::BuildPath(context.GetSessionPath(), relativePath, name, path);
  // The store holds the object from here on; one it refuses is the caller's to free.
  if (!CQNSStore::SetObject(path, object, false)) CQNObjectFactory::Instance().Destroy(object);
  call.SetValue(OBVal(1));
}

// execute(object path, command[, arguments...]): the object's answer to the command. A path that
// runs into an object further up hands that object the rest of the path before the command.
void RuntimeExecute(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  CLunexString command = ArgText(context, call, 2);
  // The further arguments run before the object is looked up, so a script that changes the
  // store in an argument never leaves the command with an object that is gone.
  CContextInfo arguments;
  const CLunexString sessionPath = context.GetSessionPath();
  arguments.SetSession(&sessionPath);
  for (int n = 3; n <= count; ++n) {
    const OBVal value = EvalArg(context, call, n);
    arguments.GetValues().push_back(value.IsString() ? CVariant(value.GetString())
                                                     : CVariant(value.GetDouble()));
  }
  IQNObject* object = nullptr;
  if (!CQNSStore::GetObject(path, object) || object == nullptr) {
    CLunexString rest;
    if (!CQNSStore::FindObjectNode(path, object, rest)) object = nullptr;
    command = JoinStorePath(rest, command);
  }
  if (object == nullptr) return call.SetValue(OBVal(false));
  call.SetValue(OBVal(object->Execute(command, count == 2 ? nullptr : &arguments)));
}

// CopyOperator(source, target): the source's object stored at the target as a reference.
void RuntimeCopyOperator(QNBExecContext& context, TreeNode& call) {
  const CLunexString sourcePath = SinglePath(context, ArgText(context, call, 1));
  const CLunexString targetPath = SinglePath(context, ArgText(context, call, 2));
  IQNObject* source = nullptr;
  IQNObject* target = nullptr;
  (void)CQNSStore::GetObject(sourcePath, source);
  (void)CQNSStore::GetObject(targetPath, target);
  if (source == target) return call.SetValue(OBVal(true));
  const bool stored =
      source != nullptr && CQNSStore::SetObject(targetPath, source, false, EStoreOwnership::Refer);
  call.SetValue(OBVal(stored));
}

// ---- units and language ----

// changeunitsystem(name): true when the session already is in the system or its values were
// re-expressed in it. The name and the application's flag are recorded in every non-empty case.
void RuntimeChangeUnitSystem(QNBExecContext& context, TreeNode& call) {
  const CLunexString system = ArgText(context, call, 1);
  if (system.empty()) return call.SetValue(OBVal(false));
  const CLunexString sessionPath = context.GetSessionPath();
  const CLunexString key = JoinStorePath(sessionPath, kRuntimeMeasurementKey);
  CLunexString current;
  (void)CQNSStore::GetString(key, current);
  // The store logs a session path that names nothing.
  const bool changed = current == system || CQNSStore::ChangeUnitSystem(sessionPath, system);
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->SetMetricUnitSystem(system == "SI");
  (void)CQNSStore::SetString(key, system);
  call.SetValue(OBVal(changed));
}

void RuntimeChangeUnitProfileUnit(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString profile = ArgText(context, call, 2);
  const CLunexString unit = ArgText(context, call, 3);
  call.SetValue(OBVal(CQNSStore::ChangeUnitProfileUnit(path, profile, unit) ? 1 : 0));
}

void RuntimeEnableUnitOpPreference(QNBExecContext& context, TreeNode& call) {
  CQNTechvalue::SetUnitOpPreference(ArgTruth(context, call, 1));
}

void RuntimeChangeLanguage(QNBExecContext& context, TreeNode& call) {
  const CLunexString language = ArgText(context, call, 1);
  if (language.empty()) return call.SetValue(OBVal(false));
  (void)CQNSStore::SetString(JoinStorePath(context.GetSessionPath(), kRuntimeLanguageKey), language);
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->SetLanguage(language);
  call.SetValue(OBVal(true));
}

CLunexString RuntimeTranslateOperator(const CLunexString& text, bool flag) {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->TranslateOperator(text, flag) : text;
}

CLunexString RuntimeTranslateFlagged(const CLunexString& text, bool flag) {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->TranslateFlagged(text, flag) : text;
}

void RuntimeTranslateExOperator(QNBExecContext& context, TreeNode& call) {
  RuntimeSetText(call, RuntimeTranslateOperator(ArgText(context, call, 1), true));
}

void RuntimeTranslateEx(QNBExecContext& context, TreeNode& call) {
  if (ArgCount(call) < 1) return;
  const CLunexString text = ArgText(context, call, 1);
  RuntimeSetText(call, RuntimeTranslateFlagged(text, RuntimeOptionalFlag(context, call, 2)));
}

void RuntimeTranslateAttribute(QNBExecContext& context, TreeNode& call) {
  if (ArgCount(call) < 1) return;
  const CLunexString text = ArgText(context, call, 1);
  RuntimeSetText(call, RuntimeTranslateOperator(text, RuntimeOptionalFlag(context, call, 2)));
}

// The text id of a value is the attribute, "___" and the value run together.
void RuntimeTranslateValue(QNBExecContext& context, TreeNode& call) {
  if (ArgCount(call) < 2) return;
  const CLunexString attribute = ArgText(context, call, 1);
  const CLunexString value = ArgText(context, call, 2);
  RuntimeSetText(call,
                 RuntimeTranslateFlagged(attribute + "___" + value, RuntimeOptionalFlag(context, call, 3)));
}

void RuntimeReplaceGuiMetaVars(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  IQNBuiltinHost* host = GetBuiltinHost();
  RuntimeSetText(call, host != nullptr ? host->ReplaceGuiMetaVars(text) : text);
}

// ---- desktop ----

void RuntimeCloseSplash(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->CloseSplash();
}

void RuntimeGetMainWnd(QNBExecContext& /*context*/, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  call.SetValue(OBVal(static_cast<long long>(host != nullptr ? host->GetMainWindowHandle() : 0)));
}

void RuntimeDirDialog(QNBExecContext& context, TreeNode& call) {
  const CLunexString title = ArgText(context, call, 1);
  const CLunexString folder = ArgText(context, call, 2);
  IQNBuiltinHost* host = GetBuiltinHost();
  RuntimeSetText(call, host != nullptr ? host->BrowseForFolder(title, folder) : CLunexString());
}

// Without a host there is no desktop: no box, and no button was pressed.
void RuntimeServerMessageBox(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const int type = ArgInt(context, call, 2);
  IQNBuiltinHost* host = GetBuiltinHost();
  if (host == nullptr) return call.SetValue(OBVal(0));
  call.SetValue(OBVal(host->ShowMessageBox(text, host->GetCatalogName(), static_cast<unsigned>(type))));
}

void RuntimeEnableServerMessage(QNBExecContext& context, TreeNode& call) {
  const CLunexString category = ArgText(context, call, 1);
  EnableServerMessage(category, ArgInt(context, call, 2));
}

void RuntimeEnableFocusMarker(QNBExecContext& context, TreeNode& call) {
  const bool on = ArgInt(context, call, 1) != 0;
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->EnableFocusMarker(on);
}

// The machine has no speaker to drive: the beep succeeds without a sound.
void RuntimeBeep(QNBExecContext& context, TreeNode& call) {
  (void)ArgInt(context, call, 1);
  (void)ArgInt(context, call, 2);
  call.SetValue(OBVal(1));
}

void RuntimeSleep(QNBExecContext& context, TreeNode& call) {
  const int milliseconds = ArgInt(context, call, 1);
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- system ----

void RuntimeGetVersion(QNBExecContext& /*context*/, TreeNode& call) {
  RuntimeSetText(call, kRuntimeVersionText);
}

void RuntimeGetBuild(QNBExecContext& /*context*/, TreeNode& call) { RuntimeSetText(call, kRuntimeBuildText); }

// A file time to the full precision the file system keeps: seconds, then nanoseconds.
using CRuntimeFileTime = std::pair<int64_t, int32_t>;

// The time of the kind ("CREATION_TIME", "LAST_WRITE_TIME", "LAST_ACCESS_TIME", exact case) of
// the file whose leading path key is resolved; false for a missing file or an unknown kind.
bool RuntimeFileTime(const CLunexString& file, const CLunexString& kind, CRuntimeFileTime& time) {
  CPathStatus status;
  if (!StatPath(ResolveBuiltinPathKey(file), status)) return false;
  if (kind == "CREATION_TIME") {
    time = {status.creationTime, status.creationNanoseconds};
  } else if (kind == "LAST_WRITE_TIME") {
    time = {status.writeTime, status.writeNanoseconds};
  } else if (kind == "LAST_ACCESS_TIME") {
    time = {status.accessTime, status.accessNanoseconds};
  } else {
    return false;
  }
  return true;
}

void RuntimeCompareFileTime(QNBExecContext& context, TreeNode& call) {
  const CLunexString firstFile = ArgText(context, call, 1);
  const CLunexString firstKind = ArgText(context, call, 2);
  const CLunexString secondFile = ArgText(context, call, 3);
  const CLunexString secondKind = ArgText(context, call, 4);
  CRuntimeFileTime first;
  CRuntimeFileTime second;
  if (!RuntimeFileTime(firstFile, firstKind, first) || !RuntimeFileTime(secondFile, secondKind, second)) {
    return call.SetValue(OBVal(kRuntimeNoFileTime));
  }
  call.SetValue(OBVal(first < second ? -1 : first > second ? 1 : 0));
}

// A network path (two leading backslashes) is never removable; any other is judged by the file
// system it lies on.
void RuntimeIsDriveRemovable(QNBExecContext& context, TreeNode& call) {
  CLunexString path = ArgText(context, call, 1);
  if (path.empty() || path.compare(0, 2, "\\\\") == 0) return call.SetValue(OBVal(0));
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  call.SetValue(OBVal(IsOnRemovableMedia(path) ? 1 : 0));
}

// Only the two marker references of doubly escaped GUI text go back; every other entity stays.
void RuntimeHtmlToAscii(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  UnescapeMarkers(text);
  RuntimeSetText(call, text);
}

// isbitset(value, bit number): bit 32 is the sign; bits 1 to 31 are tested on the absolute
// value. Any other bit number tests an empty mask, which every value includes.
void RuntimeIsBitSet(QNBExecContext& context, TreeNode& call) {
  const int value = ArgInt(context, call, 1);
  const int bit = ArgInt(context, call, 2);
  if (bit == 32) return call.SetValue(OBVal(value < 0));
  const uint64_t magnitude = static_cast<uint64_t>(std::llabs(static_cast<long long>(value)));
  const uint64_t mask = bit >= 1 && bit <= 31 ? uint64_t{1} << (bit - 1) : 0;
  call.SetValue(OBVal((magnitude & mask) == mask));
}

void RuntimeIsBitMask(QNBExecContext& context, TreeNode& call) {
  const auto value = static_cast<uint32_t>(ArgInt(context, call, 1));
  const auto mask = static_cast<uint32_t>(ArgInt(context, call, 2));
  call.SetValue(OBVal((value & mask) == mask));
}

void RuntimeResetGlobKoordMap(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  CQNTechvector3D::ResetGlobalAxisMap();
}

constexpr SBuiltinRow kRuntimeBuiltins[] = {
    {"createobject", true, -1, true, RuntimeCreateObject},
    {"execute", true, -1, true, RuntimeExecute},
    {"beep", true, 2, true, RuntimeBeep},
    {"changeunitsystem", true, 1, true, RuntimeChangeUnitSystem},
    {"changelanguage", true, 1, true, RuntimeChangeLanguage},
    {"resetglobkoordmap", false, 0, true, RuntimeResetGlobKoordMap},
    {"isbitset", true, 2, true, RuntimeIsBitSet},
    {"isbitmask", true, 2, true, RuntimeIsBitMask},
    {"TranslateEx", true, 1, false, RuntimeTranslateExOperator},
    {"CompareFileTime", true, 4, false, RuntimeCompareFileTime},
    {"setTimer", true, -1, false, TimerSetTimer},
    {"enableUnitOpPreference", false, 1, false, RuntimeEnableUnitOpPreference},
    {"CopyOperator", true, 2, false, RuntimeCopyOperator},
    {"EnableServerMessage", false, 2, false, RuntimeEnableServerMessage},
    // Registered with a result, which it leaves unset.
    {"EnableFocusMarker", true, 1, false, RuntimeEnableFocusMarker},
    {"ChangeUnitProfileUnit", true, 3, false, RuntimeChangeUnitProfileUnit},
    {"IsDriveRemovable", true, 1, false, RuntimeIsDriveRemovable},
    {"HtmlToAscii", true, 1, false, RuntimeHtmlToAscii},
    {"closeSplash", false, 0, false, RuntimeCloseSplash},
    {"getVersion", true, 0, false, RuntimeGetVersion},
    {"getBuild", true, 0, false, RuntimeGetBuild},
    {"killTimer", true, 1, false, TimerKillTimer},
    {"getMainWnd", true, 0, false, RuntimeGetMainWnd},
    {"sleep", false, 1, false, RuntimeSleep},
    {"dirdialog", true, 2, false, RuntimeDirDialog},
    {"ServerMessageBox", true, 2, false, RuntimeServerMessageBox},
    {"translateEx", true, -1, false, RuntimeTranslateEx},
    {"translateAttribute", true, -1, false, RuntimeTranslateAttribute},
    {"translateValue", true, -1, false, RuntimeTranslateValue},
    {"replaceGuiMetaVars", true, 1, false, RuntimeReplaceGuiMetaVars},
};

const CBuiltinTable g_runtimeBuiltins(kRuntimeBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkRuntimeBuiltins() {
  return static_cast<int>(g_runtimeBuiltins.Size());
}

}  // namespace QNB
