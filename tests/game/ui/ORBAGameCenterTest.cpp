/*
 * Puts the promo list screen into the shared screens world and checks its rows, icons, store links
 * and the way in from the settings. Most tests turn ads into JSON with ListJson and pass it to
 * Make, which has to set the text before the first frame, because the screen reads its list then.
 * The icon tests serve pictures from a local HTTP server and wait in UntilIconsEnd, as downloads
 * need real time while the screen moves on by frames. Rows are read back through the screen's
 * items, where the first itemCount hold ads and the rest are placeholders.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ScreensWorld.hpp"
#include "engine/core/Debug.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/render/Image.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "promo/ORBAGameCenter.hpp"
#include "promo/ORBAGameCenterListItem.hpp"
#include "settings/SettingPanel.hpp"
#include "support/LocalHttpServer.hpp"
#include "game/settings/RecordingServices.hpp"

using namespace engine;

namespace {

// The parts of an ad that the tests vary; ListJson makes up the other fields, partly from the
// label.
struct Ad {
  std::string label, icon, clickUrl;
};

// Wraps the ads in one block at position "list". A label of "Game0" also gives the app
// "org.skidline.Game0" and the description "About Game0".
std::string ListJson(const std::vector<Ad>& ads) {
  // Made an array explicitly: a default json value is null, so without ads the text would hold
  // null in place of [].
  nlohmann::json list = nlohmann::json::array();
  for (const Ad& a : ads)
    list.push_back({{"label", a.label}, {"icon", a.icon}, {"app", "org.skidline." + a.label}, {"cta", "PLAY"},
                    {"desc", "About " + a.label}, {"clickUrl", a.clickUrl}, {"clickTracking", nlohmann::json::array()},
                    {"rank", "1"}});
  // The extra braces count: nlohmann reads a list of string-keyed pairs as an object, so "data"
  // becomes an array holding one object.
  return nlohmann::json{{"data", {{{"position", "list"}, {"ads", list}}}}}.dump();
}

// Labels and store addresses end in the row's index, so a test can tell from a title which ad a
// row was given.
std::vector<Ad> Numbered(int n, const std::string& icon = "") {
  std::vector<Ad> ads;
  for (int i = 0; i < n; ++i) ads.push_back({"Game" + std::to_string(i), icon, "https://store.example/" + std::to_string(i)});
  return ads;
}

// An icon as our own tools make them: a coloured disc with a ring on a dark square, as PNG bytes.
std::string IconPng(int side, glm::u8vec4 colour) {
  Image img(side, side, {20, 24, 40, 255});
  // Half the side serves both as the centre and as the unit of length for the distances below.
  const float c = side / 2.0f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Measured from pixel centres, with 1 at the middle of an edge. For side 64 the disc reaches
      // about 19.8 pixels out and the ring runs from about 23.7 to 27.5; the gap between them
      // stays dark.
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      if (d < 0.62f) img.Set(x, y, colour);
      else if (d > 0.74f && d < 0.86f) img.Set(x, y, {255, 255, 255, 255});
    }
  const std::string path = "promo_icon_tmp.png";
  EXPECT_TRUE(img.SavePng(path));
  // Binary mode matters: newline translation on some platforms would damage the PNG bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

}  // namespace

class ORBAGameCenterTest : public uitest::ScreensWorld {
 protected:
  // A list screen of its own reading `text`, built at its first frame.
  ORBAGameCenter* Make(const std::string& text) {
    // Without the RunScreens canvas the screen is made with no parent.
    GameObject* canvas = GameObject::Find("RunScreens");
    GameObject* obj = Instantiate(Resources::Load<Prefab>("Prefab/UI/ORBAGameCenter"), canvas ? canvas->transform() : nullptr);
    auto* gc = obj ? obj->GetComponent<ORBAGameCenter>() : nullptr;
    if (!gc) return nullptr;
    // Has to come between Instantiate and Frame, since the list is built in that first frame.
    gc->testCase = std::make_shared<TextAsset>("test list", text);
    Frame();
    return gc;
  }
  // Positions fall as the index grows, because rows are laid out downwards.
  static float RowY(ORBAGameCenter* gc, int i) {
    return gc->items[i]->gameObject()->GetComponent<ui::RectTransform>()->anchoredPosition.y;
  }
  // A placeholder row keeps its title hidden, so the title's active state tells whether an ad was
  // put in.
  static bool Filled(ORBAGameCenter* gc, int i) {
    return Part(gc->items[i].Get(), "Title")->activeSelf();
  }
  static std::string Background(ORBAGameCenter* gc, int i) {
    auto* img = Part(gc->items[i].Get(), "Background")->GetComponent<ui::Image>();
    return img->sprite ? img->sprite->name : "";
  }
  // Frames (with a little real time for the server) until every filled row's icon has ended.
  static void UntilIconsEnd(ORBAGameCenter* gc) {
    // Gives up after 600 rounds, which is at least 6 seconds of real time. An outcome is set on
    // failure as well as on success, so a refused icon ends the wait too.
    for (int f = 0; f < 600; ++f) {
      bool pending = false;
      for (int i = 0; i < gc->itemCount; ++i) pending = pending || gc->items[i]->iconOutcome.empty();
      if (!pending) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frame();
    }
    // FAIL returns only from this helper; the calling test goes on to its own checks.
    FAIL() << "icons still loading";
  }
};

TEST_F(ORBAGameCenterTest, RowsAndContentHeightFollowTheList) {
  // There are never fewer than six rows. The heights fit 405 per row plus 75: 6 * 405 + 75 = 2505
  // and 8 * 405 + 75 = 3315.
  struct Case {
    int ads, rows, height;
  } cases[] = {{0, 6, 2505}, {3, 6, 2505}, {6, 6, 2505}, {8, 8, 3315}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ads) + " ads");
    ORBAGameCenter* gc = Make(ListJson(Numbered(c.ads)));
    ASSERT_TRUE(gc);
    ASSERT_EQ(static_cast<int>(gc->items.size()), c.rows);
    EXPECT_EQ(gc->itemCount, c.ads);
    EXPECT_FLOAT_EQ(gc->scoreViewContent->size().y, static_cast<float>(c.height));
    // Rows are measured from the placeholder: row 0 lies 405 below it, row 1 lies 810 below.
    const float a = gc->scoreViewPlaceholder->transform()->localPosition().y;
    for (int i = 0; i < c.rows; ++i) {
      EXPECT_EQ(gc->items[i]->gameObject()->name, "item" + std::to_string(i));
      EXPECT_EQ(Filled(gc, i), i < c.ads) << "row " << i;
      // One rhythm from the first row to the last, added rows included: each below the one before.
      EXPECT_FLOAT_EQ(RowY(gc, i), a - 405.0f - 405.0f * i) << "row " << i;
      EXPECT_EQ(Background(gc, i), i % 2 ? gc->bk1 : gc->bk0) << "row " << i;
    }
    // With no ads there is no last filled row, and the index would be -1.
    if (c.ads > 0) {
      EXPECT_EQ(TextOf(gc->items[c.ads - 1].Get(), "Title"), "Game" + std::to_string(c.ads - 1));
    }
    // The last row ends inside the content.
    EXPECT_GE(RowY(gc, c.rows - 1) - 405.0f / 2, -static_cast<float>(c.height));
    // If both names were equal, the alternation checked above would prove nothing.
    EXPECT_NE(gc->bk0, gc->bk1);
  }
}

TEST_F(ORBAGameCenterTest, AListThatCannotBeReadShowsNoRowsAndLogsOnce) {
  // Well-formed JSON, so this one is about deep nesting in the wrong place and not about syntax.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // Some of these fail to parse; others parse but have the wrong shape, such as a number for a
  // label, a string for the ads or an object for the data.
  const char* cases[] = {"", "not json", "[1, 2]", R"({"data": [{"ads": [{"label": 5}]}]})",
                         R"({"data": [{"ads": "x"}]})", R"({"data": {"ads": []}})"};
  std::vector<std::string> texts(std::begin(cases), std::end(cases));
  texts.push_back(R"({"data": )" + deep + "}");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    // Capturing starts before Make, because the list is read and the error logged inside it.
    LogCapture log;
    ORBAGameCenter* gc = Make(text);
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->itemCount, 0);
    // The six rows are still there, as placeholders.
    EXPECT_EQ(gc->items.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Filled(gc, i));
    EXPECT_FALSE(gc->listError.empty());
    EXPECT_EQ(log.Count("ORBAGameCenter: list"), 1);
  }
}

TEST_F(ORBAGameCenterTest, IconsComeOnlyAsSanePicturesFromWebAddresses) {
  // The answers outlive the server: its threads may still be answering the stalled request
  // when the test ends.
  const std::string good = IconPng(64, {250, 120, 40, 255});
  const std::string wide = IconPng(1500, {40, 200, 90, 255});  // small file, too many pixels
  LocalHttpServer server;
  auto& s = server.server();
  s.Get("/good.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(good, "image/png"); });
  // Half of a good file: it begins as a PNG but its data breaks off.
  s.Get("/truncated.png", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(good.substr(0, good.size() / 2), "image/png");
  });
  s.Get("/wide.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(wide, "image/png"); });
  // The picture comes first and 2 MiB of zeros follow, so the start of the answer looks as good as
  // /good.png and the size is what sets it apart.
  s.Get("/heavy.png", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(good + std::string(2u << 20, '\0'), "image/png");  // over the answer limit
  });
  s.Get("/page.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content("<html>hi</html>", "text/html"); });
  // Answers after 1.5 s, well past the 0.3 s that the row is given below.
  s.Get("/stall.png", [&](const httplib::Request&, httplib::Response& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    r.set_content(good, "image/png");
  });
  server.Start();

  // Each address is paired with words expected in the row's outcome. The server has no handler for
  // /missing.png, which gives the 404.
  const std::vector<std::pair<std::string, std::string>> icons = {
      {server.Url("/good.png"), "ok"}, {server.Url("/stall.png"), ""}, {server.Url("/truncated.png"), ""}, {server.Url("/wide.png"), ""},
      {server.Url("/heavy.png"), ""}, {server.Url("/page.png"), ""}, {server.Url("/missing.png"), "404"},
      {"javascript:alert(1)", "not an http"}, {"file:///etc/passwd", "not an http"}};
  std::vector<Ad> ads;
  for (size_t i = 0; i < icons.size(); ++i) ads.push_back({"Game" + std::to_string(i), icons[i].first, "https://store.example/"});

  // The rows' timeout is set before the downloads start: build by hand so the stall is short.
  GameObject* canvas = GameObject::Find("RunScreens");
  GameObject* obj = Instantiate(Resources::Load<Prefab>("Prefab/UI/ORBAGameCenter"), canvas ? canvas->transform() : nullptr);
  auto* gc = obj->GetComponent<ORBAGameCenter>();
  // An object without data brings no ads, so every row is still free when the loop below fills
  // them.
  gc->testCase = std::make_shared<TextAsset>("test list", "{}");
  Frame();
  LogCapture log;
  for (const Ad& ad : ads) {
    // AddItem fills the row at itemCount, so that row gets its short timeout just before. Rows
    // beyond the first six do not exist yet at this point; the stalled icon is the second ad and
    // so is covered.
    if (gc->itemCount < static_cast<int>(gc->items.size())) gc->items[gc->itemCount]->iconTimeoutSeconds = 0.3f;
    gc->AddItem(ad.icon, ad.label, "", ad.clickUrl, "");
  }
  UntilIconsEnd(gc);
  // Row 1 had the stalled icon, so it still shows the template's picture and serves as the
  // reference for the other refused rows.
  const auto templateSprite = Part(gc->items[1].Get(), "Icon")->GetComponent<ui::Image>()->sprite;
  for (size_t i = 0; i < icons.size(); ++i) {
    ORBAGameCenterListItem* row = gc->items[i].Get();
    SCOPED_TRACE(icons[i].first + ": " + row->iconOutcome);
    auto* img = Part(row, "Icon")->GetComponent<ui::Image>();
    EXPECT_TRUE(img->gameObject()->activeSelf());
    if (i == 0) {
      EXPECT_TRUE(row->iconLoaded);
      ASSERT_TRUE(img->sprite);
      EXPECT_EQ(img->sprite->width, 64);
      continue;
    }
    EXPECT_FALSE(row->iconLoaded);
    EXPECT_NE(row->iconOutcome, "ok");
    EXPECT_NE(row->iconOutcome.find(icons[i].second), std::string::npos);
    EXPECT_EQ(img->sprite, templateSprite);  // the template's picture stays
    EXPECT_TRUE(log.Contains(row->gameObject()->name + ": icon"));
  }
}

TEST_F(ORBAGameCenterTest, TheButtonOpensOnlyWebStorePages) {
  std::vector<std::string> opened;
  // The recorder notes opened addresses in the local vector instead of passing them to the device.
  DeviceServices::Set(std::make_unique<RecordingServices>(&opened));
  ORBAGameCenter* gc = Make(ListJson({{"Web", "", "https://store.example/web"},
                                      {"Plain", "", "http://store.example/plain"},
                                      {"Script", "", "javascript:alert(document.cookie)"},
                                      {"Local", "", "file:///data/data/secret"}}));
  ASSERT_TRUE(gc);
  gc->OnSetORBAGameCenterActive(true);
  // Lets the opening transition finish, so that the taps land on the buttons where they come to
  // rest.
  Play(0.4);
  for (int i = 0; i < 2; ++i) Tap(Part(gc->items[i].Get(), "Button"));
  // The refused ones are tapped through the button's press: they may sit below the view.
  for (int i = 2; i < 4; ++i) gc->items[i]->btnAction->Press();
  // The recorder points at the local vector, so it is removed before the vector goes out of scope.
  DeviceServices::Set(nullptr);
  // Compares the whole list: a refused address must leave no entry, and the order is that of the
  // taps.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/web", "http://store.example/plain"}));
  Tap(Part(gc, "SetActive/CloseButton"));
  Play(0.4);
  EXPECT_FALSE(gc->IsContentActive());
}

TEST_F(ORBAGameCenterTest, SettingsMoreGamesOpensTheList) {
  SettingPanel* settings = SettingPanel::Instance();
  ASSERT_TRUE(settings);
  settings->OnSetSettingPanelActive(true);
  Play(0.5);
  EXPECT_FALSE(ORBAGameCenter::Instance());  // made only when asked for
  Tap(Part(settings, "SetActive/MoreGamesButton"));
  ORBAGameCenter* gc = ORBAGameCenter::Instance();
  ASSERT_TRUE(gc);
  Play(0.5);
  EXPECT_TRUE(gc->IsContentActive());
  // The shipped sample list: four games of our own.
  EXPECT_EQ(gc->listError, "");
  EXPECT_EQ(gc->itemCount, 4);
  EXPECT_EQ(TextOf(gc->items[0].Get(), "Title"), "Pebble Pilot");
  Tap(Part(gc, "SetActive/CloseButton"));
  Play(0.5);
  EXPECT_FALSE(gc->IsContentActive());
  EXPECT_EQ(ORBAGameCenter::Open(), gc);  // the same screen again, list kept
  Play(0.5);
  EXPECT_TRUE(gc->IsContentActive());
  // Still four: opening again must not append the list a second time.
  EXPECT_EQ(gc->itemCount, 4);
}

// The list with real icons from a local server, drawn offscreen to render_out/promo.png to be
// looked at; the test checks that the icons arrived and the picture was drawn.
#include "engine/render/Camera.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/CanvasDraw.hpp"

TEST_F(ORBAGameCenterTest, PictureWithIconsFromALocalServer) {
  std::string error;
  auto device = CreateGraphicsDevice({DeviceKind::Surfaceless, 540, 960}, &error);
  if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
  const glm::u8vec4 colours[] = {{250, 120, 40, 255}, {70, 180, 250, 255}, {120, 220, 90, 255},
                                 {230, 80, 160, 255}, {250, 210, 60, 255}, {160, 110, 250, 255}, {60, 220, 200, 255}};
  std::vector<std::string> pngs;
  // Filled completely before the server starts, as its threads then read the vector without a
  // lock.
  for (const auto& c : colours) pngs.push_back(IconPng(128, c));
  LocalHttpServer server;  // after the answers, which it reads until it stops
  server.server().Get(R"(/icon/(\d+)\.png)", [&](const httplib::Request& req, httplib::Response& r) {
    const size_t i = std::stoul(req.matches[1]);
    // There are seven pictures, indices 0 to 6, so the eighth ad's /icon/7.png is answered with
    // 404.
    if (i < pngs.size()) r.set_content(pngs[i], "image/png");
    else r.status = 404;
  });
  server.Start();
  std::vector<Ad> ads;
  const char* names[] = {"Pebble Pilot", "Lantern Lane", "Crate Tower", "Moss Garden", "Kite Harbour", "Tin Orchestra", "Glass Canyon", "Night Ferry"};
  for (int i = 0; i < 8; ++i) ads.push_back({names[i], server.Url("/icon/" + std::to_string(i) + ".png"), "https://store.example/"});
  ORBAGameCenter* gc = Make(ListJson(ads));
  ASSERT_TRUE(gc);
  UntilIconsEnd(gc);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(gc->items[i]->iconLoaded) << i;
  EXPECT_FALSE(gc->items[7]->iconLoaded);  // the server has no eighth icon: template kept
  gc->OnSetORBAGameCenterActive(true);
  Play(0.5);

  // The overlay draws the UI canvases into the frame; its id is kept so that it can be removed at
  // the end.
  int overlay = RenderSystem::Get().AddOverlay([](Renderer& r, int w, int h) { ui::DrawCanvases(&r, w, h); });
  GameObject::Find("Main Camera")->AddComponent<Camera>();
  std::filesystem::create_directories("render_out");
  // The device is attached for a single frame only. The capture has to be requested before that
  // frame runs, and detaching afterwards leaves the render system without a pointer to this test's
  // local device.
  auto shot = [&](const std::string& name) {
    RenderSystem::Get().SetDevice(device.get());
    RenderSystem::Get().CaptureNextFrame();
    Frame();
    RenderSystem::Get().SetDevice(nullptr);
    const Image& img = RenderSystem::Get().Captured();
    ASSERT_EQ(img.width, 540);
    EXPECT_TRUE(img.SavePng("render_out/promo_" + name + ".png"));
  };
  shot("top");
  // Scrolled to the end: rows 7 and 8 below the others.
  if (auto* scroll = Part(gc, "SetActive/Scroll View")->GetComponent<ui::ScrollRect>()) scroll->SetVerticalNormalizedPosition(0.0f);
  // One frame for the new scroll position to take effect before the shot.
  Frame();
  shot("bottom");
  RenderSystem::Get().RemoveOverlay(overlay);
}
