#pragma once
// One car of the catalogue. The per-class lists of Global hold the same objects as the whole
// catalogue, so a car is always handled through a shared pointer.
#include <string>

#include "data/DataEnums.hpp"

class CarData {
 public:
  ::CarType CarType() const { return carType; }
  void SetCarType(::CarType v) { carType = v; }
  const std::string& CarName() const { return carName; }
  void SetCarName(const std::string& v) { carName = v; }
  ::UnlockType UnlockType() const { return unlockType; }
  void SetUnlockType(::UnlockType v) { unlockType = v; }
  int UnlockCost() const { return unlockCost; }
  void SetUnlockCost(int v) { unlockCost = v; }
  int IsGet() const { return isGet; }
  void SetIsGet(int v) { isGet = v; }
  int ColorId() const { return colorId; }
  void SetColorId(int v) { colorId = v; }
  int IsGetColor2() const { return isGetColor2; }
  void SetIsGetColor2(int v) { isGetColor2 = v; }
  int IsGetColor3() const { return isGetColor3; }
  void SetIsGetColor3(int v) { isGetColor3 = v; }
  int IsGetColor4() const { return isGetColor4; }
  void SetIsGetColor4(int v) { isGetColor4 = v; }
  int IdInParent() const { return idInParent; }
  void SetIdInParent(int v) { idInParent = v; }

 private:
  ::CarType carType = ::CarType::None;
  std::string carName;
  ::UnlockType unlockType = ::UnlockType::diamond;
  int unlockCost = 0;
  int isGet = 0;
  int colorId = 0;
  // Colour ownership is kept in the record but nothing in the game uses it yet.
  int isGetColor2 = 0;
  int isGetColor3 = 0;
  int isGetColor4 = 0;
  int idInParent = 0;  // index in the whole catalogue, set at load; never saved
};
