// DataServiceBuiltins.h - the SQL-building built-ins (stored statements, combo-box item lists).
#pragma once

namespace QNB {

// Keeps the group's registrations in the program; returns how many registered.
int LinkDataServiceBuiltins();

}  // namespace QNB
