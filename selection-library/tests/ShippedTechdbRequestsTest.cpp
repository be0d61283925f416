// ShippedTechdbRequestsTest.cpp - the combination search over the database the program ships:
// each servo list kind finds drives of the servo range, on every supply and on the multi-axis
// unit, and each motor's controllers come in the order of their current classes.
//
// The requests are those the motor search makes from its filter: the motor family "SMP", the
// controller family of the drive family ("DQS" for the single-axis controllers, the double-axis
// unit's short type "WJR0200502" for its axes) and the supply's short type, at 400 V and 4 kHz. The
// controllers a motor is listed with are those whose currents suit it; the smaller come first,
// so that the first row of a motor names the smallest controller that drives it.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct SShippedRequest {
  const char* name;
  Listenarten kind;
  const char16_t* controller;
  const char16_t* supply;
  // What the controller column of every row starts with.
  const char* controllerPrefix;
};

// The list of the synchronous servo motors (kind 5, the one the program's rotary filter asks for)
// on each supply and on the double-axis unit. (The servo list of kind 2 is that of the
// asynchronous servo motors, another family's.)
const SShippedRequest kShippedRequests[] = {
    {"synchronous servo list on DQV120", alServosyn, u"DQS", u"DQV120", "DQS"},
    {"synchronous servo list on DQV050", alServosyn, u"DQS", u"DQV050", "DQS"},
    {"synchronous servo list on DQV300", alServosyn, u"DQS", u"DQV300", "DQS"},
    {"synchronous servo list on the double-axis unit", alServosyn, u"WJR0200502", u"WJR0200502",
     "WJR0200502000000000 (AX0"},
};

class ShippedTechdbRequestsTest : public ::testing::TestWithParam<SShippedRequest> {
protected:
  ~ShippedTechdbRequestsTest() override { static_cast<void>(SafeArrayDestroy(m_table)); }

  std::string Text(int32_t row, int32_t column) const {
    return ToText(TableCell(m_table, row, column).Get());
  }

  int32_t Column(const char* symbol) const {
    for (int32_t j = 0; j < TableBound(m_table, 2); ++j) {
      if (Text(0, j) == symbol) return j;
    }
    ADD_FAILURE() << "no column " << symbol;
    return 0;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database{nullptr, CORVANE_SHIPPED_TECHDB_PATH};
  SAFEARRAY* m_table = nullptr;
};

TEST_P(ShippedTechdbRequestsTest, FindsDrivesOfTheRangeSmallestControllerFirst) {
  const SShippedRequest& request = GetParam();
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  CBstr motor(u"SMP"), controller(request.controller), supply(request.supply);
  VARIANT_BOOL found = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->FindeKombinationen(&m_table, motor.Get(), controller.Get(), supply.Get(),
                                                request.kind, &found));
  ASSERT_NE(VARIANT_FALSE, found) << ErrorStringOf(*selection.Get());
  const int32_t rows = TableBound(m_table, 1);
  const int32_t motorColumn = Column("Motor"), controllerColumn = Column("Regelgeraet");
  std::set<std::string> motors, sizes;
  // Each motor's controllers in the order listed, within the rows of one list run: a run starts
  // again where a motor comes back after others.
  std::vector<std::pair<std::string, std::vector<std::string>>> runs;
  for (int32_t row = 1; row <= rows; ++row) {
    const std::string motorCode = Text(row, motorColumn), controllerCode = Text(row, controllerColumn);
    EXPECT_EQ(0u, motorCode.rfind("SMP", 0)) << row << ": " << motorCode;
    EXPECT_EQ(0u, controllerCode.rfind(request.controllerPrefix, 0)) << row << ": " << controllerCode;
    motors.insert(motorCode);
    sizes.insert(motorCode.substr(0, 6));
    if (runs.empty() || runs.back().first != motorCode) runs.push_back({motorCode, {}});
    if (runs.back().second.empty() || runs.back().second.back() != controllerCode)
      runs.back().second.push_back(controllerCode);
  }
  for (const auto& [motorCode, controllers] : runs) {
    for (size_t index = 1; index < controllers.size(); ++index)
      EXPECT_LT(controllers[index - 1], controllers[index]) << motorCode;
  }
  EXPECT_GE(sizes.size(), 3u);
  std::cout << "[ shipped ] " << request.name << ": " << rows << " rows, " << motors.size() << " motors of "
            << sizes.size() << " frame sizes\n";
}

INSTANTIATE_TEST_SUITE_P(EachListKindAndSupply, ShippedTechdbRequestsTest,
                         ::testing::ValuesIn(kShippedRequests),
                         [](const ::testing::TestParamInfo<SShippedRequest>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
