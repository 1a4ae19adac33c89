#include "sdk/QIVADHelper.hpp"

QIVADHelper* QIVADHelper::Instance() {
  static QIVADHelper helper;
  return &helper;
}
