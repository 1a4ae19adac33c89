#include "sdk/QIVAnalytics.hpp"

#include "engine/core/Debug.hpp"

namespace {
std::vector<QIVAnalytics::Event>& Outbox() {
  static std::vector<QIVAnalytics::Event> events;
  return events;
}
}  // namespace

void QIVAnalytics::Click(const std::string& eventName, EventType type) {
  engine::Debug::Log("analytics: " + eventName);
  Outbox().push_back({eventName, type, {}});
}

void QIVAnalytics::ClickRecordInt(const std::string& eventName, int value, EventType type) {
  engine::Debug::Log("analytics: " + eventName + " " + std::to_string(value));
  Outbox().push_back({eventName, type, {value}});
}

const std::vector<QIVAnalytics::Event>& QIVAnalytics::Sent() { return Outbox(); }
void QIVAnalytics::ClearSent() { Outbox().clear(); }
