// The lavira program: options, the window or the headless run, scripted sessions, shots and
// the state dump.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace lavira {

// Exit status: 0, or 1 (the run failed: start-up, a script line, the shot or the dump), 2 (bad
// options or script), kUnsavedStatus (the run went well but saved data could not be written).
inline constexpr int kUnsavedStatus = 3;
int runProgram(const std::vector<std::string>& args);

// Script selectors on the running floor: "@X,Y" (floor point), a kind ("S_tv"), kind and tag
// ("S_tv#2"), the n-th in build order ("D_clothes#6@2", "S_chair@2"), a character by body
// kind ("role:adult", "role:adult@2"), a character-bar icon ("bar:adult"). The floor scrolls so that the object is on screen; the
// answer is the world centre of its interactive box.
std::optional<eng::Vec2> resolveSelector(const std::string& selector);

}  // namespace lavira
