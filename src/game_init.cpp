/*
 * Starts the house module; a second gameInit replaces the game object and clears puzzle progress.
 */
#include "game_init.h"

#include "com/DataConfigLavira.h"

namespace lavira {

std::unique_ptr<class game> game;

void gameInit() {
  game = std::make_unique<class game>();
  loadDataConfigLavira();
}

}  // namespace lavira
