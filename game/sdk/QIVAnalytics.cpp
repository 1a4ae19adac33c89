/*
 * Turns click and show reports into events, records them and forwards them to the SDK. The public
 * overloads only build a list of text and integer parameters; they all end in Send, which appends
 * the event to the list behind Sent and then, if a JVM is running, calls the static Java method
 * named after the analytics type. Recording comes first, so the list fills the same way with or
 * without a JVM.
 */
#include "sdk/QIVAnalytics.hpp"

#include "engine/core/Debug.hpp"
#include "sdk/AndroidConst.hpp"
#include "sdk/QIVConst.hpp"

using engine::Debug;
using Type = QIVAnalytics::AnalyticsType;

namespace {
// Built on first call, so it is ready whenever the first event is sent. It grows until ClearSent
// empties it.
std::vector<QIVAnalytics::Event>& Outbox() {
  static std::vector<QIVAnalytics::Event> events;
  return events;
}

// These two set isInt, which later decides between putString and putInt.
QIVAnalytics::Param Text(std::string key, std::string value) { return {std::move(key), false, std::move(value), 0}; }
QIVAnalytics::Param Int(std::string key, int32_t value) { return {std::move(key), true, {}, value}; }

// Every pair becomes a text parameter, in the given order and with duplicates kept. A key with an
// integer suffix needs Int instead.
std::vector<QIVAnalytics::Param> FromPairs(const QIVAnalytics::Pairs& args) {
  std::vector<QIVAnalytics::Param> params;
  for (const auto& [k, v] : args) params.push_back(Text(k, v));
  return params;
}
}  // namespace

// The result is used as the Java method name, so these strings must match the SDK's methods
// exactly.
const char* QIVAnalytics::TypeName(AnalyticsType type) {
  switch (type) {
    case Type::logEvent: return "logEvent";
    case Type::logEventThenFlush: return "logEventThenFlush";
    case Type::logEventBeforeAgree: return "logEventBeforeAgree";
    case Type::logEventThenFlushBeforeAgree: return "logEventThenFlushBeforeAgree";
  }
  // Reached only by a value cast from outside the enum. Having no default in the switch lets the
  // compiler warn when a new enumerator is not handled.
  return "logEvent";
}

void QIVAnalytics::Click(AnalyticsType type) {
  Debug::Log(std::string("----------Click(AnalyticsType type)") + TypeName(type));
  Send(QIVConst::QIVEX_CLICK, type, false, {});
}

void QIVAnalytics::Click(const std::string& name, AnalyticsType type) {
  Debug::Log("----------Click(string name, AnalyticsType type)name:" + name + " type:" + TypeName(type));
  // Goes through the Pairs overload, so the name travels in a bundle under "name_s".
  Click(Pairs{{QIVConst::QIVEX_CLICK_NAME_STRING, name}}, type);
}

void QIVAnalytics::Click(const Pairs& args, AnalyticsType type) {
  Send(QIVConst::QIVEX_CLICK, type, true, FromPairs(args));
}

void QIVAnalytics::ClickRecordInt(const std::string& name, int value, AnalyticsType type) {
  Debug::Log("----------ClickRecordInt(string name, int value, AnalyticsType type)name:" + name +
             " value:" + std::to_string(value) + " type:" + TypeName(type));
  Send(QIVConst::QIVEX_CLICK, type, true,
       {Text(QIVConst::QIVEX_CLICK_NAME_STRING, name), Int(QIVConst::QIVEX_CLICK_POSITION_X_INT, value)});
}

void QIVAnalytics::ClickRecordInt(const std::string& name, int value1, int value2, AnalyticsType type) {
  Debug::Log("----------ClickRecordInt(string name, int value1,int value2, AnalyticsType type)name:" + name +
             " value1:" + std::to_string(value1) + " value2:" + std::to_string(value2) +
             " type:" + TypeName(type));
  // For example, name "a" with 60 and 5 gives values {60, 5} and a bundle of name_s="a",
  // position_x_l=60, position_y_l=5.
  Send(QIVConst::QIVEX_CLICK, type, true,
       {Text(QIVConst::QIVEX_CLICK_NAME_STRING, name), Int(QIVConst::QIVEX_CLICK_POSITION_X_INT, value1),
        Int(QIVConst::QIVEX_CLICK_POSITION_Y_INT, value2)});
}

void QIVAnalytics::ClickRecordString(const std::string& name, const std::string& value, AnalyticsType type) {
  Debug::Log("----------ClickRecordString(string name, string value, AnalyticsType type)name:" + name +
             " value:" + value + " type:" + TypeName(type));
  Send(QIVConst::QIVEX_CLICK, type, true,
       {Text(QIVConst::QIVEX_CLICK_NAME_STRING, name), Text(QIVConst::QIVEX_CLICK_FLAG_STRING, value)});
}

void QIVAnalytics::ClickRecordString(const std::string& name, const std::string& values, int valuei,
                                     AnalyticsType type) {
  Debug::Log("----------ClickRecordString(string name, string values, int valuei, AnalyticsType type)name:" +
             name + " values:" + values + " valuei:" + std::to_string(valuei) + " type:" + TypeName(type));
  // The text comes before the integer in the bundle, but only valuei reaches Event::values; the
  // text stays in params.
  Send(QIVConst::QIVEX_CLICK, type, true,
       {Text(QIVConst::QIVEX_CLICK_NAME_STRING, name), Text(QIVConst::QIVEX_CLICK_FLAG_STRING, values),
        Int(QIVConst::QIVEX_CLICK_POSITION_X_INT, valuei)});
}

void QIVAnalytics::Show(AnalyticsType type) { Send(QIVConst::QIVEX_SHOW, type, false, {}); }

void QIVAnalytics::Show(const Pairs& args, AnalyticsType type) {
  Send(QIVConst::QIVEX_SHOW, type, true, FromPairs(args));
}

// hasBundle is separate from params being empty: Show with an empty Pairs still passes an empty
// bundle, while Show with only a type passes the id alone.
void QIVAnalytics::Send(int32_t eventId, AnalyticsType type, bool hasBundle, std::vector<Param> params) {
  Event e;
  e.type = type;
  e.eventId = eventId;
  e.hasBundle = hasBundle;
  for (const auto& p : params) {
    if (p.isInt) e.values.push_back(p.number);
    // The first non-empty "name_s" text wins; later ones stay in params only.
    if (!p.isInt && p.key == QIVConst::QIVEX_CLICK_NAME_STRING && e.name.empty()) e.name = p.text;
  }
  // Moved only after the loop above has read it.
  e.params = std::move(params);
  // Stored as a copy, because e.params is still needed to fill the bundle below.
  Outbox().push_back(e);
  if (!engine::java::VmRunning()) return;
  const char* method = TypeName(type);
  if (!hasBundle) {
    Instance().CallStatic(method, eventId);
    return;
  }
  // A new bundle for each event, so no keys carry over from the one before.
  engine::java::Object bundle = engine::java::Class::Find(AndroidConst::package_bundle).New();
  for (const auto& p : e.params) {
    if (p.isInt)
      bundle.Call("putInt", p.key, p.number);
    else
      bundle.Call("putString", p.key, p.text);
  }
  Instance().CallStatic(method, eventId, bundle);
}

engine::java::Class QIVAnalytics::Instance() {
  static engine::java::Class AnalyticsUtil;
  if (!AnalyticsUtil) AnalyticsUtil = engine::java::Class::Find(QIVConst::package_QIVAnalyticsUtil);
  return AnalyticsUtil;
}

// The reference is to the live list: later events show up in it, and sending one may invalidate
// references to its elements.
const std::vector<QIVAnalytics::Event>& QIVAnalytics::Sent() { return Outbox(); }
void QIVAnalytics::ClearSent() { Outbox().clear(); }
