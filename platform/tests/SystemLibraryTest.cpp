// SystemLibraryTest.cpp - opening system libraries by name and binding their functions.
#include "platform/system/SystemLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the loading of system libraries with the C maths library, whose results are easy to
// check. OpenAndBindSystemLibrary opens the library and passes a bind function to the caller's
// callback, which calls it for each wanted function with the name and the pointer to fill. When
// something is missing, the reason text says what.
constexpr const char* kMathLibrary = "libm.so.6";

TEST(SystemLibraryTest, BoundFunctionIsTheLibrarysOwn) {
  std::string reason;
  void* library = OpenSystemLibrary(kMathLibrary, reason);
  ASSERT_NE(library, nullptr) << reason;
  EXPECT_EQ(OpenSystemLibrary(kMathLibrary, reason), library);

  double (*hypotenuse)(double, double) = nullptr;
  const auto bindAll = [&hypotenuse](const auto& bind) { bind("hypot", hypotenuse); };
  ASSERT_TRUE(OpenAndBindSystemLibrary(kMathLibrary, bindAll, reason)) << reason;
  ASSERT_NE(hypotenuse, nullptr);
  EXPECT_EQ(hypotenuse(3.0, 4.0), 5.0);
}

TEST(SystemLibraryTest, FirstMissingFunctionIsNamed) {
  double (*found)(double) = nullptr;
  double (*absent)(double) = nullptr;
  double (*alsoAbsent)(double) = nullptr;
  const auto bindAll = [&](const auto& bind) {
    bind("no_such_function_one", absent);
    // Stands between two missing names to show that binding goes on after a failure: sqrt is still
    // filled in, while the reason keeps the first missing name.
    bind("sqrt", found);
    bind("no_such_function_two", alsoAbsent);
  };
  std::string reason;
  EXPECT_FALSE(OpenAndBindSystemLibrary(kMathLibrary, bindAll, reason));
  EXPECT_EQ(reason, "it has no function no_such_function_one");
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(alsoAbsent, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found(81.0), 9.0);
  EXPECT_EQ(FindSystemLibrarySymbol(nullptr, "sqrt"), nullptr);
}

TEST(SystemLibraryTest, MissingLibraryGivesTheLoadersReason) {
  bool asked = false;
  // Only notes that it was called, which must not happen when the library cannot be opened.
  const auto bindAll = [&asked](const auto&) { asked = true; };
  std::string reason;
  EXPECT_FALSE(OpenAndBindSystemLibrary("libno-such-library-here.so.9", bindAll, reason));
  EXPECT_FALSE(asked);
  EXPECT_NE(reason.find("libno-such-library-here.so.9"), std::string::npos) << reason;
}

}  // namespace
