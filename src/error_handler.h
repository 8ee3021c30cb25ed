// The global error handler: every error that reaches a dispatch boundary (a touch, a step, a
// timer, a callback, the protected start) is labelled with the running scene and module,
// logged, passed to the native reporters that exist, and play goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lavira {

// The runtime's name in the first log line.
inline constexpr const char* kErrorLabel = "CPP ERROR: ";
// Start of the log line that repeats a text handed to the crash reporter.
inline constexpr const char* kCrashReportMarker = "[CRASH REPORT] ";

// "[nullScene]" with no scene; else "[name]" or "[noNameScene]", with "(module)" in front
// while a module name is set.
std::string sceneLabel();

// Reports one error. The logged stack trace starts at the caller; the crash reporter gets the
// whole stack.
void handleError(std::string_view message);

// Makes handleError the engine's error hook.
void installErrorHandler();

// The texts reported this run, oldest first (the label and message, with the version in front
// when set), for the state dump. Only the latest kMaxKeptErrors are kept.
inline constexpr size_t kMaxKeptErrors = 200;
const std::vector<std::string>& reportedErrors();
void clearReportedErrors();

}  // namespace lavira
