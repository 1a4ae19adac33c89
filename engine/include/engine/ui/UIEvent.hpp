#pragma once
// A list of listeners called in the order they were added, as widgets' onClick and
// onValueChanged. Listeners added while it is being invoked run from the next call on.
#include <functional>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const auto copy = listeners_;  // a listener may add or clear listeners
    for (const auto& l : copy)
      if (l) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine::ui
