#include "sdk/QIVConfig.hpp"

#include "sdk/QIVConst.hpp"

namespace jv = engine::java;

jv::Class QIVConfig::getClassDefine() { return jv::Class::Find(QIVConst::package_QIVConfig); }
jv::Class QIVConfig::getUtilClassDefine() { return jv::Class::Find(QIVConst::package_QIV_JUtil); }

void QIVConfig::onConsentAgree() {
  if (jv::VmRunning()) getClassDefine().CallStatic("onConsentAgree");
}

void QIVConfig::setPersonalizedAdAgree(bool agree) {
  if (jv::VmRunning()) getClassDefine().CallStatic("setPersonalizedAdAgree", agree);
}

bool QIVConfig::isEurope() { return jv::VmRunning() && getClassDefine().CallStatic<bool>("isEurope"); }

std::string QIVConfig::readGameCenterList() {
  return jv::VmRunning() ? getUtilClassDefine().CallStatic<std::string>("getCloudFileContent", "awl.prop") : std::string();
}
