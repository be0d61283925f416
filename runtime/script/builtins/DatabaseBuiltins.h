// DatabaseBuiltins.h - the database built-ins (dbselect, dbexecute, dbconnect ...).
#pragma once

class CDBServer;

namespace QNB {

// The database server of the installed host; null without a host or an open catalogue.
CDBServer* BuiltinDBServer();

// Keeps the group's registrations in the program; returns how many registered.
int LinkDatabaseBuiltins();

}  // namespace QNB
