#include "program/script.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace lavira {

namespace {

bool number(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool isNumber(const std::string& s) {
  double d;
  return number(s, d);
}

// Reads one position from the words at i: two numbers, or a selector word.
bool readPos(const std::vector<std::string>& w, size_t& i, ScriptPos& out) {
  if (i >= w.size()) return false;
  if (isNumber(w[i])) {
    double x, y;
    if (i + 1 >= w.size() || !number(w[i], x) || !number(w[i + 1], y)) return false;
    out.point = std::make_pair(float(x), float(y));
    i += 2;
    return true;
  }
  out.selector = w[i++];
  return true;
}

}  // namespace

ScriptParse parseScript(const std::string& text, const std::string& path) {
  ScriptParse r;
  r.script.path = path;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // '#' opens a comment only at the start of a word: selectors such as S_tv#2 contain one.
    for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
      if (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1]))) {
        line.erase(h);
        break;
      }
    std::istringstream ws(line);
    std::vector<std::string> w;
    for (std::string s; ws >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& msg) {
      r.error = path + ":" + std::to_string(n) + ": " + msg;
      return r;
    };
    ScriptCommand c;
    c.line = n;
    size_t i = 1;
    const std::string& verb = w[0];
    if (verb == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      if (!readPos(w, i, c.from) || i != w.size()) return fail("tap needs a position: tap X Y");
    } else if (verb == "drag") {
      c.kind = ScriptCommand::Kind::Drag;
      c.seconds = 0.5;
      if (!readPos(w, i, c.from) || !readPos(w, i, c.to))
        return fail("drag needs two positions: drag X1 Y1 X2 Y2 [SECONDS]");
      if (i < w.size() && (!number(w[i++], c.seconds) || c.seconds < 0 || i != w.size()))
        return fail("drag takes one duration in seconds after its positions");
    } else if (verb == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      if (w.size() != 2 || !number(w[1], c.seconds) || c.seconds < 0) return fail("wait needs seconds: wait 1.5");
    } else if (verb == "shot" || verb == "dump") {
      c.kind = verb == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Dump;
      if (w.size() != 2) return fail(verb + " needs one file name");
      c.file = w[1];
    } else {
      return fail("unknown command '" + verb + "'");
    }
    r.script.commands.push_back(std::move(c));
  }
  return r;
}

ScriptParse loadScript(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    ScriptParse r;
    r.error = path + ": cannot read the script";
    return r;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parseScript(ss.str(), path);
}

}  // namespace lavira
