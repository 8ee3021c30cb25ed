// The start script.
#include "main.h"

#include <exception>

#include "engine/filesystem.h"
#include "error_handler.h"
#include "game_init.h"
#include "zk/analytics.h"
#include "zk/host.h"
#include "zk/store.h"

namespace lavira {

StartScript defaultStartScript() {
  StartScript s;
  s.steps = {
      {"config", nullptr},
      {"engine.init", nullptr},
      {"framework.init", [] {
         // The store has to be open before startup, because gameInit reads and writes the default
         // numbers through it.
         zk::ST.open();
         zk::umengOP.open();
       }},
      {"zedazazazez.init", nullptr},
      {"game", nullptr},
  };
  s.startup = [] { gameInit(); };
  return s;
}

bool runStartScript(const StartScript& script) {
  auto& files = eng::files();
  files.setNotFoundNotices(false);
  for (const char* p : kStartSearchPaths) files.addSearchPath(p);
  // A pack that fails to mount is only logged and does not stop the start.
  for (const char* pack : kStartPacks)
    if (!files.mountPack(pack)) zk::hostLog(std::string("[start] pack ") + pack + " not mounted; loose files serve");
  // Installed before the first step, so errors the engine reports during the steps already reach
  // handleError.
  installErrorHandler();

  // The protected start: the first error ends it, after the handler has reported it.
  try {
    for (const auto& step : script.steps) {
      zk::hostLog("[start] " + step.name);
      if (step.run) step.run();
    }
    zk::hostLog("[start] game.startup");
    if (script.startup) script.startup();
    return true;
  } catch (const std::exception& e) {
    // The catch sits outside the loop, so a throwing step skips all later steps and startup, and
    // the function answers false.
    handleError(e.what());
  } catch (...) {
    handleError("unknown exception");
  }
  return false;
}

}  // namespace lavira
