#include "program/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

#include "app/lavira/house.h"
#include "app/lavira/prerendered.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/disk_cache.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/sdl_renderer.h"
#include "engine/soft_renderer.h"
#include "engine/touch.h"
#include "error_handler.h"
#include "main.h"
#include "program/dump.h"
#include "program/options.h"
#include "program/selectors.h"
#include "program/session.h"
#include "zk/character_bar.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/layout.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"
#include "zk/static_node.h"
#include "zk/sound.h"

namespace lavira {

namespace {

// A real screen: SDL falls back to its offscreen or dummy drivers when there is none.
bool hasDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name.empty() || name == "dummy" || name == "offscreen" || SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

struct Run {
  Options o;
  std::optional<Script> script;
  bool headless = true;
  int floor = 1;
};

bool writeShot(const std::string& file, std::string* error) { return eng::saveScreenshot(file, std::nullopt, error); }

bool writeDump(const Run& run, const std::string& file, std::string* error) {
  return writeStateDump(file, zk::OrviTool.mainLayer() ? std::optional<int>(zk::OrviTool.floor()) : std::nullopt, error);
}

// Leaves the house: every object writes back, then the lists are saved.
void closeHouse() {
  leaveHouse();
  eng::engine().runScene(nullptr);
  eng::engine().flushRemovals();
  // Quitting waits for the last save; its outcome is reported here, before the exit status.
  zk::finishWrites();
}

struct Screen {
  SDL_Window* window = nullptr;
  std::unique_ptr<eng::SdlRenderer> renderer;
};

// The window comes before the house, so that its pictures are made for the window's pixels.
void openScreen(Run& run, Screen& screen) {
  SDL_Window*& window = screen.window;
  std::unique_ptr<eng::SdlRenderer>& renderer = screen.renderer;
  if (!run.headless) {
    window = SDL_CreateWindow("lavira", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, run.o.width, run.o.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::string err;
    if (window) renderer = eng::SdlRenderer::createForWindow(window, &err);
    if (!renderer) {
      std::fprintf(stderr, "lavira: no window could be opened (%s); running headless\n",
                   window ? err.c_str() : SDL_GetError());
      if (window) SDL_DestroyWindow(window);
      window = nullptr;
      run.headless = true;
    } else {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) zk::soundSystem().useSdlAudio();
      // Drawings are rasterised for the window's pixels, so they stay sharp on a dense screen.
      int w = 0, h = 0;
      const eng::Size d = eng::designSize();
      if (SDL_GetRendererOutputSize(renderer->sdl(), &w, &h) == 0 && d.width > 0 && d.height > 0)
        eng::assets().setContentScale(std::max(float(w) / d.width, float(h) / d.height));
    }
  }
}

int loop(Run& run, Screen& screen) {
  std::unique_ptr<Session> session;
  if (run.script)
    session = std::make_unique<Session>(
        *run.script, resolveTouchEnds, writeShot,
        [&run](const std::string& f, std::string* e) { return writeDump(run, f, e); },
        [&run] {
          if (!houseTakesTouches()) return false;
          // Headless, a script plays faster than a child can: let the workers finish the other
          // floor's pictures before the first command, as the seconds of real play would. No
          // engine time passes, so the run stays the same.
          if (run.headless) eng::assets().finishPrefetch();
          return true;
        });

  SDL_Window* window = screen.window;
  std::unique_ptr<eng::SdlRenderer>& renderer = screen.renderer;

  // Headless: as fast as possible; a run without script or frame count shows one second.
  long frames = 0;
  const long limit = run.o.frames ? *run.o.frames : (session || !run.headless ? -1 : 60);
  auto last = std::chrono::steady_clock::now();
  double owed = 0;
  bool quit = false;
  int status = 0;
  size_t skipsShown = 0;
  while (!quit) {
    if (window) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int w = 0, h = 0;
          SDL_GetRendererOutputSize(renderer->sdl(), &w, &h);
          eng::touches().setScreen({float(w), float(h)}, eng::designSize());
        } else {
          eng::touches().handleSdlEvent(e);
        }
      }
      auto now = std::chrono::steady_clock::now();
      owed += std::chrono::duration<double>(now - last).count();
      last = now;
      owed = std::min(owed, 0.25);  // after a stall, catch up a little, not all of it
      if (owed < eng::Engine::kFixedStep) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
    }
    // One fixed step of the clock (the window may owe several).
    do {
      if (session) {
        bool more = session->update();
        for (; skipsShown < session->skipped().size(); ++skipsShown)
          std::fprintf(stderr, "lavira: %s (skipped)\n", session->skipped()[skipsShown].c_str());
        if (!session->error().empty()) {
          std::fprintf(stderr, "lavira: %s\n", session->error().c_str());
          status = 1;
          quit = true;
          break;
        }
        if (!more && session->done() && !run.o.frames) quit = true;
      }
      eng::engine().step(eng::Engine::kFixedStep);
      ++frames;
      owed -= eng::Engine::kFixedStep;
      if (limit >= 0 && frames >= limit) quit = true;
    } while (window && !quit && owed >= eng::Engine::kFixedStep);
    if (window && renderer) {
      const eng::Size d = eng::designSize();
      renderer->setView({0, 0, d.width, d.height});
      renderer->beginFrame(eng::Color4B{0, 0, 0, 255});
      if (auto& scene = eng::engine().runningScene()) renderer->drawScene(*scene);
      renderer->endFrame();
      renderer->present();
    }
  }

  if (!run.o.shot.empty()) {
    std::string err;
    if (!writeShot(run.o.shot, &err)) {
      std::fprintf(stderr, "lavira: cannot write %s: %s\n", run.o.shot.c_str(), err.c_str());
      status = 1;
    }
  }
  bool dumped = false;
  if (!run.o.dump.empty()) {
    std::string err;
    dumped = writeDump(run, run.o.dump, &err);
    if (!dumped) {
      std::fprintf(stderr, "lavira: cannot write %s: %s\n", run.o.dump.c_str(), err.c_str());
      status = 1;
    }
  }
  const std::vector<std::string> errorsBeforeClose = reportedErrors();
  closeHouse();
  if (dumped && reportedErrors() != errorsBeforeClose) {
    std::string err;
    if (!refreshDumpErrors(run.o.dump, &err)) {
      std::fprintf(stderr, "lavira: cannot write %s: %s\n", run.o.dump.c_str(), err.c_str());
      status = 1;
    }
  }
  // A save that failed and was not made good by a later one: the files on disk are older than
  // the house the child left.
  for (auto& [file, why] : zk::unsavedFiles()) {
    std::fprintf(stderr, "lavira: the house's data could not be saved (%s): %s\n", file.c_str(), why.c_str());
    if (status == 0) status = kUnsavedStatus;
  }
  if (window) {
    zk::soundSystem().setBackend(nullptr);
    renderer.reset();
    SDL_DestroyWindow(window);
  }
  return status;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
  // Everything that can be wrong with the request is checked before anything is touched.
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "lavira: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  Run run;
  run.o = parsed.options;
  if (run.o.help) {
    std::printf("%s", usage().c_str());
    return 0;
  }
  if (!run.o.script.empty()) {
    ScriptParse sp = loadScript(run.o.script);
    if (!sp.error.empty()) {
      std::fprintf(stderr, "lavira: %s\n", sp.error.c_str());
      return 2;
    }
    run.script = std::move(sp.script);
  }

  run.headless = run.o.headless;
  if (!run.headless && !hasDisplay()) {
    std::fprintf(stderr, "lavira: no display found; running headless (use --shot to see the house)\n");
    run.headless = true;
  }

  zk::V.set({float(run.o.width), float(run.o.height)});
  eng::touches().setScreen({float(run.o.width), float(run.o.height)}, eng::designSize());
  zk::setDataDir(run.o.dataDir);
  zk::clearUnsavedFiles();
  eng::engine().seed(run.o.seed ? *run.o.seed : std::random_device{}());

  if (!runStartScript()) {
    std::fprintf(stderr, "lavira: start-up failed (see the log above)\n");
    return 1;
  }
  // Drawings made on an earlier run, or by the build, are read back, not drawn again.
  eng::assets().setDiskCache(zk::dataPath(kPictureCacheFolder), eng::DiskPictureCache::kDefaultMaxBytes,
                             shippedPicturesDir());
  loadHouseLists(run.o.reset);
  run.floor = run.o.floor.value_or(zk::savedFloor == 2 ? 2 : 1);
  Screen screen;
  openScreen(run, screen);
  if (!openHouse(run.floor)) {
    std::fprintf(stderr, "lavira: the house could not be opened (see the log above)\n");
    if (screen.window) {
      zk::soundSystem().setBackend(nullptr);
      screen.renderer.reset();
      SDL_DestroyWindow(screen.window);
    }
    eng::assets().stopWorkers();
    eng::assets().setDiskCache("");
    return 1;
  }

  int status = loop(run, screen);
  // No picture worker may still be drawing when SDL goes.
  eng::assets().stopWorkers();
  // The folder belongs to this run's data folder.
  eng::assets().setDiskCache("");
  SDL_Quit();
  return status;
}

}  // namespace lavira
