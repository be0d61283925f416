// TechnicalSearchDataTest.cpp - search data and their caches: ownership of the cache map, copies,
// comparison, the container in the project and the linear data's motion-profile trace.
#include "selection-client/search/ALinearTechnicalSearchData.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/objects/CVariant.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/PhaseListTestController.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// Counts its live instances, so that a cache deleted twice or never shows up (AddressSanitizer
// reports the double delete, the count the leak).
class CCountedCache : public ABaseTechnicalSearchDataCache {
public:
  explicit CCountedCache(double inertia = 0) : m_inertia(inertia) { ++s_alive; }
  // Clone comes through here, so copies must be counted too; otherwise their destructors would
  // take the count below zero.
  CCountedCache(const CCountedCache& other) : m_inertia(other.m_inertia) { ++s_alive; }
  ~CCountedCache() override { --s_alive; }
  ABaseTechnicalSearchDataCache* Clone() const override { return new CCountedCache(*this); }
  void Trace(const CLunexString& name, CSearchReport& report) const override { report.AddLine(name); }
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override {
    // The cast gives null for a null pointer as well as for a cache of another class, so both
    // compare as unequal.
    const auto* counted = dynamic_cast<const CCountedCache*>(other);
    return counted != nullptr && counted->m_inertia == m_inertia;
  }
  double GetInertia() const { return m_inertia; }

  // Shared by all tests of the program, so a cache leaked in one test would still be counted in
  // the next.
  static inline int s_alive = 0;

private:
  double m_inertia;
};

class CTestLinearSearchData : public ALinearTechnicalSearchData {
public:
  // Goes through the implicit copy constructor, so the copying tested is that of the base classes.
  CTestLinearSearchData* Clone() const override { return new CTestLinearSearchData(*this); }
  void TraceGlobalValues(CSearchReport& report) const override {
    report.AddLine(" Global Technical Search Data ( independent of motor data ):");
  }
  bool HasWeightMoment() const override { return false; }
  // The new cache belongs to the caller, who can pass it on to AddCache.
  ABaseTechnicalSearchDataCache* CreateCache() const override { return new CCountedCache(); }
};

using CTechnicalSearchDataTest = CSelectionClientTest;

}  // namespace

TEST_F(CTechnicalSearchDataTest, TheMapOwnsItsCaches) {
  // Later counts are absolute numbers, so they hold only when no cache is left over from before.
  ASSERT_EQ(CCountedCache::s_alive, 0);
  {
    // Lives in an inner block so that the count can be checked after its destructor has run.
    CTestLinearSearchData data;
    EXPECT_FALSE(data.HasCaches());
    auto* first = new CCountedCache(1);
    data.AddCache("J1", first);
    // Replacing an entry deletes the old cache, so the same pointer must be recognised first;
    // otherwise the map would keep a deleted object.
    data.AddCache("J1", first);  // the same object again is kept
    EXPECT_EQ(data.FindCache("J1"), first);
    EXPECT_EQ(CCountedCache::s_alive, 1);

    auto* second = new CCountedCache(2);
    // Two caches are alive before this call and one after it, since the map deletes the one it
    // replaces.
    data.AddCache("J1", second);  // the first is deleted, once
    EXPECT_EQ(CCountedCache::s_alive, 1);
    EXPECT_EQ(data.FindCache("J1"), second);

    {
      // Ignored: the map does not take it, the caller keeps it.
      auto ignored = std::make_unique<CCountedCache>(3);
      // get() leaves ownership with the unique_ptr. If the map took the pointer despite the empty
      // key, the cache would be deleted twice.
      data.AddCache("", ignored.get());
    }
    // The third cache went with its block, so only the second, under J1, is left.
    EXPECT_EQ(CCountedCache::s_alive, 1);
    data.AddCache("J2", nullptr);
    EXPECT_EQ(data.FindCache("J2"), nullptr);
    EXPECT_EQ(data.FindCache(""), nullptr);

    // The map takes over the created cache, which makes two together with the one under J1.
    data.AddCache(ACachedTechnicalSearchData::kSimulatedDriveId, data.CreateCache());
    EXPECT_EQ(CCountedCache::s_alive, 2);
    data.ClearCaches();
    EXPECT_FALSE(data.HasCaches());
    EXPECT_EQ(CCountedCache::s_alive, 0);
    // Shows that the map can be filled again after clearing, and leaves one cache for the
    // destructor to delete.
    data.AddCache("J3", new CCountedCache(3));
  }
  EXPECT_EQ(CCountedCache::s_alive, 0);  // destruction deletes the rest
}

TEST_F(CTechnicalSearchDataTest, ACopyOwnsClonesOfTheCaches) {
  auto source = std::make_unique<CTestLinearSearchData>();
  source->AddCache("J1", new CCountedCache(1.5));
  source->AddCache("J2", new CCountedCache(2.5));
  // A fresh object has this flag set, so false in the copy can only come from the source.
  source->MotionProfileFlag() = false;
  source->GetTotalTime().SetValue("16", 4);
  std::unique_ptr<CTestLinearSearchData> copy(source->Clone());
  // Kept for its address alone: the object is gone after the reset below and must not be read
  // through this pointer.
  ABaseTechnicalSearchDataCache* sourceCache = source->FindCache("J1");
  // Destroying the source first shows that the copy does not lean on its caches: of four alive,
  // the two clones remain.
  source.reset();
  ASSERT_EQ(CCountedCache::s_alive, 2);
  const auto* cache = dynamic_cast<const CCountedCache*>(copy->FindCache("J1"));
  ASSERT_NE(cache, nullptr);
  // A different address proves a clone; a shared pointer would be the same.
  EXPECT_NE(static_cast<const void*>(cache), static_cast<const void*>(sourceCache));
  EXPECT_EQ(cache->GetInertia(), 1.5);
  EXPECT_NE(copy->FindCache("J2"), nullptr);
  EXPECT_FALSE(copy->MotionProfileFlag());
  EXPECT_EQ(copy->GetTotalTime().GetValue("16"), 4);
  copy.reset();
  EXPECT_EQ(CCountedCache::s_alive, 0);
}

TEST_F(CTechnicalSearchDataTest, ComparisonLeavesOutCachesAndPhaseTables) {
  CTestLinearSearchData a;
  CTestLinearSearchData b;
  // The phase table and the cache are the only differences between a and b, so equality here means
  // that both are left out of the comparison.
  a.GetPhaseTable().resize(2);
  a.AddCache("J1", new CCountedCache(1));
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_FALSE(a.IsEqual(nullptr));

  struct SChange {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*apply)(CTestLinearSearchData&);
  };
  const SChange changes[] = {
      {"flag", [](CTestLinearSearchData& d) { d.MotionProfileFlag() = false; }},
      {"total time", [](CTestLinearSearchData& d) { d.GetTotalTime().SetValue("16", 2); }},
      {"moved mass", [](CTestLinearSearchData& d) { d.GetMovedMass().SetValue("28", 5); }},
      {"further value", [](CTestLinearSearchData& d) { d.GetFurtherValue().SetValue("81", 3); }},
  };
  for (const SChange& change : changes) {
    SCOPED_TRACE(change.what);
    // A new object for each change, so that a single value differs from b and no earlier change
    // can hide one that is not compared.
    CTestLinearSearchData changed;
    change.apply(changed);
    EXPECT_FALSE(changed.IsEqual(&b));
    // Asked from both sides, because the comparison must not depend on which object is asked.
    EXPECT_FALSE(b.IsEqual(&changed));
  }

  CTestLinearSearchData copied;
  copied.GetTotalTime().SetValue("16", 7);
  copied.MotionProfileFlag() = false;
  b.CopyValues(copied);
  EXPECT_TRUE(b.IsEqualTechnicalValues(copied));
  // The flag was copied as false just before, so true afterwards is the work of SetDefaults.
  b.SetDefaults();
  EXPECT_TRUE(b.MotionProfileFlag());
}

TEST_F(CTechnicalSearchDataTest, TheContainerGoesIntoTheProjectAndBack) {
  CTestLinearSearchData data;
  ASSERT_TRUE(data.GetValues().SetValue("NMAX", CVariant(3000), nullptr));
  const CLunexString path = CLunexString(kTestRoot) + ".SEARCH_DATA";
  ASSERT_TRUE(data.SaveContainer(path));
  CTestLinearSearchData loaded;
  ASSERT_TRUE(loaded.LoadContainer(path));
  EXPECT_EQ(loaded.GetValues().GetValueCopy("NMAX", nullptr).ToInt(), 3000);
  // Nothing was saved under this path: the load answers false and must leave the 3000 read before
  // untouched.
  EXPECT_FALSE(loaded.LoadContainer(CLunexString(kTestRoot) + ".NONE"));
  EXPECT_EQ(loaded.GetValues().GetValueCopy("NMAX", nullptr).ToInt(), 3000);
}

TEST_F(CTechnicalSearchDataTest, MotionProfileTrace) {
  CTestLinearSearchData data;
  CSearchReport report;

  CPhaseListTestController empty;
  // An empty profile answers false like a refused controller, but it also writes a line saying so.
  EXPECT_FALSE(data.TraceMotionProfile(&empty, report));
  ASSERT_EQ(report.GetLines().GetSize(), 1);
  EXPECT_EQ(report.GetLines().GetAt(0), " no detailed Motionprofile present.");

  // A controller without a phase list is not traced, whatever profile it holds.
  report.Clear();
  CNoPhaseListTestController other;
  // The profile gets a phase so that the refusal can only come from the kind of controller, not
  // from an empty profile.
  other.GetMotionProfile().InsertPhase(MakeLinearTestPhase("ACCELERATE", true, 1, 0.5, 1), -1);
  EXPECT_FALSE(data.TraceMotionProfile(&other, report));
  EXPECT_FALSE(data.TraceMotionProfile(nullptr, report));
  EXPECT_EQ(report.GetLines().GetSize(), 0);

  CPhaseListTestController detailed;
  detailed.GetMotionProfile().InsertPhase(MakeLinearTestPhase("ACCELERATE", true, 1, 0.5, 1), -1);
  detailed.GetMotionProfile().InsertPhase(MakeLinearTestPhase("CONSTANT", true, 2, 2, 1), -1);
  detailed.GetMotionProfile().InsertPhase(MakeLinearTestPhase("BRAKE", true, 1, 0.5, 0), -1);
  EXPECT_TRUE(data.TraceMotionProfile(&detailed, report));
  // The trace also fills the data's phase table, with one row for each of the three phases.
  EXPECT_EQ(data.GetPhaseTable().size(), 3u);
  const CLunexStringList& lines = report.GetLines();
  // Stops the test here if lines are missing, since the fixed positions below would not exist.
  ASSERT_GT(lines.GetSize(), 2);
  EXPECT_EQ(lines.GetAt(0), " Motionprofile is detailed.");
  EXPECT_EQ(lines.GetAt(1), " Motion Phases:");
  // Find answers a position, or -1 when the line is missing. The two headings come first, so a
  // phase line lies above 0.
  EXPECT_GT(lines.Find("  Phase Nr: 3"), 0);
  EXPECT_EQ(lines.Find("  Phase Nr: 4"), -1);
}
