// CCorvaneParameters.h - the selection settings that go with every request to the selection library.
//
// One block holds what the library needs besides the load: PWM frequency, ambient factor, speed,
// supply voltage and tolerance, additional component, cooling, acceleration-time class, arrangement
// and over-temperature class, braking unit, row number, language and mounting, plus the chosen
// motor, controller and supply and the page's filters. A drive record keeps the block under which
// it was found and saves it with the project; the filters fill it; the library wrapper copies it
// into the library's selection object.
//
// A plain value type: copies are independent. Numbers and flags are public fields, read and
// written by their users; the texts have accessors.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CCorvaneParameters {
public:
  // Cooling kinds as the library numbers them.
  static constexpr int32_t kCoolingNone = 0;
  static constexpr int32_t kCoolingSurface = 1;
  static constexpr int32_t kCoolingLiquid = 2;

  CCorvaneParameters() = default;
  CCorvaneParameters(const CCorvaneParameters&) = default;
  CCorvaneParameters& operator=(const CCorvaneParameters&) = default;

  void Assign(const CCorvaneParameters& other) { *this = other; }

  // Stores 0 (none), 1 (60 K with gear) or 2 (100 K); any other class leaves the field as it is.
  void SetOverTemperature(int32_t overTemperatureClass);

  // Writes "__VERSION__" 2.0 and every field as children of the store path (keys joined to it with
  // "."; an empty path puts them at the top). Keys that exist are overwritten. Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // Reads the keys Save writes. Absent numbers read as 0, absent texts as "", a flag is set only
  // by the text "true". Before version 2.0 the over-temperature class comes from "T100K" ("true"
  // gives 2, anything else 0); from 2.0 on "Uebertemperatur" is taken as stored, unchecked. A
  // cooling outside 0-2 becomes 0, a mounting other than "A" to "D" becomes "A". Never fails.
  [[nodiscard]] bool Load(const CLunexString& path);

  CLunexString GetAdditionalComponent() const { return m_additionalComponent; }
  CLunexString GetAccelerationTime() const { return m_accelerationTime; }
  CLunexString GetBrakingUnit() const { return m_brakingUnit; }
  CLunexString GetLanguage() const { return m_language; }
  CLunexString GetMotor() const { return m_motor; }
  CLunexString GetController() const { return m_controller; }
  CLunexString GetSupply() const { return m_supply; }
  CLunexString GetMotorType() const { return m_motorType; }
  CLunexString GetMotorSize() const { return m_motorSize; }
  CLunexString GetControllerType() const { return m_controllerType; }
  CLunexString GetSupplyType() const { return m_supplyType; }
  CLunexString GetMounting() const { return m_mounting; }

  void SetAdditionalComponent(const CLunexString& text) { m_additionalComponent = text; }
  void SetAccelerationTime(const CLunexString& text) { m_accelerationTime = text; }
  void SetBrakingUnit(const CLunexString& text) { m_brakingUnit = text; }
  void SetLanguage(const CLunexString& text) { m_language = text; }
  void SetMotor(const CLunexString& text) { m_motor = text; }
  void SetController(const CLunexString& text) { m_controller = text; }
  void SetSupply(const CLunexString& text) { m_supply = text; }
  void SetMotorType(const CLunexString& text) { m_motorType = text; }
  void SetMotorSize(const CLunexString& text) { m_motorSize = text; }
  void SetControllerType(const CLunexString& text) { m_controllerType = text; }
  void SetSupplyType(const CLunexString& text) { m_supplyType = text; }
  void SetMounting(const CLunexString& text) { m_mounting = text; }

  int32_t pwmFrequency = 4;        // kHz
  double ambientFactor = 100.0;    // the library's fUmgeb
  int32_t operatingSpeed = 1000;   // operating speed of the motor
  double voltage = 400.0;          // supply voltage
  double voltageTolerance = -5.0;  // percent
  bool withAdditionalComponent = false;
  int32_t cooling = kCoolingNone;
  bool linearArrangement = false;  // RVJAnordnung of linear motors
  bool encapsulation = false;      // Kapselung; never sent to the library
  int32_t overTemperature = 0;     // 0 none, 1 60 K with gear, 2 100 K
  int32_t rowNumber = 1;           // ZeilenNummer given to the library
  int32_t listKind = 0;            // the library's Listenarten
  bool directSelection = false;    // the block belongs to a direct drive selection

private:
  CLunexString m_additionalComponent = "---";  // "---" for none
  CLunexString m_accelerationTime = "400";
  CLunexString m_brakingUnit;
  CLunexString m_language = "0";
  CLunexString m_motor;
  CLunexString m_controller;
  CLunexString m_supply;
  CLunexString m_motorType;
  CLunexString m_motorSize;
  CLunexString m_controllerType;
  CLunexString m_supplyType;
  CLunexString m_mounting = "A";  // "A" to "D"
};
