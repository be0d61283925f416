// PreparedBody.cpp - the prepared form of function bodies (PreparedBody.h).
#include "script/engine/eval/PreparedBody.h"

#include <atomic>

namespace QNB {

namespace {

std::atomic<bool> g_preparedBodies{true};

}  // namespace

void SetPreparedBodies(bool on) noexcept { g_preparedBodies.store(on, std::memory_order_relaxed); }
bool PreparedBodiesOn() noexcept { return g_preparedBodies.load(std::memory_order_relaxed); }

}  // namespace QNB
