// The network time service's answer and the stored sign-in time: any text is a time in range or
// nothing, and a time read back from its own text is the same time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "signin/SignRules.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto ms = signin::ReadTimeAnswer(text)) {
    fuzz::Check(*ms >= 0, "a negative network time");
    const auto t = signin::FromUnixMillis(*ms, static_cast<long long>(data[0]) * 3600 - 12 * 3600);
    auto again = signin::ParseTime(signin::FormatTime(t));
    fuzz::Check(again && *again == t, "a network time does not survive its text form");
  }
  if (auto t = signin::ParseTime(text)) {
    auto again = signin::ParseTime(signin::FormatTime(*t));
    fuzz::Check(again && *again == *t, "a stored time does not survive its text form");
  }
  return 0;
}
