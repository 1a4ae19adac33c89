/*
 * Turns JSON text into game records, and game records back into JSON text. The public readers hand
 * ReadArray a function for one element; ReadArray parses the text under fixed limits, wraps each
 * element in an ElementReader and gathers the records, and a structural fault thrown below it
 * turns into an error with no items. Saving runs in three steps: a ToSave function flattens the
 * record, ToJson gives it ordered keys, and SaveLinesText joins the objects into the file's text.
 * The two directions are tied by key names and value forms, so what ToJson writes must satisfy the
 * reader of the same record.
 */
#include "data/DataJson.hpp"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/Debug.hpp"

namespace {

// Records are flat: an array of objects holding at most one more array of objects.
constexpr engine::JsonLimits kDataLimits{1u << 20, 8};

// The whole text as a float, as from_chars reads it. The browser build's C++ library has no
// floating-point from_chars or to_chars: there strtof and the shortest %g that reads back stand in.
bool FloatFrom(std::string_view s, float& out) {
#ifdef __EMSCRIPTEN__
  // strtof would skip leading white space and take a plus sign or hexadecimal, all of which
  // from_chars refuses, so they are turned away first to keep both builds accepting the same
  // files. An empty text must go too: strtof would stop at its start, which is also its end, and
  // pass the test below.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())) || s.front() == '+' ||
      s.find_first_of("xX") != std::string_view::npos)
    return false;
  // strtof needs a terminating zero, which a trimmed view into a longer string does not have at
  // its end.
  const std::string text(s);
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would look like a failure.
  errno = 0;
  out = std::strtof(text.c_str(), &end);
  // The whole text must be used up: for "3.5abc" the parse stops at the "a" and the text is
  // refused.
  return errno == 0 && end == text.c_str() + text.size();
#else
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
#endif
}

// A structural fault in one element; caught at the array level, never leaves this file.
struct FormatFault {
  std::string what;
};

// Reads one element, collecting the enumeration complaints to be logged once all is read.
class ElementReader {
 public:
  // Keeps references only, so a reader must not outlive the parsed document or the complaint list;
  // ReadArray builds a new one for each element.
  ElementReader(const DataJson& element, size_t index, std::vector<std::string>& complaints)
      : e_(element), index_(index), complaints_(complaints) {
    if (!e_.is_object()) Fail("element is not an object");
  }

  // A key that is present with a null value counts as found; the typed getters then refuse the
  // null, while NameOrNull lets it through. The reference points into the document.
  const DataJson& Value(const char* key) const {
    auto it = e_.find(key);
    if (it == e_.end()) Fail(std::string("missing key \"") + key + "\"");
    return *it;
  }

  int Int(const char* key) const {
    const DataJson& v = Value(key);
    // The test is on the JSON type, not the value: 3 passes, but 3.0 and "3" both fail the array.
    // Keys that may hold text go through IntFromText instead.
    if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" is not an integer");
    return ToInt(v, key);
  }

  bool Bool(const char* key) const {
    const DataJson& v = Value(key);
    if (!v.is_boolean()) Fail(std::string("\"") + key + "\" is not a boolean");
    return v.get<bool>();
  }

  std::string String(const char* key) const {
    const DataJson& v = Value(key);
    if (!v.is_string()) Fail(std::string("\"") + key + "\" is not a string");
    return v.get<std::string>();
  }

  // A number or a string holding one: the value's text is what is parsed.
  int IntFromText(const char* key) const {
    const DataJson& v = Value(key);
    if (v.is_number_integer()) return ToInt(v, key);
    if (v.is_string()) {
      // " 12 " is trimmed and gives 12. "12.5" stops at the point, so the end test fails, and
      // from_chars takes no leading plus, so "+5" fails as well.
      std::string_view s = Trim(v.get_ref<const std::string&>());
      int out = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
      if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
    }
    // Every path that found no value ends here; no return follows because Fail always throws.
    Fail(std::string("\"") + key + "\" is not an integer number or text");
  }

  // Only finite numbers: "inf", "nan" or a value past the float range would otherwise be driven
  // with and written back.
  float FloatFromText(const char* key) const {
    const DataJson& v = Value(key);
    if (v.is_number()) {
      const auto out = static_cast<float>(v.get<double>());
      if (std::isfinite(out)) return out;
    } else if (v.is_string()) {
      std::string_view s = Trim(v.get_ref<const std::string&>());
      // FloatFrom refuses a leading plus in both builds, so one is dropped here: "+3.5" reads as
      // 3.5, while "++3.5" still fails.
      if (!s.empty() && s.front() == '+') s.remove_prefix(1);
      float out = 0;
      if (FloatFrom(s, out) && std::isfinite(out)) return out;
    }
    Fail(std::string("\"") + key + "\" is not a finite number or numeric text");
  }

  std::vector<int> IntArray(const char* key) const {
    const DataJson& v = Value(key);
    if (!v.is_array()) Fail(std::string("\"") + key + "\" is not an array");
    std::vector<int> out;
    out.reserve(v.size());
    // One bad entry fails the whole array of records, not just this list. An empty list is
    // accepted and gives an empty vector.
    for (const DataJson& n : v) {
      if (!n.is_number_integer()) Fail(std::string("\"") + key + "\" holds a non-integer");
      out.push_back(ToInt(n, key));
    }
    return out;
  }

  // An enumeration named by text: the key must be there, but any value is accepted; the caller
  // maps a text outside its table (or a null) to its fallback and complains.
  const std::string* NameOrNull(const char* key) const {
    // The pointer leads into the document's own string, so it is good only while ReadArray still
    // holds the document; copy the text to keep it longer.
    const DataJson& v = Value(key);
    return v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
  }

  void Complain(const char* text) const { complaints_.emplace_back(text); }

  // The index counts from zero, so a fault in the third record reads "element 2: ...".
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatFault{"element " + std::to_string(index_) + ": " + what};
  }

 private:
  int ToInt(const DataJson& v, const char* key) const {
    // Unsigned values are compared before any signed conversion. Read as int64_t,
    // 18446744073709551615 would turn into -1 and slip through the range test below; here it is
    // above the int maximum and fails, as does 2147483648.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        Fail(std::string("\"") + key + "\" is out of range");
      return static_cast<int>(u);
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      Fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(i);
  }

  // Shortens the view without copying. A text of white space alone ends up empty, which both
  // number parsers refuse. The casts are needed because isspace is undefined for negative char
  // values.
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
  }

  const DataJson& e_;
  size_t index_;
  std::vector<std::string>& complaints_;
};

// The result starts as not ok and is marked ok only at the very end, so each early return reports
// failure. The document dies with this call, so readOne must return records that own their data.
// Only FormatFault is caught; other exceptions pass to the caller.
template <class T, class ReadOne>
DataReadResult<T> ReadArray(const std::string& text, ReadOne readOne, bool logComplaints = true) {
  DataReadResult<T> result;
  DataJson doc;
  if (!engine::ParseBoundedJson(text, doc, &result.error, kDataLimits)) return result;
  if (!doc.is_array()) {
    result.error = "the top level is not an array";
    return result;
  }
  std::vector<std::string> complaints;
  try {
    result.items.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
      ElementReader r(doc[i], i, complaints);
      result.items.push_back(readOne(r));
    }
  } catch (const FormatFault& fault) {
    // Records read before the fault are dropped, so a caller sees all of the array or none of it.
    // The gathered complaints go unused on this path.
    result.items.clear();
    result.error = fault.what;
    return result;
  }
  if (logComplaints) {
    LogDataComplaints(complaints);
  } else {
    result.complaints = std::move(complaints);
  }
  result.ok = true;
  return result;
}

// The steps are nested objects that no ElementReader wraps, so they are checked by hand, and their
// faults carry the index of the outer recipe.
TrackJsonData ReadRecipe(const ElementReader& r) {
  int trackNum = r.IntFromText("TrackNum");
  const DataJson& steps = r.Value("TrackType");
  if (!steps.is_array()) r.Fail("\"TrackType\" is not an array");
  std::vector<TrackJsonTrackType> trackType;
  trackType.reserve(steps.size());
  for (const DataJson& step : steps) {
    if (!step.is_object()) r.Fail("a \"TrackType\" step is not an object");
    auto name = step.find("curveName");
    auto straight = step.find("straightNum");
    // The end test has to come first, since a missing key gives an iterator that must not be
    // dereferenced.
    if (name == step.end() || !name->is_string())
      r.Fail("a \"TrackType\" step lacks a text \"curveName\"");
    if (straight == step.end() || !straight->is_number_integer())
      r.Fail("a \"TrackType\" step lacks an integer \"straightNum\"");
    trackType.push_back({name->get<std::string>(), straight->get<int>()});
  }
  return TrackJsonData(trackNum, std::move(trackType));
}

}  // namespace

// Serves both recipe files that LoadData reads, the one for the endless levels and the one for the
// check points.
DataReadResult<TrackJsonData> ReadTrackJsonArray(const std::string& text) {
  return ReadArray<TrackJsonData>(text, ReadRecipe);
}

DataReadResult<LevelJsonData> ReadLevelJsonArray(const std::string& text) {
  return ReadArray<LevelJsonData>(text, [](const ElementReader& r) {
    // The values are read into locals because the order in which call arguments are evaluated is
    // not fixed; this way the first fault reported is always that of the earliest key.
    int level = r.IntFromText("Level");
    float moveSpeed = r.FloatFromText("MoveSpeed");
    std::vector<int> trackNums = r.IntArray("TrackNums");
    int coinNum = r.IntFromText("CoinNum");
    return LevelJsonData(level, moveSpeed, std::move(trackNums), coinNum);
  });
}

namespace {

DataReadResult<std::shared_ptr<CarData>> ReadCars(const std::string& text, bool logComplaints) {
  return ReadArray<std::shared_ptr<CarData>>(text, [](const ElementReader& r) {
    auto car = std::make_shared<CarData>();
    const std::string* type = r.NameOrNull("carType");
    // A null, a number and an unknown name all end as nullopt, so they share one outcome: a
    // complaint, and a car that keeps the type it was built with. A missing key has already thrown
    // in NameOrNull.
    std::optional<CarType> carType = type ? CarTypeFromName(*type) : std::nullopt;
    if (carType) {
      car->SetCarType(*carType);
    } else {
      r.Complain("错误！！！配置表输入错误车辆类型");
    }
    car->SetCarName(r.String("carName"));
    const std::string* unlock = r.NameOrNull("unlockType");
    std::optional<UnlockType> unlockType = unlock ? UnlockTypeFromName(*unlock) : std::nullopt;
    if (unlockType) {
      car->SetUnlockType(*unlockType);
    } else {
      r.Complain("错误！！！配置表输入错误车辆解锁类型");
    }
    car->SetUnlockCost(r.Int("unlockCost"));
    car->SetIsGet(r.Int("isGet"));
    car->SetColorId(r.Int("colorId"));
    return car;
  }, logComplaints);
}

}  // namespace

DataReadResult<std::shared_ptr<CarData>> ReadCarDataArray(const std::string& text) {
  return ReadCars(text, true);
}

// LoadCarCollectData reads the save this way because it may yet discard it for the shipped list
// when the counts differ.
DataReadResult<std::shared_ptr<CarData>> ReadCarDataArrayQuietly(const std::string& text) {
  return ReadCars(text, false);
}

DataReadResult<std::shared_ptr<AchievementClass>> ReadAchievementArray(const std::string& text) {
  return ReadArray<std::shared_ptr<AchievementClass>>(text, [](const ElementReader& r) {
    auto a = std::make_shared<AchievementClass>();
    a->SetId(r.Int("id"));
    const std::string* label = r.NameOrNull("label");
    std::optional<LabelType> labelType = label ? LabelTypeFromName(*label) : std::nullopt;
    if (labelType) {
      a->SetLabeType(*labelType);
    } else {
      r.Complain("错误！！！加载的成就信息不可能不存在");
    }
    a->SetIsShowCumulative(r.Bool("isShowCumulative"));
    a->SetCondition(r.Int("condition"));
    a->SetDescirbe(r.String("describe"));
    const std::string* unlock = r.NameOrNull("unlockType");
    // Achievements take just these two names, compared directly rather than through
    // UnlockTypeFromName as cars do. Any other value complains, and the record stays in the list
    // with the unlock type it was built with.
    if (unlock && *unlock == "adv") {
      a->SetUnlockType(UnlockType::adv);
    } else if (unlock && *unlock == "diamond") {
      a->SetUnlockType(UnlockType::diamond);
    } else {
      r.Complain("错误！！！不可能其他的解锁类型");
    }
    a->SetUnlockCost(r.Int("unlockCost"));
    a->SetRewardDiamond(r.Int("rewardDiamond"));
    a->SetCurUnlockCost(r.Int("curUnlockCost"));
    a->SetStatus(r.Int("status"));
    return a;
  });
}

DataReadResult<std::shared_ptr<CheckPointClass>> ReadCheckPointArray(const std::string& text,
                                                                     bool takeCurUnlockCost) {
  return ReadArray<std::shared_ptr<CheckPointClass>>(text, [takeCurUnlockCost](
                                                               const ElementReader& r) {
    auto c = std::make_shared<CheckPointClass>();
    c->SetCheckPointName(r.String("checkPointName"));
    c->SetRank(r.Int("rank"));
    c->SetMoveSpeed(r.FloatFromText("MoveSpeed"));
    c->SetTrackNums(r.IntArray("TrackNums"));
    // Kept as plain text with no table behind it, so an unknown word passes without complaint, but
    // a null fails the whole array, unlike the unlock type of a car.
    c->SetUnlockType(r.String("unlockType"));
    c->SetUnlockCost(r.Int("unlockCost"));
    c->SetCostStars(r.Int("costStars"));
    c->SetComboNum(r.Int("comboNum"));
    c->SetHeartNum(r.Int("heartNum"));
    c->SetTotalHeartNum(r.Int("totalHeartNum"));
    c->SetRewardDiamondNum(r.Int("rewardDiamondNum"));
    c->SetHadStars(r.Int("hadStars"));
    c->SetStatus(r.Int("status"));  // no tile is bound yet, so nothing is announced
    c->SetIsPass(r.Bool("isPass"));
    // Must follow SetUnlockCost, as it may read that value back: with the flag false, an
    // unlockCost of 3 gives a current cost of 3. The key is then not even looked up, so it may be
    // absent.
    c->SetCurUnlockCost(takeCurUnlockCost ? r.Int("curUnlockCost") : c->unlockCost());
    return c;
  });
}

// Counts elements without looking inside them, so [1, 2] gives 2 although no reader would accept
// it. An empty array gives 0, which callers must keep apart from the -1 of a failure.
int JsonArrayCount(const std::string& text) {
  DataJson doc;
  if (!engine::ParseBoundedJson(text, doc, nullptr, kDataLimits) || !doc.is_array()) return -1;
  return static_cast<int>(doc.size());
}

// An empty text counts as blank because the loop does not run. LoadData then treats such a save as
// absent and turns to the shipped file.
bool IsBlankText(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

std::string FloatText(float value) {
  char buf[48];
#ifdef __EMSCRIPTEN__
  // Nine significant digits are enough to tell any two floats apart, so the loop need go no
  // further. For 3.5, one digit prints "4", which reads back differently; two digits print "3.5"
  // and the loop stops.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
#else
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  return std::string(buf, end);
#endif
}

SaveCarData ToSaveCarData(const CarData& car) {
  SaveCarData s;
  s.carType = CarTypeName(car.CarType());
  s.carName = car.CarName();
  s.unlockType = UnlockTypeName(car.UnlockType());
  s.unlockCost = car.UnlockCost();
  s.isGet = car.IsGet();
  s.colorId = car.ColorId();
  // Colour ownership is not in play: every colour is open to every car.
  s.isGetColor2 = 0;
  s.isGetColor3 = 0;
  s.isGetColor4 = 0;
  return s;
}

SaveAchievementDataClass ToSaveAchievementData(const AchievementClass& a) {
  SaveAchievementDataClass s;
  s.id = a.Id();
  // The fallback makes this a plain text, which is why ToJson writes the label directly and not
  // through TextOrNull.
  s.label = LabelTypeName(a.LabeType()).value_or("");
  s.isShowCumulative = a.IsShowCumulative();
  s.condition = a.Condition();
  s.describe = a.Descirbe();
  if (a.UnlockType() == UnlockType::diamond) {
    s.unlockType = "diamond";
  } else if (a.UnlockType() == UnlockType::adv) {
    s.unlockType = "adv";
  } else {
    // The save is not abandoned: unlockType is left as the new save record had it, and the
    // remaining fields are still copied.
    engine::Debug::Log("错误！！！错误的成就解锁类型unlockType");
  }
  s.unlockCost = a.UnlockCost();
  s.rewardDiamond = a.RewardDiamond();
  s.curUnlockCost = a.CurUnlockCost();
  s.status = a.Status();
  return s;
}

SaveCheckPointData ToSaveCheckPointData(const CheckPointClass& c) {
  SaveCheckPointData s;
  s.checkPointName = c.checkPointName();
  s.rank = c.rank();
  // The speed is saved as text, which FloatFromText accepts; the shortest form reads back to the
  // same float, so repeated saving and loading does not make it drift.
  s.MoveSpeed = FloatText(c.MoveSpeed());
  s.TrackNums = c.TrackNums();
  s.unlockType = c.unlockType();
  s.unlockCost = c.unlockCost();
  s.costStars = c.costStars();
  s.comboNum = c.comboNum();
  s.heartNum = c.heartNum();
  s.rewardDiamondNum = c.rewardDiamondNum();
  s.totalHeartNum = c.totalHeartNum();
  s.hadStars = c.hadStars();
  s.status = c.status();
  s.isPass = c.isPass();
  s.curUnlockCost = c.curUnlockCost();
  return s;
}

namespace {
// An absent text is written as an explicit null, not left out. NameOrNull demands the key but
// accepts a null, so such a record loads with a complaint, where a missing key would make the
// whole save unreadable.
DataJson TextOrNull(const std::optional<std::string>& s) {
  return s ? DataJson(*s) : DataJson(nullptr);
}
}  // namespace

DataJson ToJson(const SaveCarData& s) {
  // The ordered JSON type keeps keys as inserted, so the order of these assignments is the order
  // in the file. ReadCars does not ask for the isGetColor keys; it needs all the others.
  DataJson j = DataJson::object();
  j["carType"] = TextOrNull(s.carType);
  j["carName"] = s.carName;
  j["unlockType"] = TextOrNull(s.unlockType);
  j["unlockCost"] = s.unlockCost;
  j["isGet"] = s.isGet;
  j["colorId"] = s.colorId;
  j["isGetColor2"] = s.isGetColor2;
  j["isGetColor3"] = s.isGetColor3;
  j["isGetColor4"] = s.isGetColor4;
  return j;
}

DataJson ToJson(const SaveAchievementDataClass& s) {
  // ReadAchievementArray requires every key set here, so renaming or dropping one makes the next
  // load reject the whole save.
  DataJson j = DataJson::object();
  j["id"] = s.id;
  j["label"] = s.label;
  j["isShowCumulative"] = s.isShowCumulative;
  j["condition"] = s.condition;
  j["describe"] = s.describe;
  j["unlockType"] = TextOrNull(s.unlockType);
  j["unlockCost"] = s.unlockCost;
  j["rewardDiamond"] = s.rewardDiamond;
  j["curUnlockCost"] = s.curUnlockCost;
  j["status"] = s.status;
  return j;
}

DataJson ToJson(const SaveCheckPointData& s) {
  // MoveSpeed goes out as a JSON string and TrackNums as an array of integers, the forms
  // ReadCheckPointArray expects. That reader needs each of these keys, except curUnlockCost when
  // it is told not to take it.
  DataJson j = DataJson::object();
  j["checkPointName"] = s.checkPointName;
  j["rank"] = s.rank;
  j["MoveSpeed"] = s.MoveSpeed;
  j["TrackNums"] = s.TrackNums;
  j["unlockType"] = s.unlockType;
  j["unlockCost"] = s.unlockCost;
  j["costStars"] = s.costStars;
  j["comboNum"] = s.comboNum;
  j["heartNum"] = s.heartNum;
  j["rewardDiamondNum"] = s.rewardDiamondNum;
  j["totalHeartNum"] = s.totalHeartNum;
  j["hadStars"] = s.hadStars;
  j["status"] = s.status;
  j["isPass"] = s.isPass;
  j["curUnlockCost"] = s.curUnlockCost;
  return j;
}

void LogDataComplaints(const std::vector<std::string>& complaints) {
  for (const std::string& line : complaints) engine::Debug::Log(line);
}

std::string SaveLinesText(const std::vector<DataJson>& objects) {
  std::string out;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i == 0) out += '[';
    // Texts are kept as UTF-8; a broken sequence is replaced rather than failing the save.
    out += objects[i].dump(-1, ' ', false, DataJson::error_handler_t::replace);
    // Two objects give "[{...},\n{...}]\n" and a single one gives "[{...}]\n", since it is both
    // first and last. Line breaks inside texts are escaped by dump, so each object stays on its
    // own line.
    out += (i + 1 == objects.size()) ? "]\n" : ",\n";
  }
  return out;
}
