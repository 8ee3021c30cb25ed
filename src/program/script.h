// Scripted sessions: one command a line; a word starting with '#' starts a comment.
//   tap P            drag P1 P2 [SECONDS]     wait SECONDS     shot FILE     dump FILE
// A position P is two numbers (screen points, y down) or one selector word that the running
// scene resolves (see Session::setResolver).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lavira {

struct ScriptPos {
  std::optional<std::pair<float, float>> point;  // screen point
  std::string selector;                          // when not a point
};

struct ScriptCommand {
  enum class Kind { Tap, Drag, Wait, Shot, Dump } kind;
  int line = 0;
  ScriptPos from, to;
  double seconds = 0;
  std::string file;
};

struct Script {
  std::string path;
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  Script script;
  std::string error;  // "FILE:LINE: message"
};

ScriptParse parseScript(const std::string& text, const std::string& path);
ScriptParse loadScript(const std::string& path);

}  // namespace lavira
