#pragma once
// A local time service answering the device's own clock, as the game's sign-in asks it, with the
// game's time-service setting pointed at it.
#include <chrono>
#include <string>

#include "engine/platform/Settings.hpp"
#include "support/LocalHttpServer.hpp"

namespace e2e {

inline void ServeTime(LocalHttpServer& server) {
  server.server().Get("/cgi-bin/gts/time5a.pr", [](const httplib::Request&, httplib::Response& res) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    res.set_content("a=" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
                    "text/plain");
  });
  server.Start();
  engine::Settings::Override("timeServiceHost", server.Url(""));
}

}  // namespace e2e
