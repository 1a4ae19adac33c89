/*
 * Sends events through a table of analytics call forms and compares what was recorded for the SDK
 * with what was logged. Each row carries a closure that makes the call, the event as Describe
 * should write it and the expected log line. The list of sent events is static, so the loop
 * empties it before each row and the test empties it once more at the end.
 */
#include "sdk/QIVAnalytics.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Debug.hpp"
#include "sdk/DadianMessage.hpp"
#include "sdk/QIVConst.hpp"

namespace {

using Type = QIVAnalytics::AnalyticsType;
using P = QIVAnalytics::Param;

// Flattens an event into one line, so that a single string comparison covers the type, the id, the
// parameters and their order. An event without a bundle is marked "(no bundle)", while one with an
// empty bundle ends after the id, which keeps Click(type) and Click(empty args) apart.
std::string Describe(const QIVAnalytics::Event& e) {
  std::string s = std::string(QIVAnalytics::TypeName(e.type)) + " " + std::to_string(e.eventId);
  if (!e.hasBundle) return s + " (no bundle)";
  // The int or str label tells the number 2 from the text "2", which would otherwise look the
  // same.
  for (const auto& p : e.params) s += p.isInt ? " int " + p.key + "=" + std::to_string(p.number) : " str " + p.key + "=" + p.text;
  return s;
}

struct Case {
  const char* form;
  std::function<void()> send;
  std::string sent;     // what the SDK is handed
  std::string logLine;  // "" when the form writes none
};

TEST(QIVAnalyticsTest, EveryCallFormBuildsItsEvent) {
  // The leading space is the separator that Describe puts between type and id, so the expected
  // strings can be joined without one.
  const std::string click = " " + std::to_string(QIVConst::QIVEX_CLICK);
  const std::string show = " " + std::to_string(QIVConst::QIVEX_SHOW);
  // Some message constants end in a space, such as _00018, which gives the double spaces in the
  // expected text. They are part of the data and must stay.
  const Case cases[] = {
      {"Click(type)", [] { QIVAnalytics::Click(Type::logEvent); }, "logEvent" + click + " (no bundle)",
       "----------Click(AnalyticsType type)logEvent"},
      {"Click(name, type)", [] { QIVAnalytics::Click(DadianMessage::_00012, Type::logEventThenFlush); },
       "logEventThenFlush" + click + " str name_s=00012 First Eenless  GameOver Score",
       "----------Click(string name, AnalyticsType type)name:00012 First Eenless  GameOver Score type:logEventThenFlush"},
      {"Click(args, type)", [] { QIVAnalytics::Click({{"a_s", "1"}, {"b_s", "2"}}, Type::logEventBeforeAgree); },
       "logEventBeforeAgree" + click + " str a_s=1 str b_s=2", ""},
      {"Click(empty args)", [] { QIVAnalytics::Click(QIVAnalytics::Pairs{}, Type::logEvent); }, "logEvent" + click, ""},
      {"ClickRecordInt(name, value)", [] { QIVAnalytics::ClickRecordInt(DadianMessage::_00018, 7, Type::logEventThenFlush); },
       "logEventThenFlush" + click + " str name_s=00018 Finish Achievement Times  int position_x_l=7",
       "----------ClickRecordInt(string name, int value, AnalyticsType type)name:00018 Finish Achievement Times  value:7 type:logEventThenFlush"},
      {"ClickRecordInt(name, v1, v2)", [] { QIVAnalytics::ClickRecordInt(DadianMessage::_00033, 58, -3, Type::logEventThenFlush); },
       "logEventThenFlush" + click + " str name_s=Fps per Game int position_x_l=58 int position_y_l=-3",
       "----------ClickRecordInt(string name, int value1,int value2, AnalyticsType type)name:Fps per Game value1:58 value2:-3 type:logEventThenFlush"},
      {"ClickRecordString(name, value)", [] { QIVAnalytics::ClickRecordString(DadianMessage::_00005, "Level_3", Type::logEventThenFlush); },
       "logEventThenFlush" + click + " str name_s=00005 UI Level Finish Show str flag_s=Level_3",
       "----------ClickRecordString(string name, string value, AnalyticsType type)name:00005 UI Level Finish Show value:Level_3 type:logEventThenFlush"},
      {"ClickRecordString(name, values, valuei)",
       [] { QIVAnalytics::ClickRecordString(DadianMessage::_00014, "关卡：Level_3", 2, Type::logEventThenFlushBeforeAgree); },
       "logEventThenFlushBeforeAgree" + click + " str name_s=00014 Finish Level rating str flag_s=关卡：Level_3 int position_x_l=2",
       "----------ClickRecordString(string name, string values, int valuei, AnalyticsType type)name:00014 Finish Level rating values:关卡：Level_3 valuei:2 type:logEventThenFlushBeforeAgree"},
      {"Show(type)", [] { QIVAnalytics::Show(Type::logEvent); }, "logEvent" + show + " (no bundle)", ""},
      {"Show(args, type)", [] { QIVAnalytics::Show({{"name_s", "x"}}, Type::logEvent); }, "logEvent" + show + " str name_s=x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    QIVAnalytics::ClearSent();
    // Opened inside the loop, so that a row sees its own log lines and not those of earlier rows.
    engine::LogCapture log;
    c.send();
    // ASSERT and not EXPECT, because the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(QIVAnalytics::Sent().size(), 1u);
    EXPECT_EQ(Describe(QIVAnalytics::Sent()[0]), c.sent);
    std::vector<std::string> lines;
    // Keeps the lines that start with the ten dashes, since rfind at position 0 is a prefix test.
    // Other log output does not disturb the count.
    for (const auto& l : log.Lines())
      if (l.text.rfind("----------", 0) == 0) lines.push_back(l.text);
    // A form that logs nothing must give no dashed line at all, which is not the same as one empty
    // line.
    if (c.logLine.empty())
      EXPECT_TRUE(lines.empty());
    else
      EXPECT_EQ(lines, std::vector<std::string>{c.logLine});
  }
  QIVAnalytics::ClearSent();
}

}  // namespace
