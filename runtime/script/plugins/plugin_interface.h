// plugin_interface.h - the operations every plug-in object has after those of PDL::DynamicClass.
//
// The host calls a plug-in object only through its table of virtual operations, so the order of
// declaration here and in every interface derived from it is the binary contract (DynamicClass.h
// says why it binds only libraries built with these headers). Texts cross as zero-terminated
// UTF-16 (char16_t) unless an operation takes char; a text a plug-in returns by pointer stays the
// plug-in's and must stay valid until the call has returned. The host hands every result of an
// operation to the script that called it: the forwarded methods through CPluginMethod
// (PluginBind.h), dynamic_interface::invoke through Bind_DynPlugin::Invoke. No caller is left
// to drop one, so no operation is [[nodiscard]].
#pragma once

#include <cstdint>

#include "foundation/plugins/DynamicClass.h"

class plugin_interface : public PDL::DynamicClass {
public:
  // Called once, right after the creator returned the object, before any other operation.
  virtual void initialize() = 0;
  // Never called by the host.
  virtual void reserved3() = 0;
};
