// ABaseSearchData.cpp - the container in the project and the motor-independent comparison.
#include "selection-client/search/ABaseSearchData.h"

#include "mechanics/framework/PageUtilities.h"

bool ABaseSearchData::LoadContainer(const CLunexString& path) { return CopyStoreContainer(path, &m_values); }

bool ABaseSearchData::SaveContainer(const CLunexString& path) const {
  return SetStoreObject(path, &m_values);
}

// The named values in the container are not compared, so two objects can match here and still
// differ in them.
bool ABaseTechnicalSearchData::IsEqualTechnicalValues(const ABaseTechnicalSearchData& other) const {
  return m_motionProfile == other.m_motionProfile && m_totalTime == other.m_totalTime;
}

// The container stays as it was, unlike with the copy constructor, which takes it along.
void ABaseTechnicalSearchData::CopyValues(const ABaseTechnicalSearchData& other) {
  m_motionProfile = other.m_motionProfile;
  m_totalTime = other.m_totalTime;
}
