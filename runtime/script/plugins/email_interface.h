// email_interface.h - what an e-mail plug-in offers ("email_interface").
//
// The host forwards each method of the script class "email_plugin" to the operation of the same
// name and passes every result through unchecked: what the texts mean (servers, accounts,
// addresses) is the plug-in's affair. A text returned by pointer may be null (read as "").
#pragma once

#include "script/plugins/plugin_interface.h"

class email_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "email_interface";

  virtual void cleanUp() = 0;
  virtual const char16_t* getValue(const char16_t* name) = 0;
  virtual const char16_t* setValue(const char16_t* name, const char16_t* value) = 0;
  virtual bool openMapi(const char16_t* first, const char16_t* second, const char16_t* third) = 0;
  virtual bool openSmtp(const char16_t* first, const char16_t* second, const char16_t* third,
                        const char16_t* fourth) = 0;
  virtual bool openHttp(const char16_t* first, const char16_t* second, const char16_t* third,
                        const char16_t* fourth) = 0;
  virtual void close() = 0;
  virtual bool isOpen() = 0;
  virtual bool newMail() = 0;
  virtual bool sendMail() = 0;
  virtual bool setFrom(const char16_t* address) = 0;
  virtual bool setReplyTo(const char16_t* address) = 0;
  virtual bool addTo(const char16_t* address) = 0;
  virtual bool addCC(const char16_t* address) = 0;
  virtual bool addBCC(const char16_t* address) = 0;
  virtual bool setSubject(const char16_t* subject) = 0;
  virtual bool setText(const char16_t* text) = 0;
  virtual bool setHtml(const char16_t* html) = 0;
  virtual bool addAttachment(const char16_t* fileName) = 0;
  virtual const char16_t* getLastError() = 0;
};
