/*
 * Drives the error handler through replaceable global services and checks what each reporter
 * receives. One handled error becomes a log line and a stack trace, then text for the native hook
 * and the crash reporter, and an entry in the list of reported errors. The fixture resets those
 * globals around each test and collects log output, while a scene run in the engine supplies the
 * label put before the message. The last test reaches the handler through exceptions thrown in
 * engine callbacks instead of a direct call.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/engine.h"
#include "error_handler.h"
#include "zk/host.h"
#include "zk/services.h"

using namespace lavira;

namespace {

class ErrorHandlerTest : public ::testing::Test {
 protected:
  // The sink captures this fixture, so it must not be called once the fixture is destroyed.
  void SetUp() override {
    zk::resetServices();
    clearReportedErrors();
    zk::setLogSink([this](std::string_view t) { log.emplace_back(t); });
  }
  void TearDown() override {
    zk::resetServices();
    clearReportedErrors();
  }
  // With nullopt nothing is run, which differs from an empty string: that runs a scene whose name
  // is empty.
  void runScene(std::optional<std::string> name) {
    if (!name) return;
    auto scene = eng::Node::create();
    scene->setName(*name);
    eng::engine().runScene(scene);
  }

  // Gathers lines for the whole test and is not emptied between errors, so a size check holds only
  // up to the next handled error.
  std::vector<std::string> log;
};

// Frame lines of a trace without their numbers ("#3 0x... in x" -> "0x... in x").
std::vector<std::string> frames(const std::string& trace) {
  // A line without a space is kept whole, because find gives npos and npos + 1 wraps to 0.
  std::vector<std::string> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
  return out;
}

TEST_F(ErrorHandlerTest, SceneLabel) {
  struct Case {
    std::optional<std::string> scene, updateModule, currentModule;
    std::string label;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "[nullScene]"},
      {std::nullopt, "house", "lavira", "[nullScene]"},  // no prefix without a scene
      {"lavira", std::nullopt, std::nullopt, "[lavira]"},
      {"", std::nullopt, std::nullopt, "[noNameScene]"},
      {"lavira", "update", "current", "(update)[lavira]"},
      {"lavira", std::nullopt, "current", "(current)[lavira]"},
      {"", "update", std::nullopt, "(update)[noNameScene]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Drops the scene of the previous case; otherwise a nullopt case would still find one running.
    eng::engine().reset();
    runScene(c.scene);
    zk::ZK_CURRENT_UPDATE_MODULE = c.updateModule;
    zk::CURRENT_MODULE_NAME = c.currentModule;
    EXPECT_EQ(sceneLabel(), c.label);
  }
}

TEST_F(ErrorHandlerTest, EveryReporterGetsItsText) {
  runScene("lavira");
  zk::CURRENT_MODULE_NAME = "house";
  zk::CUR_VERSION = "3.1.0";
  std::vector<std::string> native;
  std::vector<std::pair<std::string, std::string>> crashes;
  zk::NV.isIOS = true;
  zk::NV.errorHook = [&](const std::string& t) { native.push_back(t); };
  zk::crashReporter = [&](const std::string& t, const std::string& trace) { crashes.emplace_back(t, trace); };

  handleError("attempt to index a nil value");

  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "[ERROR]CPP ERROR: attempt to index a nil value\n");
  ASSERT_TRUE(log[1].starts_with("[ERROR]#0 "));
  // Skips the 7 characters of "[ERROR]", leaving the trace exactly as the native hook gets it
  // after its first line.
  const std::string trace = log[1].substr(7);
  ASSERT_EQ(native.size(), 1u);
  EXPECT_EQ(native[0], "[(house)[lavira]]attempt to index a nil value\n" + trace);
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0].first, "'3.1.0'(house)[lavira]attempt to index a nil value");
  EXPECT_EQ(log[2], kCrashReportMarker + crashes[0].first);
  EXPECT_EQ(reportedErrors(), std::vector<std::string>{crashes[0].first});

  // The logged trace starts at our caller; the crash reporter's is the whole stack.
  auto logged = frames(trace), full = frames(crashes[0].second);
  ASSERT_LT(logged.size(), full.size());
  // Compared from the outermost frame inwards, since the shorter trace must be the tail of the
  // full one. Frame numbers differ between the two, which is why frames() strips them.
  EXPECT_TRUE(std::equal(logged.rbegin(), logged.rend(), full.rbegin()));
}

TEST_F(ErrorHandlerTest, MissingReportersLeaveTheLogOnly) {
  int native = 0;
  zk::NV.errorHook = [&](const std::string&) { ++native; };  // present, but not on iOS
  handleError("boom");
  EXPECT_EQ(native, 0);
  // The message and its trace only: with no crash reporter set, the marker line is absent.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "[ERROR]CPP ERROR: boom\n");
  EXPECT_EQ(reportedErrors(), std::vector<std::string>{"[nullScene]boom"});

  // On iOS without a hook, and a crash reporter without a version: no quotes.
  zk::NV = {true, nullptr};
  std::string crashed;
  zk::crashReporter = [&](const std::string& t, const std::string&) { crashed = t; };
  handleError("again");
  EXPECT_EQ(crashed, "[nullScene]again");
}

TEST_F(ErrorHandlerTest, ThrowingReporterDoesNotStopTheHandler) {
  zk::NV = {true, [](const std::string&) { throw std::runtime_error("native down"); }};
  std::string crashed;
  zk::crashReporter = [&](const std::string& t, const std::string&) { crashed = t; };
  handleError("boom");
  EXPECT_EQ(crashed, "[nullScene]boom");
  // The hook's own exception adds no second entry.
  EXPECT_EQ(reportedErrors().size(), 1u);
}

TEST_F(ErrorHandlerTest, ErrorsAtEngineBoundariesAreReportedAndPlayGoesOn) {
  installErrorHandler();
  runScene("lavira");
  auto scene = eng::engine().runningScene();
  int ticks = 0;
  eng::engine().scheduleRepeating(0.1, [&] { ++ticks; });
  eng::engine().schedule(0.2, [] { throw std::runtime_error("timer broke"); });
  int frames = 0;
  scene->setUpdateCallback([&](float) {
    // The count rises before the throw, so the failing call is included in the 60 expected below.
    if (++frames == 3) throw std::logic_error("frame broke");
  });

  eng::engine().advance(1.0);

  // Frame error first: at 60 frames a second the third update comes at about 0.05 s, ahead of the
  // timer at 0.2 s.
  EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"[lavira]frame broke", "[lavira]timer broke"}));
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(frames, 60);
  EXPECT_NEAR(eng::engine().now(), 1.0, 1e-9);
}

}  // namespace
