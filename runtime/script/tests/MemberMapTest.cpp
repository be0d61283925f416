// MemberMapTest.cpp - the member list and index of a table, checked against std::map as the
// model, across the size where the index is built and dropped.
#include "script/engine/symbols/MemberMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using QNB::OBVal;

namespace {

// What the map must show for the model: order, sizes, searches and neighbours; and every value
// where it was put (addresses recorded at insertion).
void MemberMapExpectModel(const CMemberMap& members, const std::map<int32_t, int>& model,
                          const std::map<int32_t, const OBVal*>& addresses) {
  ASSERT_EQ(members.size(), model.size());
  auto expected = model.begin();
  for (const auto& [stored, value] : members) {
    ASSERT_NE(expected, model.end());
    EXPECT_EQ(stored, expected->first);
    EXPECT_EQ(value->ToInt(), expected->second);
    EXPECT_EQ(value.get(), addresses.at(stored)) << "member " << stored << " moved";
    ++expected;
  }
  EXPECT_EQ(expected, model.end());
  if (model.empty()) {
    EXPECT_EQ(members.Last(), nullptr);
  } else {
    ASSERT_NE(members.Last(), nullptr);
    EXPECT_EQ(members.Last()->first, model.rbegin()->first);
  }
  // Every key near a member, member or not.
  for (const auto& [key, number] : model) {
    for (int32_t probe = key - 1; probe <= key + 1; ++probe) {
      SCOPED_TRACE(probe);
      const CMemberNode* found = members.Find(probe);
      EXPECT_EQ(found != nullptr, model.count(probe) == 1);
      const auto lower = model.lower_bound(probe);
      const auto upper = model.upper_bound(probe);
      const auto lowerFound = members.lower_bound(probe);
      const auto upperFound = members.upper_bound(probe);
      EXPECT_EQ(lowerFound == members.end(), lower == model.end());
      if (lower != model.end() && lowerFound != members.end()) {
        EXPECT_EQ(lowerFound->first, lower->first);
      }
      EXPECT_EQ(upperFound == members.end(), upper == model.end());
      if (upper != model.end() && upperFound != members.end()) {
        EXPECT_EQ(upperFound->first, upper->first);
      }
      const CMemberNode* below = members.LastBelow(probe);
      EXPECT_EQ(below != nullptr, lower != model.begin());
      if (below != nullptr && lower != model.begin()) {
        EXPECT_EQ(below->first, std::prev(lower)->first);
      }
    }
  }
}

}  // namespace

// Key orders that reach each branch: appends, inserts at the front (a descending fill), names
// before indices, and inserts in the middle; each filled past the index limit and emptied again
// in another order.
TEST(MemberMap, FollowsTheModelThroughGrowthAndShrinking) {
  struct SCase {
    const char* name;
    std::vector<int32_t> insert;
    std::vector<int32_t> erase;
    size_t checkEvery;
  };
  std::vector<SCase> cases = {
      {"ascending, erased from the front", {}, {}, 1},
      {"descending, erased from the back", {}, {}, 1},
      {"names and indices mixed, erased in the middle first", {}, {}, 1},
      {"large: ascending, descending and scattered", {}, {}, 97},
  };
  for (int32_t i = 0; i < 30; ++i) cases[0].insert.push_back(1000 + i);
  cases[0].erase = cases[0].insert;
  for (int32_t i = 30; i > 0; --i) cases[1].insert.push_back(i);
  cases[1].erase = cases[1].insert;
  for (int32_t i = 0; i < 15; ++i) {
    cases[2].insert.push_back(-100 - 7 * i);
    cases[2].insert.push_back(i * 3 + 1);
  }
  for (size_t i = 0; i < cases[2].insert.size(); ++i) {
    cases[2].erase.push_back(cases[2].insert[(i * 7 + 11) % cases[2].insert.size()]);
  }
  // Enough keys for several index buckets, reached by appending, by prepending and in the
  // middle, then removed scattered.
  for (int32_t i = 0; i < 700; ++i) cases[3].insert.push_back(5000 + i);
  for (int32_t i = 0; i < 700; ++i) cases[3].insert.push_back(4999 - i);
  for (int32_t i = 0; i < 1400; ++i) cases[3].insert.push_back(-10 - 2 * ((i * 7919) % 1400));
  for (size_t i = 0; i < cases[3].insert.size(); ++i) {
    cases[3].erase.push_back(cases[3].insert[(i * 1009) % cases[3].insert.size()]);
  }
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    CMemberMap members;
    std::map<int32_t, int> model;
    std::map<int32_t, const OBVal*> addresses;
    for (const int32_t key : row.insert) {
      bool inserted = false;
      CMemberNode* node = members.Emplace(key, inserted);
      ASSERT_TRUE(inserted);
      node->second->SetInt(key * 2);
      model[key] = key * 2;
      addresses[key] = node->second.get();
      bool again = true;
      EXPECT_EQ(members.Emplace(key, again), node);
      EXPECT_FALSE(again);
      if (model.size() % row.checkEvery == 0) MemberMapExpectModel(members, model, addresses);
    }
    for (const int32_t key : row.erase) {
      CMemberNode* node = members.Extract(key);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->first, key);
      CMemberMap::ReleaseNode(node);
      model.erase(key);
      EXPECT_EQ(members.Extract(key), nullptr);
      if (model.size() % row.checkEvery == 0 || model.size() < 20)
        MemberMapExpectModel(members, model, addresses);
    }
    EXPECT_TRUE(members.empty());
  }
}

TEST(MemberMap, RandomOperationsAgreeWithTheModel) {
  std::mt19937 random(30);
  CMemberMap members;
  std::map<int32_t, int> model;
  std::map<int32_t, const OBVal*> addresses;
  for (int step = 0; step < 600; ++step) {
    const int32_t key = static_cast<int32_t>(random() % 40) - 20;
    if (random() % 3 != 0) {
      bool inserted = false;
      CMemberNode* node = members.Emplace(key, inserted);
      EXPECT_EQ(inserted, model.count(key) == 0);
      node->second->SetInt(step);
      model[key] = step;
      addresses[key] = node->second.get();
    } else {
      CMemberMap::ReleaseNode(members.Extract(key));
      model.erase(key);
    }
    MemberMapExpectModel(members, model, addresses);
  }
}

// Whole chains leave at once (clearing a table) and nodes come back in new places (renumbering
// an array), still in key order.
TEST(MemberMap, TakeAllAndInsertNodeRebuildTheOrder) {
  for (const int count : {3, 20}) {
    SCOPED_TRACE(count);
    CMemberMap members;
    for (int32_t i = 0; i < count; ++i) {
      bool inserted = false;
      members.Emplace(i, inserted)->second->SetInt(i);
    }
    CMemberNode* chain = members.TakeAll();
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(members.begin(), members.end());
    // Reversed keys: node k goes to count - 1 - k, inserted in chain order (each in front).
    std::vector<CMemberNode*> nodes;
    for (CMemberNode* node = chain; node != nullptr; node = node->next) nodes.push_back(node);
    ASSERT_EQ(nodes.size(), static_cast<size_t>(count));
    for (CMemberNode* node : nodes) {
      node->first = count - 1 - node->first;
      node->next = nullptr;
      members.InsertNode(node);
    }
    int32_t expected = 0;
    for (const auto& [stored, value] : members) {
      EXPECT_EQ(stored, expected);
      EXPECT_EQ(value->ToInt(), count - 1 - expected);
      ++expected;
    }
    EXPECT_EQ(expected, count);
    CMemberMap other;
    other.swap(members);
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(other.size(), static_cast<size_t>(count));
  }
}

// Removing a set of keys at once, from a list (first, middle and last nodes, a missing key) and
// from an indexed map, leaves the model's members where they were and hands over exactly the
// removed ones.
TEST(MemberMap, ExtractKeysTakesTheListedMembersOnly) {
  for (const int count : {6, 20}) {
    SCOPED_TRACE(count);
    CMemberMap members;
    std::map<int32_t, int> model;
    std::map<int32_t, const OBVal*> addresses;
    for (int32_t i = 0; i < count; ++i) {
      bool inserted = false;
      CMemberNode* node = members.Emplace(-100 + 3 * i, inserted);
      node->second->SetInt(i);
      model[node->first] = i;
      addresses[node->first] = node->second.get();
    }
    const int32_t keys[] = {-100, -100 + 3 * 2, -100 + 3 * (count - 1), -99};
    std::vector<int32_t> taken;
    for (CMemberNode* node = members.ExtractKeys(keys, 4); node != nullptr;) {
      CMemberNode* next = node->next;
      taken.push_back(node->first);
      CMemberMap::ReleaseNode(node);
      node = next;
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int32_t>{-100, -94, -100 + 3 * (count - 1)}));
    for (const int32_t key : taken) model.erase(key);
    MemberMapExpectModel(members, model, addresses);
    EXPECT_EQ(members.ExtractKeys(keys, 4), nullptr);
  }
}

// A script that runs on a thread of its own fills tables that the thread waiting for it releases:
// the nodes that thread frees, and the uncarved rest of each run's slab, must serve the runs
// after it, so that a long series of runs holds a bounded amount of memory.
TEST(MemberMap, RunsOnThreadsOfTheirOwnReuseTheNodesOfEarlierRuns) {
  const auto run = [] {
    auto members = std::make_unique<CMemberMap>();
    std::thread filler([&members] {
      bool inserted = false;
      for (int32_t key = 0; key < 3; ++key) (void)members->Emplace(key, inserted);
    });
    filler.join();
    // Released here, on the waiting thread.
    members.reset();
  };
  for (int i = 0; i < 50; ++i) run();
  const size_t before = CMemberMap::CarvedBytes();
  for (int i = 0; i < 400; ++i) run();
  const size_t after = CMemberMap::CarvedBytes();
  // A new slab (48 KiB) for each run would be 19 MiB.
  EXPECT_LT(after - before, size_t{2} << 20);
}
