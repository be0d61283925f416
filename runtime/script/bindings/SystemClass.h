// SystemClass.h - System: a class value that carries the free space of a disk.
//
// System.getFreeDiskSpace(path) gives the free space of the file system that holds the path in
// whole KiB (free blocks times the fragment size, divided by 1024, rounded down): an integer
// below 2^31, a number beyond that rather than a wrapped integer; 0 when the system cannot tell
// (a path on no file system). An object made with new has no methods.
#pragma once

#include <cstdint>

#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

// Free KiB as the script value getFreeDiskSpace gives.
OBVal FreeDiskSpaceValue(uint64_t freeKiB);

class Bind_System final : public ObjectBind {
public:
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  static void AddStatics(QNBExecContext* context, OBVal* classValue);
  Bind_System() = default;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
