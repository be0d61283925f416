// TablePoolTest.cpp - the store of plain-table blocks: blocks come back for new tables, whichever
// thread released them, and the derived kinds keep heap blocks of their own size.
#include "script/engine/symbols/TablePool.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

// A script that runs on a thread of its own fills tables that the thread waiting for it
// releases: the blocks that thread frees, and the uncarved rest of each run's slab, must serve the
// runs after it, so that a long series of runs holds a bounded amount of memory.
TEST(TablePool, RunsOnThreadsOfTheirOwnReuseTheBlocksOfEarlierRuns) {
  const auto run = [] {
    std::vector<std::unique_ptr<Symt>> tables;
    std::thread filler([&tables] {
      for (int i = 0; i < 40; ++i) {
        tables.push_back(std::make_unique<Symt>(false, 0));
        (void)tables.back()->Insert(i, nullptr, 0);
      }
    });
    filler.join();
    // Released here, on the waiting thread.
    tables.clear();
  };
  for (int i = 0; i < 50; ++i) run();
  const size_t before = QNB::TableSlabBytes();
  for (int i = 0; i < 400; ++i) run();
  // A new slab (44 KiB) for each run would be 17 MiB.
  EXPECT_LT(QNB::TableSlabBytes() - before, size_t{2} << 20);
}

// Tables hold their state apart however they were allocated: a plain table, an arguments table
// (a derived kind, on the heap) and a plain table made in the block another one left.
TEST(TablePool, TablesOfEveryKindKeepTheirOwnMembers) {
  auto first = std::make_unique<Symt>(true, 0);
  auto arguments = std::make_unique<QNB::ArgSymt>(true, 0);
  QNB::OBVal one(1);
  QNB::OBVal two(2);
  ASSERT_NE(first->Insert(5, &one, 0), nullptr);
  ASSERT_NE(arguments->Insert(0, &two, 0), nullptr);
  const void* firstBlock = first.get();
  first.reset();
  auto second = std::make_unique<Symt>(true, 0);
  // The block just released serves the next plain table made on the same thread.
  EXPECT_EQ(static_cast<const void*>(second.get()), firstBlock);
  EXPECT_TRUE(second->IsEmpty());
  EXPECT_EQ(second->FindMember(5), nullptr);
  ASSERT_NE(arguments->FindMember(0), nullptr);
  EXPECT_EQ(arguments->FindMember(0)->ToInt(), 2);
  EXPECT_NE(second->GetObjectId(), 0);
}

}  // namespace
