// The module's data configuration: the persistent numbers' defaults and the puzzle progress.
#pragma once

#include <array>

namespace lavira {

inline constexpr int kPuzzleCount = 5;
inline constexpr int kPiecesPerPuzzle = 12;

// Puzzle progress: PUZZLES_CONFIG[puzzle - 1][piece - 1] is true once that piece is placed.
// Memory only; every run starts with all flags false.
using PuzzleProgress = std::array<std::array<bool, kPiecesPerPuzzle>, kPuzzleCount>;
extern PuzzleProgress PUZZLES_CONFIG;

// The keys given their default 1 at start-up, in the order they are written.
inline constexpr const char* kDefaultOneKeys[] = {"TOLVEN_FIRSET_ENTER_SCENE11", "DRAW_BOARD_INDEX",
                                                  "LAVIRA_CAKE_INDEX"};

// Loading DataConfigLavira: writes each default the store does not have (a stored number,
// 0 included, stays) and creates PUZZLES_CONFIG with every flag false.
void loadDataConfigLavira();

}  // namespace lavira
