// The readers of the shipped data and the saves, with a save -> re-read round trip for every
// record that has a save form: what we write must read back whole, and write the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "data/DataJson.hpp"

namespace {

template <class R, class ToSave, class Read>
void RoundTrip(const R& read, ToSave toSave, Read reRead, const char* what) {
  if (!read.ok) return;
  std::vector<DataJson> objects;
  for (const auto& item : read.items) objects.push_back(ToJson(toSave(*item)));
  const std::string saved = SaveLinesText(objects);
  if (objects.empty()) {
    fuzz::Check(IsBlankText(saved), std::string(what) + ": an empty list saved as text");
    return;
  }
  auto again = reRead(saved);
  fuzz::Check(again.ok, std::string(what) + ": a saved list does not read back: " + again.error);
  fuzz::Check(again.items.size() == read.items.size(), std::string(what) + ": the round trip changed the count");
  std::vector<DataJson> second;
  for (const auto& item : again.items) second.push_back(ToJson(toSave(*item)));
  fuzz::Check(SaveLinesText(second) == saved, std::string(what) + ": the second save differs from the first");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadTrackJsonArray(text);
  ReadLevelJsonArray(text);
  JsonArrayCount(text);
  RoundTrip(ReadCarDataArray(text), ToSaveCarData, ReadCarDataArray, "cars");
  RoundTrip(ReadAchievementArray(text), ToSaveAchievementData, ReadAchievementArray, "achievements");
  RoundTrip(ReadCheckPointArray(text, true), ToSaveCheckPointData,
            [](const std::string& t) { return ReadCheckPointArray(t, true); }, "levels");
  ReadCheckPointArray(text, false);
  return 0;
}
