// dynamic_interface.h - a plug-in that declares its script methods at run time ("dynamic_interface").
//
// The script class "dyn_plugin" hands the object a root object of the host (setHost), then calls
// onAttach and onReady; the plug-in declares its methods through the root, and every call of one
// reaches invoke with the method's name key. The root and the number objects of a call belong to
// the host: the root stays valid until the plug-in object has been deleted, the two number
// objects of invoke only during the call. Objects the plug-in gets from the root's getStorage
// and getScript are the plug-in's, to delete through their destructor.
#pragma once

#include "script/plugins/plugin_interface.h"

class number_interface;
class quin_interface;

class dynamic_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "dynamic_interface";

  // Never called by the host.
  virtual void reserved4() = 0;
  virtual void reserved5() = 0;
  virtual void reserved6() = 0;
  virtual void reserved7() = 0;
  virtual void reserved8() = 0;
  virtual void setHost(quin_interface* host) = 0;
  // One call of the declared method with that name key: arguments holds the arguments as an
  // array, result starts undefined. True when result holds the value of the call.
  virtual bool invoke(int32_t nameKey, number_interface* result, number_interface* arguments) = 0;
  virtual void onAttach() = 0;
  virtual void onReady() = 0;
};
