// The house module's start-up: its game object and its data configuration.
#pragma once

#include <memory>

#include "zk/game_base.h"

namespace lavira {

// The module's game object.
class game : public zk::GameBase {
 public:
  game() : zk::GameBase("game") {}
};

// The global `game` (it hides the class name: write `class game` for the type). Null until
// gameInit has run.
extern std::unique_ptr<class game> game;

// Runs once when the host loads the module: creates `game`, then loads DataConfigLavira.
void gameInit();

}  // namespace lavira
