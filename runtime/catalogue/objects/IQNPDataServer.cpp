// IQNPDataServer.cpp - the process-wide current data server pointer.
#include "catalogue/objects/IQNPDataServer.h"

namespace {

// Catalogue work runs on one thread at a time, so the pointer takes no lock.
IQNPDataServer* g_currentDataServer = nullptr;

}  // namespace

IQNPDataServer* GetCurrentDataServer() { return g_currentDataServer; }

void SetCurrentDataServer(IQNPDataServer* server) { g_currentDataServer = server; }
