#include "app/lavira/prerendered.h"

#include <filesystem>
#include <optional>

#include "engine/filesystem.h"

namespace lavira {

namespace {
std::optional<std::string>& prerenderedOverride() {
  static std::optional<std::string> dir;
  return dir;
}
}  // namespace

std::string prerenderedDir() {
  if (prerenderedOverride()) return *prerenderedOverride();
  // The program does not move while it runs: worked out once (every floor build asks).
  static const std::string dir = [] {
    const std::string exe = eng::FileSystem::executableDir();
    return exe.empty() ? std::string() : (std::filesystem::path(exe) / "prerendered").string();
  }();
  return dir;
}

void setPrerenderedDir(const std::string& dir) { prerenderedOverride() = dir; }

std::string shippedPicturesDir() {
  const std::string dir = prerenderedDir();
  return dir.empty() ? dir : (std::filesystem::path(dir) / "pictures").string();
}

std::string prerenderedName(int floor, int screen) {
  return "init/" + std::to_string(floor) + "_" + std::to_string(screen) + ".png";
}

std::string prerenderedPicture(int floor, int screen) {
  const std::string name = prerenderedName(floor, screen);
  const std::string dir = prerenderedDir();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::path(dir) / name;
    // An absolute name is read from the operating system.
    if (std::filesystem::is_regular_file(file, ec)) return std::filesystem::absolute(file, ec).string();
  }
  return name;
}

}  // namespace lavira
