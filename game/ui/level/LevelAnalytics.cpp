#include "ui/level/LevelAnalytics.hpp"

#include "engine/core/Debug.hpp"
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

// The outbox carries numbers only for now: the text goes to the log beside the event.
void SendText(const std::string& eventName, const std::string& value) {
  if (!Ready()) return;
  QIVAnalytics::Click(eventName, kFlush);
  engine::Debug::Log("analytics value: " + value);
}

void SendTextNumber(const std::string& eventName, const std::string& text, int number) {
  if (!Ready()) return;
  QIVAnalytics::ClickRecordInt(eventName, number, kFlush);
  engine::Debug::Log("analytics value: " + text);
}

}  // namespace levelAnalytics
