// CorvaneModule.h - the creatable classes of libcorvane.so and the server entry points over them.
//
// The table of creatable classes is the one place that says what the library offers by class id
// and ProgID; the four exported functions (CorvaneExports.cpp) only forward here. Registration
// writes each class with its ProgID and the absolute path of the library file that holds this
// table into the registration store's writable part (platform/automation/RegistrationStore.h).
#pragma once

#include "platform/automation/Automation.h"

// The creatable classes are Auswahlliste, TechData and FremdDaten.

// The factory of one of the classes, asked for iid; CLASS_E_CLASSNOTAVAILABLE for other classes.
[[nodiscard]] HRESULT GetCorvaneClassObject(const CLSID& classId, const IID& iid, void** object);
// Records every class; stops at the first failure and returns it (E_ACCESSDENIED when the
// store's writable part may not be written, so the caller can redirect to the user part).
[[nodiscard]] HRESULT RegisterCorvaneServer();
// Removes every class it can; returns the first failure.
[[nodiscard]] HRESULT UnregisterCorvaneServer();
// S_OK when no object of the library and no server lock is left, else S_FALSE.
[[nodiscard]] HRESULT CanUnloadCorvaneNow();
