// ftp_interface.h - what an FTP client plug-in offers ("ftp_interface").
//
// The script class "ftp_plugin" forwards each method to the operation of the same name; servers,
// accounts and paths are the plug-in's affair. The host keeps none of the texts it passes on.
#pragma once

#include "script/plugins/plugin_interface.h"

class ftp_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "ftp_interface";

  virtual void cleanUp() = 0;
  virtual const char16_t* getValue(const char16_t* name) = 0;
  virtual const char16_t* setValue(const char16_t* name, const char16_t* value) = 0;
  virtual bool open(const char16_t* host, const char16_t* user, const char16_t* password) = 0;
  virtual bool openEx(const char16_t* host, int32_t port, const char16_t* user, const char16_t* password,
                      const char16_t* account) = 0;
  virtual bool close() = 0;
  virtual bool setFirewall(const char16_t* host, int32_t port, const char16_t* user, const char16_t* password,
                           const char16_t* type) = 0;
  virtual void disableFirewall() = 0;
  virtual bool isConnected() = 0;
  virtual bool isTransferringData() = 0;
  virtual void setResumeMode(bool resume) = 0;
  virtual void setPassiveMode(bool passive) = 0;
  virtual void setBinaryMode(bool binary) = 0;
  virtual const char16_t* getDirList() = 0;
  virtual const char16_t* getNameList() = 0;
  virtual bool downloadFile(const char16_t* remote, const char16_t* local) = 0;
  virtual bool uploadFile(const char16_t* local, const char16_t* remote) = 0;
  virtual bool renameFile(const char16_t* from, const char16_t* to) = 0;
  virtual bool deleteFile(const char16_t* file) = 0;
  virtual bool deleteDir(const char16_t* folder) = 0;
  virtual bool makeDir(const char16_t* folder) = 0;
  virtual bool changeToParent() = 0;
  virtual bool changeDir(const char16_t* folder) = 0;
  virtual const char16_t* getDir() = 0;
  virtual bool siteParam(const char16_t* parameter) = 0;
  virtual bool getStatus(const char16_t* path) = 0;
  virtual bool getSystem() = 0;
  virtual bool reinitialize() = 0;
  virtual bool restart(int32_t offset) = 0;
  virtual bool abort() = 0;
  virtual int32_t getFileSize(const char16_t* file) = 0;
  virtual int64_t getFileMTime(const char16_t* file) = 0;
  // Never called by the host.
  virtual void reserved36() = 0;
  virtual bool setTransferMode(const char16_t* mode) = 0;
  virtual const char16_t* getResponse() = 0;
  virtual const char16_t* getLastError() = 0;
};
