#pragma once
// Analytics events: an event id and a bundle of typed parameters handed to the SDK's analytics
// class. Callers send nothing unless QIVADHelper::Instance()->IsEnvReady().
//
//   QIVAnalytics::Click(DadianMessage::_00001, QIVAnalytics::AnalyticsType::logEventThenFlush);
//   QIVAnalytics::ClickRecordInt(DadianMessage::_00010, score, type);          // name_s, position_x_l
//   QIVAnalytics::ClickRecordInt(DadianMessage::_00033, fps, seconds, type);   // + position_y_l
//   QIVAnalytics::ClickRecordString(DadianMessage::_00005, levelName, type);   // name_s, flag_s
//   QIVAnalytics::ClickRecordString(DadianMessage::_00014, values, stars, type); // + position_x_l
//
// Every event handed over is also kept in Sent(), in order, so runs and tests can see what the
// game reported. Without a JVM (the desktop by default) nothing goes further.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/java/Java.hpp"

class QIVAnalytics {
 public:
  // The value's name is the name of the SDK's static method that takes the event.
  enum class AnalyticsType : int32_t {
    logEvent = 0,
    logEventThenFlush = 1,
    logEventBeforeAgree = 2,
    logEventThenFlushBeforeAgree = 3,
  };
  using EventType = AnalyticsType;  // the name the first screens were written with
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  struct Param {
    std::string key;
    bool isInt = false;
    std::string text;
    int32_t number = 0;
  };
  struct Event {
    std::string name;  // the "name_s" parameter, if any
    AnalyticsType type = AnalyticsType::logEvent;
    std::vector<int> values;  // the integer parameters, in order
    int32_t eventId = 0;
    bool hasBundle = false;
    std::vector<Param> params;
  };

  static void Click(AnalyticsType type);
  static void Click(const std::string& name, AnalyticsType type);
  static void Click(const Pairs& args, AnalyticsType type);
  static void ClickRecordInt(const std::string& name, int value, AnalyticsType type);
  static void ClickRecordInt(const std::string& name, int value1, int value2, AnalyticsType type);
  static void ClickRecordString(const std::string& name, const std::string& value, AnalyticsType type);
  static void ClickRecordString(const std::string& name, const std::string& values, int valuei,
                                AnalyticsType type);
  static void Show(AnalyticsType type);
  static void Show(const Pairs& args, AnalyticsType type);

  static const char* TypeName(AnalyticsType type);

  // The SDK's analytics class, made on first use and kept (tried again while it is missing).
  static engine::java::Class Instance();

  static const std::vector<Event>& Sent();
  static void ClearSent();

 private:
  static void Send(int32_t eventId, AnalyticsType type, bool hasBundle, std::vector<Param> params);
};
