/*
 * Assigns a freshly built Global over the shared one, whose address stays valid.
 */
#include "core/GlobalReset.hpp"

#include "core/Global.hpp"

void ResetGlobalForTests() {
  const Global fresh;
  *Global::Instance() = fresh;
}
