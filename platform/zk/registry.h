// Names -> makers, filled at start-up by static initialisers: the kinds of fixed objects, the
// scenes, the popup classes. A name registered twice is a fault of the build, not of the data: it
// is reported (through the engine's error hook, which is stderr before the error handler is
// installed) and the first registration is kept, so which class a name gets never depends on
// the order in which the linker laid the initialisers out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace zk {

template <class Maker>
class Registry {
 public:
  // `what` names the registry in its reports ("kinds", "scenes", "popup classes").
  explicit Registry(std::string what) : what_(std::move(what)) {}

  // False, reported, for an empty name or maker and for a name that is already registered.
  bool add(const std::string& name, Maker maker) {
    if (name.empty() || !maker) {
      eng::engine().reportError(what_ + ": a registration needs a name and a maker");
      return false;
    }
    if (!makers_.try_emplace(name, std::move(maker)).second) {
      eng::engine().reportError(what_ + ": \"" + name + "\" is registered twice; the first registration is kept");
      return false;
    }
    return true;
  }
  // Puts `maker` in the name's place whether or not it had one (a test standing in a class for
  // one case); returns the maker it displaced.
  std::optional<Maker> replace(const std::string& name, Maker maker) {
    std::optional<Maker> old;
    if (auto it = makers_.find(name); it != makers_.end()) old = std::move(it->second);
    makers_[name] = std::move(maker);
    return old;
  }
  void remove(const std::string& name) { makers_.erase(name); }

  const Maker* find(const std::string& name) const {
    auto it = makers_.find(name);
    return it == makers_.end() ? nullptr : &it->second;
  }
  bool has(const std::string& name) const { return makers_.count(name) > 0; }
  // Every registered name, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    out.reserve(makers_.size());
    for (auto& [name, maker] : makers_) out.push_back(name);
    return out;
  }

 private:
  std::string what_;
  std::map<std::string, Maker> makers_;
};

}  // namespace zk
