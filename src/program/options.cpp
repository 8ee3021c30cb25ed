/*
 * Turns the argument words into options in one pass from left to right, checking each value as it
 * is read. The first bad word ends the pass with a message in the result; options read before it
 * stay set, so the caller must look at the error first. When an option is repeated, the last one
 * counts.
 */
#include "program/options.h"

#include <charconv>

namespace lavira {

namespace {
// The whole text must be the number: "12x", " 5" and "+5" are refused, as are an empty text and a
// value too large for T. A minus sign fails for an unsigned T such as the seed's.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string usage() {
  return "usage: lavira [options]\n"
         "  --headless         run without a window\n"
         "  --floor N          open the house at floor N (1 ground, 2 upper)\n"
         "  --seed N           seed of the random numbers\n"
         "  --data-dir DIR     where the house keeps its saved state\n"
         "  --size WxH         screen size in points (default 1024x768)\n"
         "  --frames N         stop after N frames\n"
         "  --script FILE      play a scripted session\n"
         "  --shot FILE        write a screenshot (PNG) at the end\n"
         "  --dump FILE        write the state as JSON at the end\n"
         "  --reset            start the house again from its layout tables\n"
         "  --help             this text\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as it stands, even one that begins with dashes, and moves i past it so
    // that the loop does not read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--reset") {
      o.reset = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--floor") {
      int f = 0;
      if (!value(v) || !parseNumber(v, f) || (f != 1 && f != 2)) return fail("--floor needs 1 or 2");
      o.floor = f;
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v) || !parseNumber(v, s)) return fail("--seed needs a whole number");
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--size") {
      auto x = value(v) ? v.find('x') : std::string::npos;
      int w = 0, h = 0;
      // The missing "x" is tested first, because npos + 1 would wrap round to 0. The split is at
      // the first "x", so 800x600x2 fails on its second part, "600x2".
      if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192)
        return fail("--size needs WxH, each 64 to 8192");
      o.width = w;
      o.height = h;
    } else if (a == "--frames") {
      long n = 0;
      // Zero is accepted; the program's loop compares the count after a step, so it still runs one
      // frame.
      if (!value(v) || !parseNumber(v, n) || n < 0) return fail("--frames needs a number of frames");
      o.frames = n;
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
    } else if (a == "--shot") {
      if (!value(o.shot) || o.shot.empty()) return fail("--shot needs a file");
    } else if (a == "--dump") {
      if (!value(o.dump) || o.dump.empty()) return fail("--dump needs a file");
    } else {
      return fail("unknown option: " + a);
    }
  }
  return r;
}

}  // namespace lavira
