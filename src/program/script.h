// Scripted sessions: one command a line; a word starting with '#' starts a comment.
//   tap P            drag P1 P2 [SECONDS]     wait SECONDS     shot FILE     dump FILE
//   press P          move P [SECONDS]         release
// "try COMMAND": when the command cannot be played (a selector names what has gone) it is
// skipped and the script goes on; without it the run ends there.
// A position P is two numbers (screen points, y down) or one selector word that the running
// scene resolves (program/selectors.h). Every number is finite; a held finger (press) is
// released before the script ends and before another tap, drag or press. docs/scripts.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lavira {

// A selector word, checked when the script is read; what it names is found when it runs.
struct Selector {
  enum class Kind {
    FloorPoint,  // "@X,Y": a point of the floor (scroll-root units)
    Object,      // "S_tv", "S_tv#2", "D_clothes#6@2", "S_chair@2": kind, tag, n-th
    Role,        // "role:adult", "role:adult@2": a character by body kind, n-th
    Bar,         // "bar:adult": an icon of the character bar
    Popup,       // "popup:close": a target the open popup names
  } kind = Kind::Object;
  std::string text;  // the word as written
  float x = 0, y = 0;  // FloorPoint
  std::string name;    // kind, body kind, icon or target name
  std::optional<int> tag;
  int nth = 1;
};
// Reads a selector word; nullopt with *error when it is malformed.
std::optional<Selector> parseSelector(const std::string& word, std::string* error = nullptr);

struct ScriptPos {
  std::optional<std::pair<float, float>> point;  // screen point
  std::optional<Selector> selector;              // when not a point
  std::string text() const;                      // as written
};

struct ScriptCommand {
  enum class Kind { Tap, Drag, Wait, Shot, Dump, Press, Move, Release } kind;
  int line = 0;
  ScriptPos from, to;  // Move: `to` only
  double seconds = 0;
  std::string file;
  bool skippable = false;  // written "try ..."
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
