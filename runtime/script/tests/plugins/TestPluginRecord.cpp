// TestPluginRecord.cpp - the one record of the test plug-ins.
#include "TestPluginRecord.h"

STestPluginRecord& TestPluginRecord() {
  static STestPluginRecord record;
  return record;
}
