#include "program/prerender.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lavira/house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/FloorBackdrop.h"
#include "app/lavira/scene/LaviraScene.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/disk_cache.h"
#include "engine/engine.h"
#include "engine/soft_renderer.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"

namespace lavira {

namespace fs = std::filesystem;

int prerenderScreens() { return int(std::ceil(Main::kFloorWidth / Main::kScreenWidth)); }

namespace {

// Leaves falling past the windows are passing moments, not the floor.
void hideLeaves(eng::Node& n) {
  if (auto* s = dynamic_cast<eng::Sprite*>(&n); s && s->picturePath() == backdrop::kLeafPicture) s->setVisible(false);
  for (auto& c : n.children()) hideLeaves(*c);
}

}  // namespace

bool prerenderFloors(const std::string& dir, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  fs::create_directories(fs::path(dir) / "init", ec);
  if (ec) return fail("cannot make " + dir + "/init: " + ec.message());
  // Every picture the floors are made of is made here and kept as the picture cache keeps them,
  // so that even a first run reads them instead of drawing them; what an earlier build kept goes.
  const fs::path pictures = fs::path(dir) / "pictures";
  fs::remove_all(pictures, ec);
  auto& assets = eng::assets();
  assets.setDiskCache(pictures.string(), uint64_t(1) << 30);
  assets.clearCache();

  // One pixel a floor unit: the screen is one floor high and the root is not scaled.
  zk::V.set({Main::kScreenWidth, Main::kFloorHeight});
  loadHouseLists(true);
  for (int floor = 1; floor <= 2; ++floor) {
    if (!openHouse(floor)) return fail("floor " + std::to_string(floor) + " could not be opened");
    Main* main = Main::current();
    if (!main || !main->_bg) return fail("floor " + std::to_string(floor) + " has no scroll root");
    main->_bg->setPosition(0, 0);
    hideLeaves(*main->_bg);
    for (int screen = 1; screen <= prerenderScreens(); ++screen) {
      const eng::Rect world{Main::kScreenWidth * float(screen - 1), 0, Main::kScreenWidth, Main::kFloorHeight};
      eng::ImagePtr image = eng::renderToImage(*main->_bg, world, world.size);
      const fs::path file = fs::path(dir) / prerenderedName(floor, screen);
      std::string why;
      if (!image || !image->savePNG(file.string(), &why)) return fail("cannot write " + file.string() + ": " + why);
    }
  }
  leaveHouse();
  eng::engine().runScene(nullptr);
  eng::engine().flushRemovals();
  // What each floor asks for besides what its build showed, and the screens just written.
  std::vector<std::string> screens;
  for (int floor = 1; floor <= 2; ++floor) {
    assets.prefetchGroup("floor" + std::to_string(floor));
    for (int screen = 1; screen <= prerenderScreens(); ++screen)
      screens.push_back(fs::absolute(fs::path(dir) / prerenderedName(floor, screen), ec).string());
  }
  assets.prefetch(screens);
  assets.finishPrefetch();
  assets.stopWorkers();  // writes out what is kept
  const int kept = assets.diskCache() ? assets.diskCache()->counts().written : 0;
  assets.setDiskCache("");
  if (kept == 0) return fail("no picture could be kept in " + pictures.string());
  return true;
}

}  // namespace lavira
