/*
 * Gives missing stored numbers their default and clears the puzzle flags, so stored values survive
 * a reload but puzzle progress does not.
 */
#include "com/DataConfigLavira.h"

#include "zk/store.h"

namespace lavira {

PuzzleProgress PUZZLES_CONFIG{};

void loadDataConfigLavira() {
  for (const char* key : kDefaultOneKeys)
    if (!zk::ST.getNumber(key)) zk::ST.setNumber(key, 1);
  PUZZLES_CONFIG = PuzzleProgress{};
}

}  // namespace lavira
