#pragma once
// Reading and writing the data records in their JSON forms (shipped files and saves).
//
// Readers are strict about structure: a missing key or a value of the wrong JSON type makes the
// whole array unreadable (the caller decides what to do with such a file). Values outside an
// enumeration's table are not structural faults: they are logged with the game's fixed texts and
// the field takes its fallback. Those log lines are written only once the whole array has been
// read, so a file that turns out to be broken leaves no half-read trace in the log.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AchievementClass.hpp"
#include "data/CarData.hpp"
#include "data/CheckPointClass.hpp"
#include "data/LevelJsonData.hpp"
#include "data/SaveRecords.hpp"
#include "data/TrackJsonData.hpp"

using DataJson = nlohmann::ordered_json;

template <class T>
struct DataReadResult {
  bool ok = false;
  std::string error;  // why the text could not be read, when !ok
  std::vector<T> items;
  // The enumeration complaints of a quiet read, to be logged by the caller once it knows it
  // keeps the records (LogComplaints).
  std::vector<std::string> complaints;
};

template <class T>
void LogComplaints(const DataReadResult<T>& r);

DataReadResult<TrackJsonData> ReadTrackJsonArray(const std::string& text);
DataReadResult<LevelJsonData> ReadLevelJsonArray(const std::string& text);
DataReadResult<std::shared_ptr<CarData>> ReadCarDataArray(const std::string& text);
// The same read, keeping the complaints in the result instead of logging them.
DataReadResult<std::shared_ptr<CarData>> ReadCarDataArrayQuietly(const std::string& text);
DataReadResult<std::shared_ptr<AchievementClass>> ReadAchievementArray(const std::string& text);
// takeCurUnlockCost false: every level's curUnlockCost is its unlockCost and the key is ignored
// (the first load of the levels).
DataReadResult<std::shared_ptr<CheckPointClass>> ReadCheckPointArray(const std::string& text,
                                                                     bool takeCurUnlockCost);

// Number of elements when the text is a JSON array, else -1.
int JsonArrayCount(const std::string& text);

// True when the text holds nothing but white space (an empty list is saved as an empty file).
bool IsBlankText(const std::string& text);

// Shortest decimal text that reads back to the same float: 3.5 -> "3.5".
std::string FloatText(float value);

// Record to save record.
SaveCarData ToSaveCarData(const CarData& car);
SaveAchievementDataClass ToSaveAchievementData(const AchievementClass& achievement);  // may log
SaveCheckPointData ToSaveCheckPointData(const CheckPointClass& level);

// Save record to its JSON object, keys in field order.
DataJson ToJson(const SaveCarData& car);
DataJson ToJson(const SaveAchievementDataClass& achievement);
DataJson ToJson(const SaveCheckPointData& level);

// The save layout: one compact object per line, "[" before the first, "," after all but the
// last, "]" after the last, every line ending in a line break; nothing at all for no objects.
std::string SaveLinesText(const std::vector<DataJson>& objects);

void LogDataComplaints(const std::vector<std::string>& complaints);

template <class T>
void LogComplaints(const DataReadResult<T>& r) {
  LogDataComplaints(r.complaints);
}
