#include "sdk/QIVConfig.hpp"

#include "engine/core/Debug.hpp"

// Until the Java bridge carries them, the calls are logged and answer as an SDK that has no
// opinion would: not in Europe, no cloud file.
void QIVConfig::onConsentAgree() { engine::Debug::Log("QIVConfig.onConsentAgree"); }

void QIVConfig::setPersonalizedAdAgree(bool agree) {
  engine::Debug::Log(std::string("QIVConfig.setPersonalizedAdAgree(") + (agree ? "true" : "false") + ")");
}

bool QIVConfig::isEurope() { return false; }

std::string QIVConfig::readGameCenterList() { return {}; }
