// The list of our other games as it comes from outside, and the icon pictures its rows download:
// a list is read whole or refused with a reason, what is read writes back in the format and
// reads back the same, and a picture decodes within its size limit or not at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCommon.hpp"
#include "engine/render/Image.hpp"
#include "promo/ORBAGameCenter.hpp"
#include "promo/ORBAGameCenterListItem.hpp"

namespace {

using List = ORBAGameCenter::JsonData;

nlohmann::json ToFormat(const List& list) {
  nlohmann::json data = nlohmann::json::array();
  for (const auto& inner : list.data) {
    nlohmann::json ads = nlohmann::json::array();
    for (const auto& a : inner.ads)
      ads.push_back({{"label", a.label}, {"icon", a.icon}, {"app", a.app}, {"cta", a.cta}, {"desc", a.desc},
                     {"bigpic", a.bigpic}, {"video", a.video}, {"clickUrl", a.clickUrl}, {"rank", a.rank},
                     {"size", a.size}, {"clickTracking", a.clickTracking}, {"impressionTracking", a.impressionTracking}});
    data.push_back({{"position", inner.position}, {"ads", ads}});
  }
  return {{"data", data}};
}

void ReadList(const std::string& text) {
  List list;
  std::string why;
  if (!ORBAGameCenter::ParseList(text, list, &why)) {
    fuzz::Check(!why.empty(), "a list refused without a reason");
    return;
  }
  const std::string again = ToFormat(list).dump();
  if (again.size() > (256u << 10)) return;  // empty fields written out can outgrow the limit
  List second;
  fuzz::Check(ORBAGameCenter::ParseList(again, second, &why), "a list written back does not read: " + why);
  fuzz::Check(ToFormat(second) == ToFormat(list), "a list written back reads differently");
}

void Icon(std::string_view bytes) {
  engine::Image picture;
  std::string why;
  if (!engine::Image::Decode(bytes, picture, ORBAGameCenterListItem::kMaxIconSide, &why)) {
    fuzz::Check(picture.Empty() && picture.pixels.empty(), "a refused picture left pixels");
    fuzz::Check(!why.empty(), "a picture refused without a reason");
    return;
  }
  const int side = ORBAGameCenterListItem::kMaxIconSide;
  fuzz::Check(picture.width > 0 && picture.height > 0 && picture.width <= side && picture.height <= side,
              "a decoded picture outside the size limit");
  fuzz::Check(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height * 4,
              "a decoded picture's pixels do not match its size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadList(text);
  Icon(text);
  return 0;
}
