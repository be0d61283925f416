// SystemBuiltins.h - the bodies of the registry, environment and system built-ins.
//
// They belong to the file built-ins' group and are registered by its table (FileBuiltins.cpp),
// in the group's order; they live apart so that neither file grows past reading.
#pragma once

class QNBExecContext;
class TreeNode;

namespace QNB {

void SystemGetEnv(QNBExecContext& context, TreeNode& call);
void SystemGetRegValue(QNBExecContext& context, TreeNode& call);
void SystemSetRegValue(QNBExecContext& context, TreeNode& call);
void SystemDeleteRegValue(QNBExecContext& context, TreeNode& call);
void SystemGetUserName(QNBExecContext& context, TreeNode& call);
void SystemGetComputerName(QNBExecContext& context, TreeNode& call);
void SystemGlobalMemoryStatus(QNBExecContext& context, TreeNode& call);
void SystemCreateGuid(QNBExecContext& context, TreeNode& call);
void SystemGetCurrentSystemLanguage(QNBExecContext& context, TreeNode& call);

}  // namespace QNB
