/*
 * Turns an error message into log lines, calls to the host's reporters and an entry in a bounded
 * in-memory list. Once the hook is installed, engine errors enter through handleError, which
 * labels the text first, then logs it with a trace, then tries the reporters, and keeps it last. A
 * reporter that throws is logged and the remaining steps still run.
 */
#include "error_handler.h"

#include <cstdint>
#include <sstream>

#include <backward.hpp>

#include "engine/engine.h"
#include "zk/host.h"

namespace lavira {

namespace {

std::vector<std::string>& kept() {
  // Created on first use, so an error raised during static initialisation of another file can
  // already be kept.
  static std::vector<std::string> v;
  return v;
}

std::string formatTrace(backward::StackTrace& st) {
  backward::TraceResolver resolver;
  resolver.load_stacktrace(st);
  std::ostringstream out;
  size_t n = 0;
  for (size_t i = 0; i < st.size(); ++i) {
    // The unwinder ends on a frame with no address; it says nothing.
    if (st[i].addr == nullptr || st[i].addr == reinterpret_cast<void*>(~uintptr_t{0})) continue;
    backward::ResolvedTrace t = resolver.resolve(st[i]);
    // The printed number is counted apart from i, so skipped frames leave no gap in the numbering.
    out << "#" << n++ << " " << t.addr;
    if (!t.object_function.empty()) out << " " << t.object_function;
    if (!t.source.filename.empty()) out << " at " << t.source.filename << ":" << t.source.line;
    if (!t.object_filename.empty()) out << " in " << t.object_filename;
    out << "\n";
  }
  return out.str();
}

// Calls a reporter the host gave us; one that throws must not take the handler with it.
template <class F>
void callHost(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    zk::hostLog(std::string("[ERROR]") + what + " failed: " + e.what());
  } catch (...) {
    zk::hostLog(std::string("[ERROR]") + what + " failed");
  }
}

}  // namespace

std::string sceneLabel() {
  const auto& scene = eng::engine().runningScene();
  if (!scene) return "[nullScene]";
  std::string label = scene->name().empty() ? "[noNameScene]" : "[" + scene->name() + "]";
  // The updating module wins over the current one when both are set.
  if (zk::ZK_CURRENT_UPDATE_MODULE) label = "(" + *zk::ZK_CURRENT_UPDATE_MODULE + ")" + label;
  else if (zk::CURRENT_MODULE_NAME) label = "(" + *zk::CURRENT_MODULE_NAME + ")" + label;
  return label;
}

// Kept out of line so that the return address read below belongs to the real caller.
__attribute__((noinline)) void handleError(std::string_view messageView) {
  const std::string message(messageView);
  const std::string label = sceneLabel();

  // The whole stack from here; the logged trace starts at the frame that called us.
  backward::StackTrace full;
  full.load_here(64);
  backward::StackTrace fromCaller;
  // A return address points just past the call; one byte back lies inside the call instruction,
  // which is how the unwinder records that frame.
  fromCaller.load_from(static_cast<char*>(__builtin_return_address(0)) - 1, 64);
  const std::string trace = formatTrace(fromCaller);

  zk::hostLog(std::string("[ERROR]") + kErrorLabel + message + "\n");
  zk::hostLog("[ERROR]" + trace);

  if (zk::NV.isIOS && zk::NV.errorHook)
    callHost("native error hook", [&] { zk::NV.errorHook("[" + label + "]" + message + "\n" + trace); });

  // With version 1.2, module house and scene lavira, the message "boom" becomes
  // '1.2'(house)[lavira]boom.
  std::string reported = label + message;
  if (zk::CUR_VERSION) reported = "'" + *zk::CUR_VERSION + "'" + reported;
  // The full trace is resolved only when there is a reporter to receive it.
  if (zk::crashReporter) {
    const std::string fullTrace = formatTrace(full);
    callHost("crash reporter", [&] { zk::crashReporter(reported, fullTrace); });
    zk::hostLog(kCrashReportMarker + reported);
  }

  auto& v = kept();
  // Makes room before adding: at 200 texts the oldest goes, so the list never exceeds the limit.
  if (v.size() >= kMaxKeptErrors) v.erase(v.begin());
  v.push_back(std::move(reported));
}

void installErrorHandler() {
  eng::engine().setErrorHook([](std::string_view message) { handleError(message); });
}

const std::vector<std::string>& reportedErrors() { return kept(); }
void clearReportedErrors() { kept().clear(); }

}  // namespace lavira
