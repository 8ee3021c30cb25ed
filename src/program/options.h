// Command-line options of the lavira program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lavira {

struct Options {
  bool headless = false;
  std::optional<int> floor;  // 1 or 2; the stored floor when absent
  std::optional<uint64_t> seed;
  std::string dataDir;       // empty: the per-user app data folder
  int width = 1024, height = 768;
  std::optional<long> frames;  // stop after this many frames
  std::string script, shot, dump;
  bool reset = false;  // start again from the layout tables
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the options are good
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace lavira
