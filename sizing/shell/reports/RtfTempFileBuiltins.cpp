// RtfTempFileBuiltins.cpp - Utf8toRTF, ClearAllTempFiles and ClearTempFiles.
#include "shell/reports/RtfTempFileBuiltins.h"

#include <cstdint>

#include "foundation/files/CTmpFiles.h"
#include "rtf/RTFText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace {

void AppUtf8ToRtf(QNBExecContext& context, TreeNode& call) {
  // The one argument is read at index 1, and the result goes back to the script as the value of
  // the call node.
  call.SetValue(QNB::OBVal(Utf8ToRtfEscapes(QNB::ArgText(context, call, 1))));
}

void AppClearAllTempFiles(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  // True takes the registered folders too; ClearTempFiles passes false and so leaves them.
  if (CTmpFiles* files = GetApplicationTmpFiles()) files->DeleteAll(true);
}

void AppClearTempFiles(QNBExecContext& context, TreeNode& call) {
  const double age = QNB::ArgNumber(context, call, 1);
  CTmpFiles* files = GetApplicationTmpFiles();
  if (files == nullptr) return;
  // Truncated towards zero; NaN counts as 0, an age beyond the clock's range as the largest one.
  const int64_t seconds = !(age >= 1) ? 0 : age >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(age);
  // Ages of 0.9, -5 and NaN have all become 0 by now and take this branch, while 1.9 has become 1
  // and goes by age.
  if (seconds <= 0) {
    files->DeleteAll(false);
  } else {
    files->PurgeAllOldFiles(seconds);
  }
}

constexpr QNB::SBuiltinRow kRtfTempFileBuiltins[] = {
    {"Utf8toRTF", true, 1, true, AppUtf8ToRtf},
    {"ClearAllTempFiles", false, 0, true, AppClearAllTempFiles},
    {"ClearTempFiles", false, 1, true, AppClearTempFiles},
};

}  // namespace

int LinkRtfTempFileBuiltins() {
  // The static is built during the first call only, so a later call registers nothing again and
  // just reads the size.
  static const QNB::CBuiltinTable registrations(kRtfTempFileBuiltins);
  return static_cast<int>(registrations.Size());
}
