// The popup classes the main layer's launchers open, by class name ("PuzzlesPopup",
// "CakePopup", "MonopolyPopup", "DrawPopup"). A popup's own file registers its maker; a
// launcher whose class is not registered does nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "zk/layout.h"
#include "zk/popup.h"

namespace lavira {

class Main;

// Makes a rendered popup (BasePopup::create) from the launcher's parameter table; `layer` is the
// main layer that will hold it. Null when it cannot be made.
using PopupMaker = std::function<std::shared_ptr<zk::BasePopup>(Main& layer, const zk::Json& params)>;

class PopupClasses {
 public:
  void add(const std::string& name, PopupMaker maker);
  void remove(const std::string& name) { makers_.erase(name); }
  const PopupMaker* find(const std::string& name) const;

 private:
  std::map<std::string, PopupMaker> makers_;
};
PopupClasses& popupClasses();

// In a popup's .cpp:
//   static const lavira::PopupRegistration reg("CakePopup", [](Main& layer, const zk::Json& p) { ... });
struct PopupRegistration {
  PopupRegistration(const char* name, PopupMaker maker) { popupClasses().add(name, std::move(maker)); }
};

}  // namespace lavira
