// compress_interface.h - what an archive-packing plug-in offers ("compress_interface").
//
// The script class "compress_plugin" forwards each method to the operation of the same name;
// what the texts mean (archive and file names, types) is the plug-in's affair. setType gets a
// writable zero-terminated copy of the script's text, valid during the call, whose changes the
// script does not see; the plug-in writes at most as many units as the copy holds.
#pragma once

#include "script/plugins/plugin_interface.h"

class compress_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "compress_interface";

  virtual void cleanUp() = 0;
  virtual const char16_t* getValue(const char16_t* name) = 0;
  virtual const char16_t* setValue(const char16_t* name, const char16_t* value) = 0;
  virtual bool create(const char16_t* archive, const char16_t* options) = 0;
  virtual bool close() = 0;
  virtual bool setTarget(const char16_t* folder) = 0;
  virtual bool addFile(const char16_t* file) = 0;
  virtual bool addFileAs(const char16_t* file, const char16_t* name) = 0;
  virtual bool addFolder(const char16_t* folder, bool recursive) = 0;
  virtual bool setType(char16_t* type) = 0;
  virtual bool setLevel(int32_t level) = 0;
  virtual const char16_t* getLastError() = 0;
};
