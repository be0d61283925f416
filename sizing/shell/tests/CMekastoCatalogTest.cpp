#include "shell/app/ControllerFactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/CBaseController.h"

namespace {

struct RegistryKind {
  const char* label;
  ControllerRegistry& (*registry)();
  std::span<const char* const> (*names)();
  std::size_t count;
};

const RegistryKind kRegistryKinds[] = {
    {"motor selection", &GetMotorSelectionControllerRegistry, &GetMotorSelectionControllerNames, 24},
    {"mechanics", &GetMechanicsControllerRegistry, &GetMechanicsControllerNames, 10},
    {"motion profile", &GetMotionProfileControllerRegistry, &GetMotionProfileControllerNames, 7},
};

}  // namespace

TEST(ControllerFactoriesTest, EveryNameCreatesAControllerOfExactlyItsClass) {
  ASSERT_TRUE(RegisterControllerFactories());
  std::set<std::string> linearAxisKinds = {"CBeltAndPulleyController", "CLinearDriveController",
                                           "CRackAndPinionController", "CRollFeedController",
                                           "CRotatingNutController",   "CRotatingSpindleController"};
  for (const RegistryKind& kind : kRegistryKinds) {
    SCOPED_TRACE(kind.label);
    EXPECT_EQ(std::set<std::string>(kind.names().begin(), kind.names().end()).size(), kind.count);
    const ControllerRegistry& registry = kind.registry();
    for (const char* name : kind.names()) {
      SCOPED_TRACE(name);
      const auto found = registry.find(name);
      ASSERT_NE(found, registry.end());
      ASSERT_NE(found->second->create, nullptr);
      std::unique_ptr<CObject> created = found->second->create();
      auto* controller = dynamic_cast<CBaseController*>(created.get());
      ASSERT_NE(controller, nullptr);
      EXPECT_EQ(controller->GetRuntimeClass(), found->second);
      EXPECT_EQ(controller->GetClassName(), name);
      // The implemented kinds are the mechanics library's own classes, not stand-ins.
      EXPECT_EQ(dynamic_cast<CMechanicsController*>(controller) != nullptr, linearAxisKinds.count(name) == 1);
      std::unique_ptr<CBaseController> clone(controller->Clone());
      EXPECT_EQ(clone->GetClassName(), name);
    }
  }
}

TEST(ControllerFactoriesTest, NamesAreExactAndKeptApartByKind) {
  ASSERT_TRUE(RegisterControllerFactories());
  const struct {
    ControllerRegistry& (*registry)();
    const char* name;
  } missing[] = {
      {&GetMotorSelectionControllerRegistry, "clinearloadrotatingnutcontroller"},
      {&GetMotorSelectionControllerRegistry, "CRotatingNutController"},
      {&GetMechanicsControllerRegistry, "CLinearLoadRotatingNutController"},
      {&GetMechanicsControllerRegistry, "CStandardLinearController"},
      {&GetMotionProfileControllerRegistry, "CDirectSelectionController"},
  };
  for (const auto& row : missing) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.registry().count(row.name), 0u);
  }
}
