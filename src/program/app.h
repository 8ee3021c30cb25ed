// The lavira program: options, the window or the headless run, scripted sessions, shots and
// the state dump.
#pragma once

#include <string>
#include <vector>

namespace lavira {

// Exit status: 0, or 1 (the run failed: start-up, a script line, the shot or the dump), 2 (bad
// options or script), kUnsavedStatus (the run went well but saved data could not be written).
inline constexpr int kUnsavedStatus = 3;
// Made pictures kept between runs, in the data folder (docs/assets.md).
inline constexpr const char* kPictureCacheFolder = "cache/pictures";
int runProgram(const std::vector<std::string>& args);

}  // namespace lavira
