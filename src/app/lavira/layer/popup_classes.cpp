#include "app/lavira/layer/popup_classes.h"

#include "engine/engine.h"

namespace lavira {

PopupClasses& popupClasses() {
  static PopupClasses instance;
  return instance;
}

void PopupClasses::add(const std::string& name, PopupMaker maker) {
  if (name.empty() || !maker) {
    eng::engine().reportError("popup classes: a popup class needs a name and a maker");
    return;
  }
  makers_[name] = std::move(maker);
}

const PopupMaker* PopupClasses::find(const std::string& name) const {
  auto it = makers_.find(name);
  return it == makers_.end() ? nullptr : &it->second;
}

}  // namespace lavira
