// CConfiguratorSwitchesTest.cpp - the condition-effect word of CATALOG.CONFIG.CONDITIONEFFECTFLAG.
#include "configurator/model/CConfiguratorSwitches.h"

#include <gtest/gtest.h>

namespace {

// Checks how the setting text becomes a word of effect flags, one text and its expected flags per
// table row.
TEST(CConfiguratorSwitchesTest, ConditionEffectWordOfTheSettingText) {
  constexpr uint32_t kHide = CConfiguratorSwitches::kEffectHide;
  constexpr uint32_t kDisable = CConfiguratorSwitches::kEffectDisable;
  struct Case {
    const char* text;
    uint32_t flags;
  };
  // Names match in either case and are joined by "|". Unknown parts add nothing, so "disable|x"
  // gives kDisable alone, and a text without any known name falls back to kHide.
  const Case cases[] = {
      {"HIDE", kHide},         {"hidden", kHide}, {"Disable", kDisable}, {"HIDE|DISABLE", kHide | kDisable},
      {"disable|x", kDisable}, {"SHOW", kHide},   {"", kHide},           {"|", kHide},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    EXPECT_EQ(CConfiguratorSwitches::ParseConditionEffectFlags(testCase.text), testCase.flags);
  }
}

}  // namespace
