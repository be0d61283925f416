// IPreferredTypeSets.h - the preferred motor and controller type codes of the current drive
// handler, which the filters' type lists keep to when the project setting
// "PROJECT.SETTINGS.USE_PREFERRED_TYPES" is "true".
//
// The application shell installs the drive handler's answer; until one is installed both sets
// are empty. Either set may hold the wildcard "_ALL_".
#pragma once

class CLunexStringList;

class IPreferredTypeSets {
public:
  virtual ~IPreferredTypeSets() = default;
  // The ordered sets into the list, which is emptied first.
  virtual void GetPreferredMotors(CLunexStringList& motors) = 0;
  virtual void GetPreferredControllers(CLunexStringList& controllers) = 0;
};

// The installed answer, null before start-up; not owned.
IPreferredTypeSets* GetPreferredTypeSets();
void SetPreferredTypeSets(IPreferredTypeSets* sets);
