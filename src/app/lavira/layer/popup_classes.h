// The popup classes the main layer's launchers open, by class name ("PuzzlesPopup",
// "CakePopup", "MonopolyPopup", "DrawPopup"). A popup's own file registers its maker; a
// launcher whose class is not registered does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zk/layout.h"
#include "zk/popup.h"
#include "zk/registry.h"

namespace lavira {

class Main;

// Makes a rendered popup (BasePopup::create) from the launcher's parameter table; `layer` is the
// main layer that will hold it. Null when it cannot be made.
using PopupMaker = std::function<std::shared_ptr<zk::BasePopup>(Main& layer, const zk::Json& params)>;

// A class registered twice is reported and the first maker kept (zk/registry.h).
using PopupClasses = zk::Registry<PopupMaker>;
PopupClasses& popupClasses();

// In a popup's .cpp:
//   static const lavira::PopupRegistration reg("CakePopup", [](Main& layer, const zk::Json& p) { ... });
struct PopupRegistration {
  PopupRegistration(const char* name, PopupMaker maker) { popupClasses().add(name, std::move(maker)); }
};

}  // namespace lavira
