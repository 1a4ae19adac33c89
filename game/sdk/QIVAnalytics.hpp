#pragma once
// Analytics events. Until the SDK bridge carries them, each event is logged and kept in the
// outbox in the order sent.
#include <string>
#include <vector>

class QIVAnalytics {
 public:
  enum class EventType { logEvent, logEventThenFlush };
  struct Event {
    std::string name;
    EventType type;
    std::vector<int> values;
  };
  static void Click(const std::string& eventName, EventType type);
  static void ClickRecordInt(const std::string& eventName, int value, EventType type);
  static const std::vector<Event>& Sent();
  static void ClearSent();
};
