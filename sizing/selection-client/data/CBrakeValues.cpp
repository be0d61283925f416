// CBrakeValues.cpp - the brake record's store layout.
#include "selection-client/data/CBrakeValues.h"

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

constexpr double kBrakeValuesVersion = 2.0;

}  // namespace

bool CBrakeValues::Save(const CLunexString& path) const {
  // The store refuses a write only for a path through a leaf; the record is then not saved there.
  (void)CQNSStore::SetDouble(JoinStoreKey(path, "__VERSION__"), kBrakeValuesVersion);
  (void)CQNSStore::SetString(JoinStoreKey(path, "SELECTED"), StoreFlagText(selected));
  (void)CQNSStore::SetDouble(JoinStoreKey(path, "TORQUE"), torque);
  (void)CQNSStore::SetDouble(JoinStoreKey(path, "INERTIA"), inertia);
  (void)CQNSStore::SetInt(JoinStoreKey(path, "DIGIT_FOR_MOTOR_ID"), static_cast<unsigned char>(digit));
  return true;
}

bool CBrakeValues::Load(const CLunexString& path) {
  selected = ReadStoreFlag(JoinStoreKey(path, "SELECTED"));
  // Fields the record lacks keep their defaults.
  (void)CQNSStore::GetDouble(JoinStoreKey(path, "TORQUE"), torque);
  (void)CQNSStore::GetDouble(JoinStoreKey(path, "INERTIA"), inertia);
  // Without a stored digit the code is 0.
  digit = static_cast<char>(CQNSStore::GetIntOr(JoinStoreKey(path, "DIGIT_FOR_MOTOR_ID"), 0));
  return true;
}
