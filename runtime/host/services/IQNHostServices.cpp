// IQNHostServices.cpp - the installed application services.
#include "host/services/IQNHostServices.h"

#include <atomic>

namespace {

// Read by request threads of the HTTP server, set on the application's thread.
std::atomic<IQNHostServices*> g_hostServices{nullptr};

}  // namespace

void SetHostServices(IQNHostServices* services) noexcept { g_hostServices.store(services); }

IQNHostServices* GetHostServices() noexcept { return g_hostServices.load(); }
