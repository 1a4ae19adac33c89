#pragma once
// WAV files built byte by byte, so the loader is tested against files it did not write itself.
#include <initializer_list>
#include <string>

namespace audio_test {

inline void Put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>((v >> 8) & 0xff));
}
inline void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}

// A WAV file with the given format fields; `extraChunk` (a whole chunk) goes between "fmt " and
// "data", and `dataSizeDelta` makes the data chunk lie about its size.
inline std::string MakeWav(unsigned format, unsigned channels, unsigned rate, unsigned bits, const std::string& samples,
                    const std::string& extraChunk = "", long dataSizeDelta = 0) {
  std::string s = "RIFF";
  Put32(s, 0);  // readers must not trust this
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, format);
  Put16(s, channels);
  Put32(s, rate);
  Put32(s, rate * channels * bits / 8);
  Put16(s, channels * bits / 8);
  Put16(s, bits);
  s += extraChunk;
  s += "data";
  Put32(s, static_cast<unsigned>(static_cast<long>(samples.size()) + dataSizeDelta));
  s += samples;
  return s;
}

inline std::string Samples16(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) Put16(s, static_cast<unsigned>(x) & 0xffff);
  return s;
}

}  // namespace audio_test
