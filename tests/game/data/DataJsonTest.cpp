/*
 * Checks the reading of the game's JSON tables and saves into objects and the writing of those
 * objects back as text. A reader returns an ok flag, an error text and the items; an unknown enum
 * text is tolerated with a fallback and a log line, while a missing field or a wrong type rejects
 * the array. Saving goes through a save record, then JSON, then the line layout, and the tests
 * follow that path in both directions. The small builders below supply complete entries in which a
 * test varies one or two fields.
 */
#include "data/DataJson.hpp"

#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"

using engine::LogCapture;

namespace {

// The arguments are pasted in as raw JSON, so a text value must bring its own quotes, and a bare
// null stays a real null.
std::string CarJson(const std::string& carType, const std::string& unlockType) {
  return R"({"carType":)" + carType + R"(,"carName":"Normal_01","unlockType":)" + unlockType +
         R"(,"unlockCost":300,"isGet":0,"colorId":2})";
}

// The speed is raw JSON as well, which lets one builder give 4.5 or "4.5". Extra fields follow the
// last one, so they must begin with a comma. The entry has no curUnlockCost unless it is passed
// this way.
std::string LevelJson(const std::string& moveSpeed, const std::string& extra = "") {
  return R"({"checkPointName":"1-1","rank":1,"MoveSpeed":)" + moveSpeed +
         R"(,"TrackNums":[3,103],"unlockType":"adv","unlockCost":3,"costStars":5,"comboNum":4,)"
         R"("heartNum":6,"totalHeartNum":8,"rewardDiamondNum":40,"hadStars":2,"status":1,)"
         R"("isPass":true)" + extra + "}";
}

}  // namespace

TEST(DataJson, RecipeNumberReadsTheSameFromTextAndNumber) {
  // The third form has blanks around the digits, which must be ignored.
  for (const char* num : {"12", "\"12\"", "\" 12 \""}) {
    auto r = ReadTrackJsonArray(std::string(R"([{"TrackNum":)") + num +
                                R"(,"TrackType":[{"curveName":"90L","straightNum":4},)"
                                R"({"curveName":"270R_D","straightNum":1}]}])");
    ASSERT_TRUE(r.ok) << num << ": " << r.error;
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].trackNum, 12) << num;
    ASSERT_EQ(r.items[0].trackType.size(), 2u);
    EXPECT_EQ(r.items[0].trackType[1].curveName, "270R_D");
    EXPECT_EQ(r.items[0].trackType[1].straightNum, 1);
  }
}

TEST(DataJson, EndlessLevelTakesNumbersOrTheirText) {
  // The first entry gives its level, speed and coins as text, the second as plain numbers, so one
  // array may mix both forms.
  auto r = ReadLevelJsonArray(
      R"([{"Level":"3","MoveSpeed":"3.7","TrackNums":[1,2],"CoinNum":"20"},)"
      R"( {"Level":4,"MoveSpeed":3.8,"TrackNums":[5],"CoinNum":25}])");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].level, 3);
  EXPECT_FLOAT_EQ(r.items[0].moveSpeed, 3.7f);
  EXPECT_EQ(r.items[0].coinNum, 20);
  EXPECT_EQ(r.items[1].trackNums, std::vector<int>{5});
  EXPECT_FLOAT_EQ(r.items[1].moveSpeed, 3.8f);
}

TEST(DataJson, LevelSpeedReadsAsNumberOrTextAndIsSavedAsText) {
  auto fromNumber = ReadCheckPointArray("[" + LevelJson("4.5") + "]", false);
  auto fromText = ReadCheckPointArray("[" + LevelJson("\"4.5\"") + "]", false);
  ASSERT_TRUE(fromNumber.ok) << fromNumber.error;
  ASSERT_TRUE(fromText.ok) << fromText.error;
  EXPECT_FLOAT_EQ(fromNumber.items[0]->MoveSpeed(), 4.5f);
  EXPECT_FLOAT_EQ(fromText.items[0]->MoveSpeed(), 4.5f);

  CheckPointClass level;
  level.SetMoveSpeed(3.5f);
  DataJson saved = ToJson(ToSaveCheckPointData(level));
  // The speed is written as text even though a number would be readable, so the type is checked
  // apart from the value.
  ASSERT_TRUE(saved["MoveSpeed"].is_string());
  EXPECT_EQ(saved["MoveSpeed"], "3.5");
}

TEST(DataJson, ShortestSpeedTextReadsBack) {
  for (float v : {3.5f, 4.0f, 3.55f, 5.88f, 0.1f, 12.345f}) {
    std::string text = FloatText(v);
    auto r = ReadCheckPointArray("[" + LevelJson("\"" + text + "\"") + "]", false);
    ASSERT_TRUE(r.ok) << text;
    // Compared exactly, not with a float tolerance: the short text must lead back to the very same
    // float, or a level's speed would drift with each save and load.
    EXPECT_EQ(r.items[0]->MoveSpeed(), v) << text;
  }
  EXPECT_EQ(FloatText(4.0f), "4");
  EXPECT_EQ(FloatText(3.55f), "3.55");
}

TEST(DataJson, CarClassAndUnlockTexts) {
  struct Case {
    std::string carType, unlockType;
    CarType wantType;
    UnlockType wantUnlock;
    bool typeComplaint, unlockComplaint;
    const char* savedType;  // nullptr: written as null
    const char* savedUnlock;
  };
  // An unknown car class becomes None and is saved as null, so the original text, such as "Sport",
  // is lost on saving. An unknown or null unlock text becomes diamond and is saved as "diamond".
  // Matching is case sensitive: "normal" is not accepted as a class. The two complaints are
  // independent, and the fifth case raises both.
  const Case cases[] = {
      {"\"Classic\"", "\"rmb\"", CarType::Classic, UnlockType::rmb, false, false, "Classic", "rmb"},
      {"\"VIP\"", "\"dailySign\"", CarType::VIP, UnlockType::dailySign, false, false, "VIP",
       "dailySign"},
      {"\"Sport\"", "\"share\"", CarType::None, UnlockType::share, true, false, nullptr, "share"},
      {"null", "\"adv\"", CarType::None, UnlockType::adv, true, false, nullptr, "adv"},
      {"\"normal\"", "\"gold\"", CarType::None, UnlockType::diamond, true, true, nullptr,
       "diamond"},
      {"\"Ultimate\"", "null", CarType::Ultimate, UnlockType::diamond, false, true, "Ultimate",
       "diamond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carType + " / " + c.unlockType);
    // A new capture for each case keeps the counts below from including earlier complaints.
    LogCapture log;
    auto r = ReadCarDataArray("[" + CarJson(c.carType, c.unlockType) + "]");
    ASSERT_TRUE(r.ok) << r.error;
    const CarData& car = *r.items[0];
    EXPECT_EQ(car.CarType(), c.wantType);
    EXPECT_EQ(car.UnlockType(), c.wantUnlock);
    EXPECT_EQ(log.Count("错误！！！配置表输入错误车辆类型"), c.typeComplaint ? 1 : 0);
    EXPECT_EQ(log.Count("错误！！！配置表输入错误车辆解锁类型"), c.unlockComplaint ? 1 : 0);

    DataJson saved = ToJson(ToSaveCarData(car));
    if (c.savedType) {
      EXPECT_EQ(saved["carType"], c.savedType);
    } else {
      EXPECT_TRUE(saved["carType"].is_null());
    }
    EXPECT_EQ(saved["unlockType"], c.savedUnlock);
    EXPECT_EQ(saved["unlockCost"], 300);
    EXPECT_EQ(saved["colorId"], 2);
  }
}

TEST(DataJson, AchievementTextsAndTheirFallbacks) {
  auto r = ReadAchievementArray(
      R"([{"id":1,"label":"feverMode","isShowCumulative":true,"condition":2,"describe":"d",)"
      R"("unlockType":"adv","unlockCost":3,"rewardDiamond":40,"curUnlockCost":1,"status":1},)"
      R"({"id":2,"label":"flying","isShowCumulative":false,"condition":5,"describe":"e",)"
      R"("unlockType":"share","unlockCost":9,"rewardDiamond":10,"curUnlockCost":0,"status":0}])");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.items[0]->LabeType(), LabelType::feverMode);
  EXPECT_EQ(r.items[0]->UnlockType(), UnlockType::adv);
  EXPECT_EQ(r.items[0]->CurUnlockCost(), 1);
  // The unknown label "flying" falls back to scoreInSingleRound. "share" is a valid unlock text
  // for cars but not for achievements, so it falls back to diamond here.
  EXPECT_EQ(r.items[1]->LabeType(), LabelType::scoreInSingleRound);
  EXPECT_EQ(r.items[1]->UnlockType(), UnlockType::diamond);

  AchievementClass odd;
  // Set directly, since reading can't produce this value from "share". On saving there is no
  // fallback to diamond: the type is logged and written as null.
  odd.SetUnlockType(UnlockType::share);
  LogCapture log;
  DataJson saved = ToJson(ToSaveAchievementData(odd));
  EXPECT_TRUE(log.Contains("错误！！！错误的成就解锁类型unlockType"));
  EXPECT_TRUE(saved["unlockType"].is_null());
}

TEST(DataJson, EnumComplaintsOfABrokenArrayAreNotLogged) {
  LogCapture log;
  // The first car has an unknown class but is otherwise complete; the second lacks most fields and
  // breaks the array. Complaints must therefore wait until the whole array has been read.
  auto r = ReadCarDataArray("[" + CarJson("\"Sport\"", "\"adv\"") + R"(,{"carType":"VIP"}])");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(log.Contains("错误！！！配置表输入错误车辆类型"));
}

TEST(DataJson, SavedKeysFollowTheSaveRecords) {
  auto keys = [](const DataJson& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
  };
  // Compared as ordered lists, so the JSON type has to keep insertion order. The save order is its
  // own: totalHeartNum comes after rewardDiamondNum here, while the input built above has it right
  // after heartNum.
  EXPECT_EQ(keys(ToJson(SaveCheckPointData{})),
            (std::vector<std::string>{"checkPointName", "rank", "MoveSpeed", "TrackNums",
                                      "unlockType", "unlockCost", "costStars", "comboNum",
                                      "heartNum", "rewardDiamondNum", "totalHeartNum", "hadStars",
                                      "status", "isPass", "curUnlockCost"}));
  EXPECT_EQ(keys(ToJson(SaveCarData{})),
            (std::vector<std::string>{"carType", "carName", "unlockType", "unlockCost", "isGet",
                                      "colorId", "isGetColor2", "isGetColor3", "isGetColor4"}));
  EXPECT_EQ(keys(ToJson(SaveAchievementDataClass{})),
            (std::vector<std::string>{"id", "label", "isShowCumulative", "condition", "describe",
                                      "unlockType", "unlockCost", "rewardDiamond",
                                      "curUnlockCost", "status"}));
}

TEST(DataJson, LevelRoundTripsThroughItsSaveForm) {
  // The flag true makes curUnlockCost required, so it is added to the entry. The speed goes in as
  // the number 4.25 and must come out as the text "4.25".
  auto r = ReadCheckPointArray("[" + LevelJson("4.25", R"(,"curUnlockCost":1)") + "]", true);
  ASSERT_TRUE(r.ok) << r.error;
  std::string text = SaveLinesText({ToJson(ToSaveCheckPointData(*r.items[0]))});
  EXPECT_EQ(text,
            R"([{"checkPointName":"1-1","rank":1,"MoveSpeed":"4.25","TrackNums":[3,103],)"
            R"("unlockType":"adv","unlockCost":3,"costStars":5,"comboNum":4,"heartNum":6,)"
            R"("rewardDiamondNum":40,"totalHeartNum":8,"hadStars":2,"status":1,"isPass":true,)"
            R"("curUnlockCost":1}])"
            "\n");
  auto back = ReadCheckPointArray(text, true);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.items[0]->curUnlockCost(), 1);
  EXPECT_EQ(back.items[0]->TrackNums(), (std::vector<int>{3, 103}));
}

TEST(DataJson, SaveLayoutIsOneObjectPerLine) {
  // No objects give an empty text, not "[]", and an empty text is not readable as an array.
  EXPECT_EQ(SaveLinesText({}), "");
  EXPECT_EQ(SaveLinesText({DataJson{{"a", 1}}}), "[{\"a\":1}]\n");
  EXPECT_EQ(SaveLinesText({DataJson{{"a", 1}}, DataJson{{"a", 2}}, DataJson{{"a", 3}}}),
            "[{\"a\":1},\n{\"a\":2},\n{\"a\":3}]\n");
}

TEST(DataJson, StructuralFaultsMakeTheArrayUnreadable) {
  // After the two unparsable texts and the bare object, each entry has one fault: a missing
  // colorId, a cost as text, a name as a number, a fractional cost, and an element that is no
  // object. Unlike speeds and recipe numbers, a car's cost is not accepted as text.
  const char* bad[] = {
      "",
      "{not json",
      R"({"carType":"VIP"})",                                       // not an array
      R"([{"carType":"VIP","carName":"a","unlockType":"adv","unlockCost":1,"isGet":0}])",  // no colorId
      R"([{"carType":"VIP","carName":"a","unlockType":"adv","unlockCost":"1","isGet":0,"colorId":1}])",
      R"([{"carType":"VIP","carName":7,"unlockType":"adv","unlockCost":1,"isGet":0,"colorId":1}])",
      R"([{"carType":"VIP","carName":"a","unlockType":"adv","unlockCost":1.5,"isGet":0,"colorId":1}])",
      R"([3])",
  };
  for (const char* text : bad) {
    auto r = ReadCarDataArray(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_FALSE(r.error.empty()) << text;
    // A failed read hands over no items, so a caller can't go on with half a table.
    EXPECT_TRUE(r.items.empty()) << text;
  }
  EXPECT_FALSE(ReadTrackJsonArray(R"([{"TrackNum":"twelve","TrackType":[]}])").ok);
  EXPECT_FALSE(ReadTrackJsonArray(R"([{"TrackNum":1,"TrackType":[{"curveName":"90L"}]}])").ok);
  // A speed must be a finite number, from a number or from its text.
  for (const char* speed : {"\"fast\"", "\"inf\"", "\"-inf\"", "\"nan\"", "\"1e39\"", "1e300"}) {
    // 1e39 and 1e300 are finite as doubles but lie above the largest float, about 3.4e38, so they
    // are refused like "inf".
    EXPECT_FALSE(ReadCheckPointArray("[" + LevelJson(speed) + "]", false).ok) << speed;
    EXPECT_FALSE(ReadLevelJsonArray(std::string(R"([{"Level":1,"MoveSpeed":)") + speed +
                                    R"(,"TrackNums":[1],"CoinNum":1}])")
                     .ok)
        << speed;
  }
  // curUnlockCost is only required once it is consulted.
  EXPECT_TRUE(ReadCheckPointArray("[" + LevelJson("4") + "]", false).ok);
  // The same entry passes with the flag off and fails with it on, which leaves the missing
  // curUnlockCost as the only cause.
  EXPECT_FALSE(ReadCheckPointArray("[" + LevelJson("4") + "]", true).ok);
}
