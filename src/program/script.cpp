/*
 * Turns the text of a script into a list of commands without running them. loadScript reads the
 * file, and parseScript cuts each line into words and chooses the command by the first; positions
 * go through readPos, which tries two numbers and otherwise asks parseSelector. The first error
 * ends the parse, empties the list and names the place. One thing carries over from line to line:
 * the line of a press not yet released, which decides whether tap, drag, press, move and release
 * are allowed.
 */
#include "program/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace lavira {

namespace {

constexpr size_t kMaxLineChars = 4096;
constexpr size_t kMaxCommands = 1000000;
// A headless run steps the clock through every second waited: an hour is the most a script
// means; more would never end.
constexpr double kMaxSeconds = 3600;

// A number as written; "nan", "inf" and what a float cannot hold are not numbers here.
enum class Num { No, Yes, NotFinite };
// The whole word must be consumed before its size matters, so "1e999" is NotFinite but "1e999x" is
// No. The float limit is checked as well, because positions are narrowed to float later: 1e39 fits
// a double and is still NotFinite.
Num number(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (p != s.data() + s.size() || s.empty()) return Num::No;
  if (ec == std::errc::result_out_of_range) return Num::NotFinite;
  if (ec != std::errc()) return Num::No;
  if (!std::isfinite(out) || std::abs(out) > std::numeric_limits<float>::max()) return Num::NotFinite;
  return Num::Yes;
}

// Empty when the word is not entirely a number or does not fit an int. Negative numbers pass, so a
// caller that needs a lower bound checks it.
std::optional<int> wholeNumber(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Reads one position from the words at i: two numbers, or a selector word.
bool readPos(const std::vector<std::string>& w, size_t& i, ScriptPos& out, std::string& error) {
  // False with an empty error means that words are missing; the caller then shows the command's
  // own usage. i moves only on success.
  if (i >= w.size()) return false;
  double x = 0, y = 0;
  Num nx = number(w[i], x);
  // The first word decides the form. Once it reads as a number, it is not tried as a selector, so
  // "nan" gets the message about finite numbers, and "tap 10" fails for want of a second number.
  if (nx != Num::No) {
    Num ny = i + 1 < w.size() ? number(w[i + 1], y) : Num::No;
    if (nx == Num::NotFinite || ny == Num::NotFinite) {
      error = "a screen point needs two finite numbers";
      return false;
    }
    if (ny == Num::No) return false;
    out.point = std::make_pair(float(x), float(y));
    i += 2;
    return true;
  }
  out.selector = parseSelector(w[i], &error);
  if (!out.selector) return false;
  ++i;
  return true;
}

}  // namespace

// Peels the word from the outside in: a leading '@' makes it a floor point, otherwise a prefix,
// the n-th and the tag are cut off in turn and the remainder is the name. "S_tv#2@3" gives nth 3,
// then tag 2, then the name S_tv.
std::optional<Selector> parseSelector(const std::string& word, std::string* error) {
  auto bad = [&](const std::string& why) -> std::optional<Selector> {
    if (error) *error = "bad selector '" + word + "': " + why;
    return std::nullopt;
  };
  Selector s;
  s.text = word;
  if (word.empty()) return bad("empty");
  if (word[0] == '@') {
    s.kind = Selector::Kind::FloorPoint;
    auto comma = word.find(',');
    double x = 0, y = 0;
    if (comma == std::string::npos || number(word.substr(1, comma - 1), x) != Num::Yes ||
        number(word.substr(comma + 1), y) != Num::Yes)
      return bad("a floor point is @X,Y with two finite numbers");
    s.x = float(x);
    s.y = float(y);
    return s;
  }
  std::string rest = word;
  // Removes the prefix as it matches. The else chain below lets at most one go, so "bar:role:x"
  // keeps the name "role:x".
  auto prefixed = [&](const char* p) {
    const std::string prefix = p;
    if (rest.rfind(prefix, 0) != 0) return false;
    rest.erase(0, prefix.size());
    return true;
  };
  if (prefixed("bar:")) s.kind = Selector::Kind::Bar;
  else if (prefixed("popup:")) s.kind = Selector::Kind::Popup;
  else if (prefixed("role:")) s.kind = Selector::Kind::Role;
  // The n-th is cut before the tag is read; otherwise the tag of "S_tv#2@3" would be "2@3", which
  // is no number. Bar and popup words skip both steps, so a '#' or '@' in them is refused by the
  // character check at the end.
  if (s.kind == Selector::Kind::Object || s.kind == Selector::Kind::Role) {
    if (auto at = rest.rfind('@'); at != std::string::npos) {
      auto n = wholeNumber(rest.substr(at + 1));
      if (!n || *n < 1) return bad("the n-th after '@' is a whole number from 1");
      s.nth = *n;
      rest.erase(at);
    }
  }
  if (s.kind == Selector::Kind::Object) {
    if (auto hash = rest.find('#'); hash != std::string::npos) {
      auto t = wholeNumber(rest.substr(hash + 1));
      if (!t) return bad("the tag after '#' is a whole number");
      s.tag = *t;
      rest.erase(hash);
    }
  }
  if (rest.empty()) return bad("no name");
  for (char c : rest)
    // A popup's target may carry a point ("popup:board:X,Y").
    if (std::isspace(static_cast<unsigned char>(c)) || c == '#' || c == '@' ||
        (c == ',' && s.kind != Selector::Kind::Popup))
      return bad("unexpected '" + std::string(1, c) + "'");
  s.name = rest;
  return s;
}

// Gives a selector as it was written, a point as its two numbers, and an empty text when neither
// is set.
std::string ScriptPos::text() const {
  if (selector) return selector->text;
  if (!point) return "";
  std::ostringstream o;
  o << point->first << " " << point->second;
  return o.str();
}

ScriptParse parseScript(const std::string& text, const std::string& path) {
  ScriptParse r;
  r.script.path = path;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  int pressedAt = 0;  // line of the press whose finger is held, 0 for none
  // The line is passed in because an unreleased press is reported where it was written, not where
  // the file ends.
  auto fail = [&](int at, const std::string& msg) {
    r.error = path + ":" + std::to_string(at) + ": " + msg;
    r.script.commands.clear();
    return r;
  };
  while (std::getline(in, line)) {
    ++n;
    // No command is anywhere near these; beyond them the file is not a script.
    if (line.size() > kMaxLineChars) return fail(n, "line longer than " + std::to_string(kMaxLineChars) + " characters");
    if (r.script.commands.size() >= kMaxCommands)
      return fail(n, "more than " + std::to_string(kMaxCommands) + " commands");
    // '#' opens a comment only at the start of a word: selectors such as S_tv#2 contain one.
    for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
      if (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1]))) {
        line.erase(h);
        break;
      }
    std::istringstream ws(line);
    std::vector<std::string> w;
    // Splitting on white space also drops the carriage return of CRLF line ends, which the binary
    // read leaves in the line.
    for (std::string s; ws >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = n;
    if (w[0] == "try") {
      // With "try" removed, the code below finds the command at w[0] and its arguments from w[1],
      // as on a line without it.
      w.erase(w.begin());
      if (w.empty()) return fail(n, "try needs a command after it: try tap S_tv");
      if (w[0] == "try") return fail(n, "try is written once, before the command");
      c.skippable = true;
    }
    std::string why;
    // The reason a position could not be read, else the command's own usage.
    auto usage = [&](const std::string& msg) { return fail(n, why.empty() ? msg : why); };
    // Reads the optional last word. When it is absent, out keeps the default set by the caller;
    // when it is present, nothing may follow it, so "move 10 20 1 2" fails. On failure the reason
    // is in why, which the caller reports.
    auto duration = [&](size_t& i, double& out, const std::string& msg) {
      if (i >= w.size()) return true;
      Num k = number(w[i++], out);
      if (k == Num::NotFinite) why = "seconds must be a finite number";
      else if (k == Num::Yes && out > kMaxSeconds) why = "at most " + std::to_string(int(kMaxSeconds)) + " seconds";
      else if (k != Num::Yes || out < 0 || i != w.size()) why = msg;
      else return true;
      return false;
    };
    size_t i = 1;
    const std::string& verb = w[0];
    const bool touches = verb == "tap" || verb == "drag" || verb == "press";
    // The script has one finger, so a command that puts it down needs it free. wait, shot and dump
    // stay allowed while it is held.
    if (touches && pressedAt) return fail(n, verb + " while the finger pressed on line " + std::to_string(pressedAt) + " is held: release it first");
    if (verb == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      // The test of i refuses leftover words: "tap 10 20 30" has four words and readPos stops at
      // index 3.
      if (!readPos(w, i, c.from, why) || i != w.size()) return usage("tap needs a position: tap X Y");
    } else if (verb == "press") {
      c.kind = ScriptCommand::Kind::Press;
      if (!readPos(w, i, c.from, why) || i != w.size()) return usage("press needs a position: press X Y");
      // Lines count from 1, so the line number also serves as the flag that a finger is held. A
      // press marked with try counts as held too.
      pressedAt = n;
    } else if (verb == "move") {
      c.kind = ScriptCommand::Kind::Move;
      c.seconds = 0.5;
      if (!pressedAt) return fail(n, "move needs a finger held by press");
      if (!readPos(w, i, c.to, why)) return usage("move needs a position: move X Y [SECONDS]");
      if (!duration(i, c.seconds, "move takes one duration in seconds after its position")) return fail(n, why);
    } else if (verb == "release") {
      c.kind = ScriptCommand::Kind::Release;
      if (!pressedAt) return fail(n, "release needs a finger held by press");
      if (w.size() != 1) return fail(n, "release takes nothing after it");
      pressedAt = 0;
    } else if (verb == "drag") {
      c.kind = ScriptCommand::Kind::Drag;
      c.seconds = 0.5;
      // The order matters, as the first call moves i to the second position. In "drag S_tv 300 200
      // 1" i goes from 1 to 2, then to 4, where the duration is read.
      if (!readPos(w, i, c.from, why) || !readPos(w, i, c.to, why))
        return usage("drag needs two positions: drag X1 Y1 X2 Y2 [SECONDS]");
      if (!duration(i, c.seconds, "drag takes one duration in seconds after its positions")) return fail(n, why);
    } else if (verb == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      // Unlike the duration of move and drag, this one is required; any other number of words
      // counts as no number and ends in the usage message.
      Num k = w.size() == 2 ? number(w[1], c.seconds) : Num::No;
      if (k == Num::NotFinite) return fail(n, "wait needs a finite number of seconds");
      if (k == Num::Yes && c.seconds > kMaxSeconds)
        return fail(n, "wait takes at most " + std::to_string(int(kMaxSeconds)) + " seconds");
      if (k != Num::Yes || c.seconds < 0) return fail(n, "wait needs seconds: wait 1.5");
    } else if (verb == "shot" || verb == "dump") {
      c.kind = verb == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Dump;
      if (w.size() != 2) return fail(n, verb + " needs one file name");
      c.file = w[1];
    } else {
      return fail(n, "unknown command '" + verb + "'");
    }
    r.script.commands.push_back(std::move(c));
  }
  if (pressedAt) return fail(pressedAt, "the finger pressed here is never released");
  return r;
}

ScriptParse loadScript(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    ScriptParse r;
    // No line number here, since no line was read.
    r.error = path + ": cannot read the script";
    return r;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parseScript(ss.str(), path);
}

}  // namespace lavira
