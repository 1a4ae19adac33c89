/*
 * Forwards the level screens' events to the analytics SDK, asking for a flush after each one.
 * Readiness is checked for every event, and one sent too early is dropped, not queued for later.
 */
#include "ui/level/LevelAnalytics.hpp"

#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"

namespace levelAnalytics {

namespace {
constexpr auto kFlush = QIVAnalytics::EventType::logEventThenFlush;
bool Ready() { return QIVADHelper::Instance()->IsEnvReady(); }
}  // namespace

void Send(const std::string& eventName) {
  if (Ready()) QIVAnalytics::Click(eventName, kFlush);
}

void SendText(const std::string& eventName, const std::string& value) {
  if (Ready()) QIVAnalytics::ClickRecordString(eventName, value, kFlush);
}

void SendTextNumber(const std::string& eventName, const std::string& text, int number) {
  if (Ready()) QIVAnalytics::ClickRecordString(eventName, text, number, kFlush);
}

}  // namespace levelAnalytics
