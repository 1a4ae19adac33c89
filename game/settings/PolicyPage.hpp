#pragma once
// The publisher's policy pages (7: privacy policy, 9: terms), opened in the system browser from
// the consent dialog and the settings screen.
#include <string>

namespace PolicyPage {
// The page's address on the policy endpoint, or "" when no endpoint is configured.
std::string Url(int type);
// Opens it; logs and does nothing when there is no address.
void Open(int type);
}  // namespace PolicyPage
