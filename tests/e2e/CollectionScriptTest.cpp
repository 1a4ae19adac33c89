// The car collection as a player meets it: opened from home, each class browsed, a car bought
// with diamonds, painted and chosen, then driven and shown on the result screen in its colour;
// a new launch brings back the same car in the same colour.
#include <gtest/gtest.h>

#include "ScriptRun.hpp"

namespace {

const std::string kPanel = "CollectPanel/SetActive/";

// Shots at the states worth looking at: an owned car, an offer, a car that cannot be had, the
// bought car, the open colour board, home, the run and the result.
const char* kScript = R"(at 0 prefs set diamond 1000
at 1.0 tap StartPanel/SetActive/BottomButton/CollectButton
wait until visible CollectPanel timeout 5
after 1.5 dump owned.json
shot owned.png
tap CollectPanel/SetActive/NextButton
after 1.5 dump offer.json
shot offer.png
tap CollectPanel/SetActive/TopButton/Classic
after 1.0 dump classic.json
tap CollectPanel/SetActive/TopButton/Ultimate
after 1.0 dump ultimate.json
tap CollectPanel/SetActive/TopButton/VIP
after 1.5 dump vip.json
shot locked.png
tap CollectPanel/SetActive/TopButton/Normal
after 1.0 tap CollectPanel/SetActive/NextButton
after 1.5 tap CollectPanel/SetActive/UnSelectUI/UnlockByDiamondButton
wait until visible CollectPanel/SetActive/SelectUI/SelectButton timeout 5
after 1.5 dump bought.json
shot bought.png
tap CollectPanel/SetActive/SelectUI/ColorBoard/ColorButton
after 1.5 tap CollectPanel/SetActive/SelectUI/ColorBoard/Color3
after 1.0 dump painted.json
shot colours.png
tap CollectPanel/SetActive/SelectUI/ColorBoard/ColorButton
wait until visible CollectPanel/SetActive/SelectUI/SelectButton timeout 5
after 1.5 tap CollectPanel/SetActive/SelectUI/SelectButton
after 1.0 dump selected.json
tap CollectPanel/SetActive/CloseButton
wait until visible StartPanel timeout 5
after 1.0 dump home.json
shot home.png
tap StartPanel/SetActive/BottomButton/StartGameButton
wait until visible RunScreens/DiamondPanel/TapAndHolo_Obj timeout 30
down 540 960
wait until visible RunScreens/DiamondPanel/ReleaseNow_Obj timeout 30
up
after 0.5 dump run.json
shot run.png
wait until visible ContinuePanel/SetActive/NoThanksButton timeout 120
tap ContinuePanel/SetActive/NoThanksButton
wait until visible SettlementPanel timeout 30
after 1.5 dump result.json
shot result.png
after 0.1 quit
)";

bool Has(const nlohmann::json& dump, const std::string& button) { return dump["buttons"].contains(button); }

// The driven car (or the result screen's) is Normal_02 in the third colour.
void ExpectBoughtCar(const nlohmann::json& car, const char* where) {
  SCOPED_TRACE(where);
  ASSERT_TRUE(car.is_object()) << car;
  EXPECT_EQ(car["name"], "Normal_02");
  EXPECT_EQ(car["paint"], 3);
  EXPECT_EQ(car["color"], nlohmann::json::parse("[0.0, 0.357, 0.369]"));
}

TEST(CollectionScript, BuyPaintAndDriveACarThenSeeItOnTheResult) {
  const std::string frame = (FreshDir("collection_frame") / "last.png").string();
  ScriptRun r = RunScript("collection", kScript, "--headless --seed 1 --size 270x480 --screenshot " + QuoteArg(frame));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.ErrCount("not done"), 0) << r.err;

  // The first car is owned and chosen: its controls, no offer.
  const auto owned = r.Dump("owned.json");
  ASSERT_TRUE(owned.is_object());
  EXPECT_TRUE(owned["screens"]["CollectPanel"]);
  EXPECT_FALSE(owned["screens"]["StartPanel"]);
  EXPECT_EQ(owned["texts"][kPanel + "CarName"], "Normal_01");
  EXPECT_EQ(owned["texts"][kPanel + "SelectImage/Text"], "SELECTED");
  EXPECT_TRUE(Has(owned, kPanel + "SelectUI/ColorBoard/ColorButton"));
  EXPECT_FALSE(Has(owned, kPanel + "UnSelectUI/UnlockByDiamondButton"));
  EXPECT_EQ(owned["game"]["car"]["name"], "Normal_01");  // what drives until another is chosen
  EXPECT_EQ(owned["game"]["car"]["paint"], 1);

  // The next one is offered for its price, with no owner's controls.
  const auto offer = r.Dump("offer.json");
  EXPECT_EQ(offer["texts"][kPanel + "CarName"], "Normal_02");
  EXPECT_EQ(offer["texts"][kPanel + "UnSelectUI/UnlockByDiamondButton/Text"], "300");
  EXPECT_TRUE(Has(offer, kPanel + "UnSelectUI/UnlockByDiamondButton"));
  EXPECT_FALSE(Has(offer, kPanel + "SelectUI/SelectButton"));
  EXPECT_FALSE(Has(offer, kPanel + "SelectUI/ColorBoard/ColorButton"));
  EXPECT_EQ(offer["progress"]["cars"]["Normal_02"]["isGet"], 0);
  EXPECT_EQ(offer["texts"]["RunScreens/DiamondPanel/Text"], "1000");

  // Each class opens on its first car; the VIP one cannot be had here.
  for (const auto& [file, car] : {std::pair{"classic.json", "Classic_01"}, {"ultimate.json", "Ultimate_01"}, {"vip.json", "VIP_01"}}) {
    SCOPED_TRACE(file);
    const auto d = r.Dump(file);
    EXPECT_EQ(d["texts"][kPanel + "CarName"], car);
    EXPECT_EQ(d["buttons"][kPanel + "TopButton/" + std::string(car).substr(0, std::string(car).find('_'))]["isOn"], true);
  }
  const auto vip = r.Dump("vip.json");
  EXPECT_EQ(vip["texts"][kPanel + "UnSelectUI/Unavailable"], "NOT AVAILABLE");
  EXPECT_FALSE(Has(vip, kPanel + "UnSelectUI/UnlockByDiamondButton"));
  EXPECT_EQ(r.Dump("classic.json")["texts"][kPanel + "UnSelectUI/UnlockByDiamondButton/Text"], "1500");

  // Bought: 300 of the 1000 diamonds paid, owned in the save, the owner's controls in.
  const auto bought = r.Dump("bought.json");
  EXPECT_EQ(bought["texts"][kPanel + "CarName"], "Normal_02");
  EXPECT_EQ(bought["prefs"]["diamond"], 700);
  EXPECT_EQ(bought["texts"]["RunScreens/DiamondPanel/Text"], "700");
  EXPECT_EQ(bought["progress"]["cars"]["Normal_02"]["isGet"], 1);
  EXPECT_TRUE(Has(bought, kPanel + "SelectUI/SelectButton"));
  EXPECT_FALSE(Has(bought, kPanel + "UnSelectUI/UnlockByDiamondButton"));

  // The board's four colours are out; the third is the car's now.
  const auto painted = r.Dump("painted.json");
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(Has(painted, kPanel + "SelectUI/ColorBoard/Color" + std::to_string(k))) << k;
  EXPECT_EQ(painted["progress"]["cars"]["Normal_02"]["colorId"], 3);

  const auto selected = r.Dump("selected.json");
  EXPECT_EQ(selected["prefs"]["curSelectCarType"], 1);
  EXPECT_EQ(selected["prefs"]["curSelectCar"], 1);
  EXPECT_EQ(selected["texts"][kPanel + "SelectImage/Text"], "SELECTED");
  ExpectBoughtCar(selected["game"]["car"], "selected");

  const auto home = r.Dump("home.json");
  EXPECT_TRUE(home["screens"]["StartPanel"]);
  ExpectBoughtCar(home["game"]["car"], "home");

  const auto run = r.Dump("run.json");
  EXPECT_TRUE(run["game"]["IsStartGame"]);
  ExpectBoughtCar(run["game"]["car"], "run");

  const auto result = r.Dump("result.json");
  EXPECT_TRUE(result["screens"]["SettlementPanel"]);
  ExpectBoughtCar(result["game"]["resultCar"], "result");

  for (const char* shot : {"owned.png", "offer.png", "locked.png", "bought.png", "colours.png", "home.png", "run.png",
                           "result.png"}) {
    const std::string png = r.File(shot);
    ASSERT_GT(png.size(), 1000u) << shot;
    EXPECT_EQ(png.substr(1, 3), "PNG") << shot;
  }

  // A new launch on the same data drives the same car in the same colour, still owned and paid for.
  std::ofstream(r.dir / "again.txt") << "at 1.0 dump again.json\n";
  GameRun g = RunGame("--headless --seed 1 --script " + QuoteArg((r.dir / "again.txt").string()) + " --data-dir " +
                          QuoteArg((r.dir / "data").string()),
                      r.dir / "stderr2.txt");
  ASSERT_EQ(g.exitCode, 0) << r.File("stderr2.txt");
  const auto again = r.Dump("again.json");
  ExpectBoughtCar(again["game"]["car"], "relaunch");
  EXPECT_EQ(again["progress"]["cars"]["Normal_02"]["isGet"], 1);
  EXPECT_EQ(again["prefs"]["diamond"], 700);
}

}  // namespace
