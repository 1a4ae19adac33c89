/*
 * Static calls into the SDK's configuration and utility classes, each guarded by a check that a
 * JVM is running. The class is looked up again on every call, so no handle is kept between calls.
 */
#include "sdk/QIVConfig.hpp"

#include "engine/core/Debug.hpp"
#include "sdk/QIVConst.hpp"

namespace jv = engine::java;

jv::Class QIVConfig::getClassDefine() { return jv::Class::Find(QIVConst::package_QIVConfig); }
jv::Class QIVConfig::getUtilClassDefine() { return jv::Class::Find(QIVConst::package_QIV_JUtil); }

// Both calls leave a trace line, so a run without the SDK still shows what the game told it.
void QIVConfig::onConsentAgree() {
  engine::Debug::Log("QIVConfig.onConsentAgree");
  if (jv::VmRunning()) getClassDefine().CallStatic("onConsentAgree");
}

void QIVConfig::setPersonalizedAdAgree(bool agree) {
  engine::Debug::Log(std::string("QIVConfig.setPersonalizedAdAgree(") + (agree ? "true" : "false") + ")");
  if (jv::VmRunning()) getClassDefine().CallStatic("setPersonalizedAdAgree", agree);
}

// The && stops before the class lookup when there is no JVM, which makes the answer false.
bool QIVConfig::isEurope() { return jv::VmRunning() && getClassDefine().CallStatic<bool>("isEurope"); }

std::string QIVConfig::readGameCenterList() {
  // The conditional likewise skips the lookup and yields an empty string.
  return jv::VmRunning() ? getUtilClassDefine().CallStatic<std::string>("getCloudFileContent", "awl.prop") : std::string();
}
