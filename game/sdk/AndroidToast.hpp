#pragma once
// A short or long notice over the game ("Delete completed", "connection failure").
#include <string>

class AndroidToast {
 public:
  // Passed on unchanged as the phone's toast duration.
  enum eToastType { eShort = 0, eLong = 1 };
  static void Toast(const std::string& str, eToastType type);
};
