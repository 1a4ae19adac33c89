#include "engine/platform/ClassicNumbers.hpp"

#include <clocale>
#include <locale.h>

namespace engine {

void UseClassicNumbersOnThisThread() {
  // One locale object for every thread that asks, never freed: a thread may use it to its end.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (classic != static_cast<locale_t>(0)) uselocale(classic);
}

}  // namespace engine
