// SessionBuiltins.h - the built-ins of browser sessions, dialog events and languages, and the
// event actions of a dialog that page requests run as well.
#pragma once

#include <map>
#include <set>

#include "foundation/text/CLunexString.h"

namespace QNB {

// Runs the event actions of the stored statement "DLG_EVENT", built with the session path and
// the variables (its placeholders read both): for every row in order, an "action_type" of
// "C++" (any case) runs nothing (with logSpecial a log line names the "action"); any other row
// runs the script named by "action" with the variables, their request names and the session
// path, its result ignored. A non-empty script folder becomes the script manager's folder first.
// Nothing without the built-ins' host, its database server, the script manager, the statement
// or rows.
void RunDialogEventActions(const CLunexString& sessionPath, std::map<CLunexString, CLunexString>& variables,
                           std::set<CLunexString>* requestNames, const CLunexString& scriptFolder,
                           bool logSpecial);

// Registers the session built-ins (createsession ... setsessiondialogid) and the event and
// language built-ins (specialexec ... setdefaultdata), once, each group in the order of its
// table; the number registered.
int LinkSessionBuiltins();

}  // namespace QNB
