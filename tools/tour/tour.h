// The tour of both floors that the developer tools play headless to learn what the house asks
// for: on each floor every character kind from the bar; downstairs the three popups and a
// character sent up the stairs, upstairs the board game.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace lavira::tour {

struct Options {
  // After the stairs, the character is walked across the upper floor and down the slide.
  bool slideDown = false;
};

// The script of one floor's tour (1 or 2).
std::string script(int floor, const Options& options = {});

// A fresh folder under the temp directory for the tours' data and scripts, named after `tool`. From here on the
// house's notices go to `log` in it (the tool's own output is its report), and SDL runs on its
// dummy drivers unless told otherwise.
struct Workdir {
  std::filesystem::path dir;
  std::string log;
};
Workdir begin(const std::string& tool);

// Plays each floor's tour in one headless run of the program from a fresh house (seed 3), with a
// fresh asset cache. `floorDone(floor)` follows each run, while the cache still holds what that
// run asked for, and answers false when that falls short. A run that ends with a non-zero status
// is printed, prefixed by `who`. Returns 1 when a run failed or fell short, else 0.
int play(const Workdir& work, const Options& options, const std::string& who,
         const std::function<bool(int floor)>& floorDone);

}  // namespace lavira::tour
