// decompress_interface.h - what an archive-unpacking plug-in offers ("decompress_interface").
//
// The script class "decompress_plugin" forwards each method to the operation of the same name;
// the current item is the one getItem chose. setType gets a writable zero-terminated copy of the
// script's text, valid during the call, whose changes the script does not see; the plug-in
// writes at most as many units as the copy holds.
#pragma once

#include "script/plugins/plugin_interface.h"

class decompress_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "decompress_interface";

  virtual void cleanUp() = 0;
  virtual const char16_t* getValue(const char16_t* name) = 0;
  virtual const char16_t* setValue(const char16_t* name, const char16_t* value) = 0;
  virtual bool open(const char16_t* archive, const char16_t* options) = 0;
  virtual bool close() = 0;
  virtual bool setTarget(const char16_t* folder) = 0;
  virtual bool getItem(int32_t index) = 0;
  virtual const char16_t* getItemName() = 0;
  virtual const char16_t* getItemPath() = 0;
  virtual int32_t getItemSize(bool packed) = 0;
  virtual bool extractItem() = 0;
  virtual bool extractItemTo(const char16_t* folder) = 0;
  virtual bool extractAllFiles() = 0;
  virtual bool setType(char16_t* type) = 0;
  virtual const char16_t* getLastError() = 0;
};
