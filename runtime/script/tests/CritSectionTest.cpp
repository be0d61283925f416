// CritSectionTest.cpp - tests of the script layer's recursive lock and its delegation.
#include "script/engine/values/CritSection.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// What another thread gets from try_lock, optionally acting for an owner.
bool CritSectionTryFromThread(QNB::CritSection& lock, std::thread::id actingFor) {
  bool taken = false;
  std::thread other([&] {
    QNB::CLockDelegation delegation(actingFor);
    taken = lock.try_lock();
    if (taken) lock.unlock();
  });
  other.join();
  return taken;
}

TEST(CritSection, OwnerNestsHelperActsForItOthersAreKeptOut) {
  QNB::CritSection lock;
  const std::thread::id self = std::this_thread::get_id();
  lock.lock();
  // The owner takes it again; a plain thread is kept out, one acting for the owner is not.
  ASSERT_TRUE(lock.try_lock());
  EXPECT_FALSE(CritSectionTryFromThread(lock, std::thread::id()));
  EXPECT_TRUE(CritSectionTryFromThread(lock, self));
  // One level given back: still held.
  lock.unlock();
  EXPECT_FALSE(CritSectionTryFromThread(lock, std::thread::id()));
  lock.unlock();
  EXPECT_TRUE(CritSectionTryFromThread(lock, std::thread::id()));
  // The delegation ends with its scope.
  std::thread::id otherId;
  std::thread([&] { otherId = std::this_thread::get_id(); }).join();
  {
    QNB::CLockDelegation delegation(otherId);
    EXPECT_EQ(QNB::LockOwnerOfThread(), otherId);
  }
  EXPECT_EQ(QNB::LockOwnerOfThread(), self);
}

}  // namespace
