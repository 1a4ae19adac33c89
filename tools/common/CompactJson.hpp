#pragma once
// JSON as the build ships it: no whitespace, and a number that holds a float exactly (what the
// generators write and the game's fields read) in the fewest digits that read back as that
// float (0.8999999761581421 -> 0.9). Every other number keeps its shortest double form, and a
// number written with a fraction or exponent keeps one, so it is read back as the same kind.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace tools {

// The fewest characters that a reader parsing a double and narrowing it to float turns back
// into `f`; empty when that form would not (then the double's own form is kept).
inline std::string ShortestFloat(float f) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return {};
  std::string s(buf, end);
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";  // stays a float, not an integer
  if (static_cast<float>(std::strtod(s.c_str(), nullptr)) != f) return {};
  return s;
}

template <class Json>
void WriteCompactJson(const Json& j, std::string& out) {
  switch (j.type()) {
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : j.items()) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump();
        out += ':';
        WriteCompactJson(value, out);
      }
      out += '}';
      return;
    }
    case nlohmann::json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ',';
        WriteCompactJson(j[i], out);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::number_float: {
      const double d = j.template get<double>();
      const float f = static_cast<float>(d);
      if (std::isfinite(d) && static_cast<double>(f) == d) {
        const std::string s = ShortestFloat(f);
        if (!s.empty() && s.size() < j.dump().size()) {
          out += s;
          return;
        }
      }
      out += j.dump();
      return;
    }
    default:
      out += j.dump();
      return;
  }
}

template <class Json>
std::string CompactJson(const Json& j) {
  std::string out;
  WriteCompactJson(j, out);
  return out;
}

}  // namespace tools
