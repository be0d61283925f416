// qnsaprfc_interface.h - what an SAP RFC plug-in offers ("qnsaprfc_interface").
//
// The script class "saprfc_plugin" forwards each method to the operation of the same name; the
// connection text, function modules and parameter files are the plug-in's affair. Unlike the
// other interfaces it has no getValue and setValue, and cleanUp is not its first operation.
#pragma once

#include "script/plugins/plugin_interface.h"

class qnsaprfc_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "qnsaprfc_interface";

  virtual bool open(const char16_t* connection) = 0;
  virtual bool close() = 0;
  virtual bool isOpen() = 0;
  virtual void cleanUp() = 0;
  virtual bool initFunctionCall(const char16_t* function) = 0;
  virtual int32_t execFunctionCall() = 0;
  virtual bool addExportParam(const char16_t* name, const char16_t* value) = 0;
  virtual bool addImportParam(const char16_t* name, const char16_t* value, uint32_t length) = 0;
  virtual const char16_t* getExportParam(const char16_t* name) = 0;
  virtual const char16_t* getImportParam(const char16_t* name) = 0;
  virtual bool addExportTableFile(const char16_t* name, int32_t rowLength, const char16_t* file) = 0;
  virtual bool addImportTableFile(const char16_t* name, int32_t rowLength, const char16_t* file) = 0;
  virtual void setWriteFilemode(const char16_t* mode) = 0;
  virtual void setReadFilemode(const char16_t* mode) = 0;
  virtual const char16_t* getSAPInfo() = 0;
  virtual const char16_t* getLastErrorTxt() = 0;
};
