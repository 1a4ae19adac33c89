#pragma once
// A small HTTP server on 127.0.0.1 and a free port, run on its own thread, that records what it
// was sent. Tests give it routes and point the game's endpoints at Url().
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  struct Received {
    std::string method, path, body, contentType;
  };

  LocalHttpServer() {
    // One request per connection, so stopping never waits on an idle kept-alive socket.
    server_.set_keep_alive_max_count(1);
    // Recorded before the answer goes out, so a client that has its answer sees the record.
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex_);
      received_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
    });
  }
  ~LocalHttpServer() { Stop(); }

  httplib::Server& server() { return server_; }

  // Binds and starts serving; call after the routes are set.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<Received> ReceivedSoFar() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Received> received_;
  int port_ = 0;
};
