// What the host app provides around the framework: a few global texts, the native bridge, the
// crash reporter and the log. Anything the host may or may not provide is optional or an empty
// std::function; callers test it before use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// The module being updated right now (set by the host's hot-update runner) and the module the
// host last entered; both name the running module in error labels.
extern std::optional<std::string> ZK_CURRENT_UPDATE_MODULE;
extern std::optional<std::string> CURRENT_MODULE_NAME;
// The app version, put in front of crash reports.
extern std::optional<std::string> CUR_VERSION;

// The bridge to native code. This build never runs on iOS; tests switch the flag to exercise
// the iOS path with a fake hook.
struct NativeBridge {
  bool isIOS = false;
  // The native error reporter (iOS only); empty when the host has none.
  std::function<void(const std::string& text)> errorHook;
};
extern NativeBridge NV;

// The host's crash reporter: the reported text and a full stack trace. Empty: no reporter.
using CrashReporter = std::function<void(const std::string& text, const std::string& trace)>;
extern CrashReporter crashReporter;

// The program's log. Lines go to the sink as given; without a sink they are written to stderr
// (a line break is added when the text has none).
using LogSink = std::function<void(std::string_view text)>;
void setLogSink(LogSink sink);
void hostLog(std::string_view text);

// Everything above back to the host defaults (tests).
void resetHost();

}  // namespace zk
