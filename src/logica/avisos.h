// Change notices between the window's parts: whoever shows shared data listens, whoever edits it
// tells.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace logica {

// A list of listeners called in the order they were added. Listeners live as long as the window,
// so there is no removal: a panel that goes away goes with the whole window.
class Avisos {
 public:
  // Adds a listener.
  void ouvir(std::function<void()> fn) { ouvintes_.push_back(std::move(fn)); }
  // Calls every listener; one that edits the data again is called again only by its own avisar().
  void avisar() const {
    for (const auto& fn : ouvintes_) fn();
  }

 private:
  std::vector<std::function<void()>> ouvintes_;
};

}  // namespace logica
