// SystemClass.cpp - the System class value and its static function.
#include "script/bindings/SystemClass.h"

#include <sys/statvfs.h>

#include "foundation/files/FileUtil.h"
#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"

namespace QNB {

namespace {

OBVal SystemGetFreeDiskSpace(ArgSymt& arguments) {
  const CLunexString path = MakeSystemFilePath(ArgumentText(arguments, 0));
  struct statvfs status {};
  // The empty path is tested first, so statvfs never sees it; either failure gives the integer 0,
  // which a script cannot tell from a full disk.
  if (path.empty() || statvfs(path.c_str(), &status) != 0) return OBVal(0);
  // Both factors are widened before multiplying, so the product is formed in 64 bits: 1000 free
  // blocks of 4096 bytes give 4096000, then 4000 KiB.
  const uint64_t freeBytes = static_cast<uint64_t>(status.f_bfree) * static_cast<uint64_t>(status.f_frsize);
  return FreeDiskSpaceValue(freeBytes / 1024);
}

}  // namespace

OBVal FreeDiskSpaceValue(uint64_t freeKiB) {
  // 2147483647 still fits the integer; 2147483648 goes on as a double, exact up to 2^53.
  if (freeKiB <= static_cast<uint64_t>(INT32_MAX)) return OBVal(static_cast<int>(freeKiB));
  return OBVal(static_cast<double>(freeKiB));
}

IObjectBind* Bind_System::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_System(), context, node, table, true);
}

void Bind_System::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  // Built once, on the first call, and reused for later class values.
  static const CStaticFunctionTable statics({{"getFreeDiskSpace", 1, &SystemGetFreeDiskSpace}});
  statics.AddTo(classValue);
}

bool Bind_System::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  if (!rebind) (void)SetValue(new QNBValue<Bind_System>(this, false), false);
  return true;
}

}  // namespace QNB
