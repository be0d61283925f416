// SystemBuiltins.cpp - the registry, environment and system built-ins.
//
// The registry is the platform's INI-style files (Registry.h): keys and values as on the desktop
// platform, string and 32-bit number values readable, every other kind undefined. A write or
// deletion whose key cannot be created or opened answers false: nothing was stored or removed.
#include "script/builtins/SystemBuiltins.h"

#include <cinttypes>
#include <cstdio>

#include "foundation/files/FileUtil.h"
#include "foundation/web/WebUtils.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "platform/system/SystemInfo.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

constexpr uint64_t kSystemBytesPerMiB = 1048576;

void SystemSetUndefined(TreeNode& call) {
  OBVal undefined;
  undefined.SetUndefined();
  call.SetValue(undefined);
}

// The root, key path and value name of the registry built-ins (arguments 1 to 3, all evaluated);
// false for a root name that is none of the four.
struct SSystemRegistryPlace {
  ERegistryRoot root = ERegistryRoot::CurrentUser;
  CLunexString keyPath;
  CLunexString valueName;
};

bool SystemRegistryArgs(QNBExecContext& context, TreeNode& call, SSystemRegistryPlace& place) {
  const CLunexString rootName = ArgText(context, call, 1);
  place.keyPath = ArgText(context, call, 2);
  place.valueName = ArgText(context, call, 3);
  return ParseRegistryRoot(rootName, place.root);
}

}  // namespace

void SystemGetEnv(QNBExecContext& context, TreeNode& call) {
  CLunexString value;
  (void)GetEnvUtf8(ArgText(context, call, 1), value);
  call.SetValue(OBVal(value));
}

void SystemGetRegValue(QNBExecContext& context, TreeNode& call) {
  SSystemRegistryPlace place;
  CRegistryValue value;
  if (!SystemRegistryArgs(context, call, place) ||
      ReadRegistryValue(place.root, place.keyPath, place.valueName, value) != ERegistryResult::Done)
    return SystemSetUndefined(call);
  switch (value.kind) {
    case ERegistryValueKind::String:
      return call.SetValue(OBVal(CLunexString(value.text)));
    case ERegistryValueKind::Number32:
      return call.SetValue(OBVal(static_cast<int>(static_cast<int32_t>(value.number))));
    case ERegistryValueKind::Other:
      break;
  }
  SystemSetUndefined(call);
}

// A text is written as a string value, a number (a boolean too, outside the ECMA modes, where
// it is one) as a 32-bit value of its integer view; any other kind writes nothing.
void SystemSetRegValue(QNBExecContext& context, TreeNode& call) {
  SSystemRegistryPlace place;
  const bool validRoot = SystemRegistryArgs(context, call, place);
  const OBVal argument = EvalArg(context, call, 4);
  CRegistryValue value;
  if (argument.IsString()) {
    value.kind = ERegistryValueKind::String;
    value.text = argument.GetString();
  } else if (argument.IsNumber()) {
    value.kind = ERegistryValueKind::Number32;
    value.number = static_cast<uint32_t>(argument.ToInt());
  }
  const bool written =
      validRoot && value.kind != ERegistryValueKind::Other &&
      WriteRegistryValue(place.root, place.keyPath, place.valueName, value) == ERegistryResult::Done;
  call.SetValue(OBVal(written));
}

// An empty value name deletes the key itself.
void SystemDeleteRegValue(QNBExecContext& context, TreeNode& call) {
  SSystemRegistryPlace place;
  bool deleted = false;
  if (SystemRegistryArgs(context, call, place)) {
    const ERegistryResult result = place.valueName.empty()
                                       ? DeleteRegistryKey(place.root, place.keyPath)
                                       : DeleteRegistryValue(place.root, place.keyPath, place.valueName);
    deleted = result == ERegistryResult::Done;
  }
  call.SetValue(OBVal(deleted));
}

void SystemGetUserName(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(CLunexString(GetLogonUserName())));
}

void SystemGetComputerName(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(CLunexString(GetComputerName())));
}

// Every figure but the load in whole MiB; zeros when the figures cannot be read.
void SystemGlobalMemoryStatus(QNBExecContext& /*context*/, TreeNode& call) {
  CMemoryStatus status;
  (void)GetMemoryStatus(status);
  char line[400];
  (void)std::snprintf(
      line, sizeof line,
      "{ MemoryLoad: %" PRIu32 ", TotalPhys: %" PRIu64 ", AvailPhys: %" PRIu64 ", TotalPageFile: %" PRIu64
      ", AvailPageFile: %" PRIu64 ", TotalVirtual: %" PRIu64 ", AvailVirtual: %" PRIu64 " }\n",
      status.memoryLoad, status.totalPhys / kSystemBytesPerMiB, status.availPhys / kSystemBytesPerMiB,
      status.totalPageFile / kSystemBytesPerMiB, status.availPageFile / kSystemBytesPerMiB,
      status.totalVirtual / kSystemBytesPerMiB, status.availVirtual / kSystemBytesPerMiB);
  call.SetValue(OBVal(line));
}

// A random (version 4, variant 1) GUID in the hyphenated form of 36 characters.
void SystemCreateGuid(QNBExecContext& /*context*/, TreeNode& call) {
  unsigned char bytes[16];
  if (!FillRandomBytes(bytes, sizeof bytes)) return call.SetValue(OBVal(""));
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  char text[37];
  (void)std::snprintf(text, sizeof text,
                      "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                      bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                      bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  call.SetValue(OBVal(text));
}

// The user's interface language from the locale settings ("C" when it has no code); upper case
// when the first argument is true.
void SystemGetCurrentSystemLanguage(QNBExecContext& context, TreeNode& call) {
  CLunexString code = GetUserUILanguageCode();
  if (ArgCount(call) >= 1 && ArgTruth(context, call, 1)) code.MakeUpper();
  call.SetValue(OBVal(code));
}

}  // namespace QNB
