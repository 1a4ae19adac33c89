/*
 * Reads the argument list from left to right into Options and stops at the first bad argument with
 * a message in the error text. Whole numbers are checked as long long before they are narrowed,
 * and a few flags become settings entries instead of fields. Fields set before a failure stay set,
 * so the options are only partly filled when parsing returns false.
 */
#include "engine/platform/Options.hpp"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The end-pointer test refuses trailing text: "12x" yields 12 but stops at the x, so it fails.
// from_chars also takes no leading space or plus sign, and reports overflow in ec.
bool ToInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// stod throws when there is no number or it is out of range, and both become false here. It does
// accept "inf" and "nan", so callers must test for a finite value themselves.
bool ToDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// Bounds on the run length: far past any real use, and well inside what the frame counters and
// the headless stop computed from them can hold.
constexpr long long kMaxFrames = 100000000;
// The --seconds error message spells this limit out as text, so the two must change together.
constexpr double kMaxSeconds = 1000000.0;

bool NonEmptyPath(const std::string& flag, const std::string& v, std::string& error) {
  if (!v.empty()) return true;
  error = flag + " needs a path, not an empty text";
  return false;
}

}  // namespace

const char* OptionsUsage() {
  return "usage: skidline [options]\n"
         "  (no options)          play in a window: hold to drift, release to come out, Escape = back\n"
         "  --headless            no window and no sound; prints a JSON summary on stdout at the end\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of game time (headless default: 120)\n"
         "  --autoplay[=good|weak] the built-in driver plays\n"
         "  --screenshot out.png  render (offscreen when headless) and save the last frame\n"
         "  --size WxH            window or picture size in pixels (default 540x960)\n"
         "  --script FILE         run a play script: timed taps, holds, keys, dumps, shots\n"
         "                        (docs/scripting.md); a bad script exits with code 2\n"
         "  --data-dir DIR        where preferences, saves and the log live\n"
         "  --assets DIR          the built assets (default: assets/ next to the executable)\n"
         "  --seed N              fixed random seed (with --headless: the same run every time)\n"
         "  --offline             act as if there were no network\n"
         "  --europe              act as a player in the consent region\n"
         "  --set KEY=VALUE       override a setting of Configure/settings.json (addresses, ...)\n"
         "  --sdk DIR[:DIR]       start a JVM with the advert/analytics SDK's classes (off: no SDK)\n"
         "  --dev                 development keys: Y / N swap the music, 0-3 the track colour\n"
         "  --verbose             every log line on stderr too (else only warnings and errors)\n"
         "  --help                this text\n";
}

// The list must not include the program name, since parsing starts at index 0 and would refuse it
// as an unknown option.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool hasInline = false;
    // The split is at the first equals sign only, so --set=a=b becomes the option --set with the
    // value a=b.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInline = true;
    }
    // An inline value wins, even an empty one as in --script=, which is why paths go through
    // NonEmptyPath too. Otherwise the next argument is taken whatever it looks like, and moving i
    // on keeps the loop from parsing it again.
    auto need = [&](std::string& v) {
      if (hasInline) {
        v = value;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--europe") {
      o.settings.emplace_back("isEurope", "1");
    } else if (a == "--sdk") {
      std::string v;
      if (!need(v) || !NonEmptyPath(a, v, error)) return false;
      o.settings.emplace_back("sdkClassPath", v);
    } else if (a == "--set") {
      std::string v;
      if (!need(v)) return false;
      // Splitting at the first equals sign lets the value contain more of them. "KEY=" gives an
      // empty value, while "=VALUE" is refused for lack of a key.
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE, not " + v;
        return false;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later in the list still makes the call fail.
      o.help = true;
    } else if (a == "--autoplay") {
      // The driver can only be named inline: in "--autoplay weak" the second word is read as an
      // option of its own and refused.
      o.autoplay = hasInline ? value : "good";
      if (o.autoplay != "good" && o.autoplay != "weak") {
        error = "--autoplay takes good or weak, not " + o.autoplay;
        return false;
      }
    } else if (a == "--frames") {
      std::string v;
      if (!need(v)) return false;
      if (!ToInt(v, n) || n < 0 || n > kMaxFrames) {
        error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " + v;
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seconds") {
      std::string v;
      double d = 0;
      if (!need(v)) return false;
      // A NaN would slip past both comparisons, since each is false for it, so the finite test is
      // needed.
      if (!ToDouble(v, d) || !std::isfinite(d) || d < 0 || d > kMaxSeconds) {
        error = "--seconds needs a number of seconds from 0 to 1000000, not " + v;
        return false;
      }
      o.seconds = d;
    } else if (a == "--seed") {
      std::string v;
      if (!need(v)) return false;
      // The upper bound is the largest 32-bit unsigned value, so 4294967295 is accepted and
      // 4294967296 is refused instead of wrapping to 0.
      if (!ToInt(v, n) || n < 0 || n > 0xffffffffLL) {
        error = "--seed needs a whole number, not " + v;
        return false;
      }
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--size") {
      std::string v;
      if (!need(v)) return false;
      auto x = v.find('x');
      long long w = 0, h = 0;
      // For 540x960 the x is at index 3, giving "540" and "960". In 540x960x2 the second part is
      // "960x2", which ToInt refuses.
      if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 16 || h < 16 ||
          w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, e.g. 540x960, not " + v;
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--screenshot") {
      if (!need(o.screenshot) || !NonEmptyPath(a, o.screenshot, error)) return false;
    } else if (a == "--data-dir") {
      if (!need(o.dataDir) || !NonEmptyPath(a, o.dataDir, error)) return false;
    } else if (a == "--assets") {
      if (!need(o.assetsDir) || !NonEmptyPath(a, o.assetsDir, error)) return false;
    } else if (a == "--script") {
      if (!need(o.script) || !NonEmptyPath(a, o.script, error)) return false;
    } else if (a == "--dev") {
      o.dev = true;
    } else {
      // The message uses the argument as typed, because a has already lost any inline value.
      error = "unknown option " + args[i];
      return false;
    }
  }
  return true;
}

}  // namespace engine
