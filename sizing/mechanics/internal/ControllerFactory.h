// ControllerFactory.h - the create function of a controller class's run-time record.
#pragma once

#include <memory>

#include "platform/framework/CArchive.h"

// A new controller of the class, made by its default constructor.
template <class Controller>
std::unique_ptr<CObject> CreateControllerOfClass() {
  return std::make_unique<Controller>();
}
