#pragma once
// The level screens' analytics events, each sent only while the SDK is ready.
#include <string>

namespace levelAnalytics {
// An event with no value.
void Send(const std::string& eventName);
// An event with a text value (a level name and the like).
void SendText(const std::string& eventName, const std::string& value);
// An event with a text and a number (a level and its rating, its best combo …).
void SendTextNumber(const std::string& eventName, const std::string& text, int number);
}  // namespace levelAnalytics
