// ObjLifetimeTest.cpp - the process-wide objects and the collection of unreachable objects:
// cycles are freed (the leak check of the sanitizer run and the registry count both see it),
// reachable objects keep their members.
#include "script/engine/objects/QNBObjRT.h"

#include <gtest/gtest.h>

#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

int32_t ObjLifetimeKey(const char* name) { return QNB::InternKey(name); }

// Two registered objects that refer to each other, and nothing else to them.
void ObjLifetimeMakeCycle() {
  OBVal a;
  OBVal b;
  a.MakeObject(ObjLifetimeKey("Object"));
  b.MakeObject(ObjLifetimeKey("Object"));
  a.SetMember(ObjLifetimeKey("other"), &b);
  b.SetMember(ObjLifetimeKey("other"), &a);
  OBVal payload("payload text that would leak with the cycle");
  a.SetMember(ObjLifetimeKey("payload"), &payload);
}

class ObjLifetime : public ::testing::Test {
protected:
  void TearDown() override { QNBObjRT::ResetObjects(); }
};

TEST_F(ObjLifetime, SweepFreesACycleNothingReaches) {
  QNBObjRT::ResetObjects();
  const size_t before = Symt::RegisteredCount();
  ObjLifetimeMakeCycle();
  // Reference counting alone cannot free the pair.
  EXPECT_EQ(Symt::RegisteredCount(), before + 2);
  QNBObjRT::SweepObjects(nullptr);
  EXPECT_EQ(Symt::RegisteredCount(), before);
}

TEST_F(ObjLifetime, ObjectsReachableFromGlobalKeepTheirMembers) {
  OBVal* global = QNBObjRT::GetProcessObject(0);
  ASSERT_TRUE(global != nullptr && global->IsObject());
  {
    OBVal kept;
    kept.MakeObject(ObjLifetimeKey("Object"));
    OBVal inner;
    inner.MakeObject(ObjLifetimeKey("Array"));
    OBVal element(7);
    ASSERT_TRUE(inner.GetObject()->Append(element));
    kept.SetMember(ObjLifetimeKey("inner"), &inner);
    kept.SetMember(ObjLifetimeKey("self"), &kept);  // a cycle, but a reachable one
    global->SetMember(ObjLifetimeKey("kept"), &kept);
  }
  ObjLifetimeMakeCycle();
  const size_t withCycle = Symt::RegisteredCount();
  QNBObjRT::SweepObjects(nullptr);
  EXPECT_EQ(Symt::RegisteredCount(), withCycle - 2);
  // The same object comes back for the same key, with its graph intact.
  OBVal* again = QNBObjRT::GetProcessObject(0);
  EXPECT_EQ(again->GetObject(), global->GetObject());
  const OBVal* kept = again->FindMember(ObjLifetimeKey("kept"), Symt::kOwnOnly);
  ASSERT_TRUE(kept != nullptr && kept->IsObject());
  const OBVal* inner = kept->FindMember(ObjLifetimeKey("inner"), Symt::kOwnOnly);
  ASSERT_TRUE(inner != nullptr && inner->IsObject());
  EXPECT_EQ(inner->GetObject()->FindMember(0)->ToInt(), 7);
  // The marks of the collection are gone again.
  EXPECT_FALSE(kept->TestObjectFlags(Symt::kFlagReachable));
}

TEST_F(ObjLifetime, SessionObjectsAreSeparateAndReleasable) {
  const int32_t sessionA = ObjLifetimeKey("SN1");
  const int32_t sessionB = ObjLifetimeKey("SN2");
  OBVal* a = QNBObjRT::GetProcessObject(sessionA);
  OBVal* b = QNBObjRT::GetProcessObject(sessionB);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_NE(a->GetObject(), b->GetObject());
  const size_t before = Symt::RegisteredCount();
  {
    // A cycle through the session object: it and the member refer to each other.
    OBVal member;
    member.MakeObject(ObjLifetimeKey("Object"));
    member.SetMember(ObjLifetimeKey("session"), a);
    a->SetMember(ObjLifetimeKey("member"), &member);
  }
  EXPECT_EQ(Symt::RegisteredCount(), before + 1);
  // Releasing the session empties its object first, so the cycle through it ends too.
  QNBObjRT::ReleaseProcessObject(sessionA);
  EXPECT_EQ(Symt::RegisteredCount(), before - 1);
  OBVal* fresh = QNBObjRT::GetProcessObject(sessionA);
  EXPECT_EQ(fresh->GetCount(), 0);
}

TEST_F(ObjLifetime, ResetFreesEverything) {
  const size_t before = Symt::RegisteredCount();
  OBVal* global = QNBObjRT::GetProcessObject(0);
  {
    OBVal loop;
    loop.MakeObject(ObjLifetimeKey("Object"));
    loop.SetMember(ObjLifetimeKey("me"), &loop);
    global->SetMember(ObjLifetimeKey("loop"), &loop);
  }
  QNBObjRT::ResetObjects();
  EXPECT_EQ(Symt::RegisteredCount(), before);
}

}  // namespace
