/*
 * Holds the process-wide host state at its empty defaults and passes log text to the installed
 * sink, falling back to stderr when there is none or it throws.
 */
#include "zk/host.h"

#include <cstdio>

namespace zk {

std::optional<std::string> ZK_CURRENT_UPDATE_MODULE;
std::optional<std::string> CURRENT_MODULE_NAME;
std::optional<std::string> CUR_VERSION;
NativeBridge NV;
CrashReporter crashReporter;

namespace {
// Built on first use, so a log call made during static initialisation still finds a constructed
// sink.
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void hostLog(std::string_view text) {
  if (auto& s = sink()) {
    try {
      s(text);
      return;
    } catch (...) {
      // A broken sink must not silence the log; fall back to stderr.
    }
  }
  bool newline = !text.empty() && text.back() == '\n';
  std::fprintf(stderr, "%.*s%s", static_cast<int>(text.size()), text.data(), newline ? "" : "\n");
}

void resetHost() {
  ZK_CURRENT_UPDATE_MODULE.reset();
  CURRENT_MODULE_NAME.reset();
  CUR_VERSION.reset();
  NV = NativeBridge{};
  crashReporter = nullptr;
  sink() = nullptr;
}

}  // namespace zk
