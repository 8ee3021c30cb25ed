// The host's start script: search paths, code packs, the global error handler, then the init
// steps and the game's startup under a protected call.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lavira {

struct StartStep {
  std::string name;           // logged as "[start] <name>" when the step runs
  std::function<void()> run;  // may be empty (the step only logs)
};

struct StartScript {
  // In order: "config", "engine.init", "framework.init", "zedazazazez.init", "game".
  std::vector<StartStep> steps;
  // `startup` of `game`, after the steps.
  std::function<void()> startup;
};

// Search paths and packs, in the order they are set up.
inline constexpr const char* kStartSearchPaths[] = {"src/", "res/"};
inline constexpr const char* kStartPacks[] = {"res/box.bin", "res/zk.bin", "res/game.bin"};

// The stand-in host's steps: framework.init opens the store and the analytics in the data folder
// (set it first); the game's startup loads the house module (gameInit).
StartScript defaultStartScript();

// Runs the start script. An error in a step or in startup goes to the error handler and ends the
// protected start; answers whether it ran to its end.
bool runStartScript(const StartScript& script = defaultStartScript());

}  // namespace lavira
