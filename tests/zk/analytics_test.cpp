/*
 * Checks the event recorder by driving the global umengOP while the engine's clock is advanced by
 * set amounts, then reading the events back from its list in memory and from the file it writes.
 * The fixture opens the recorder on a fresh temporary directory for each test, so no lines carry
 * over between tests. Expected times and durations follow directly from the amounts advanced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "zk/analytics.h"
#include "zk/services.h"

namespace fs = std::filesystem;
using namespace zk;
using nlohmann::json;

namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::resetServices();
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char tmpl[] = "/tmp/lavira-analytics-XXXXXX";
    dir = mkdtemp(tmpl);
    umengOP.open(dir.string());
  }
  void TearDown() override {
    // umengOP outlives the fixture, so it is reset before the directory it was opened on is
    // deleted.
    umengOP.reset();
    fs::remove_all(dir);
  }
  // A missing file gives an empty list; a malformed line makes json::parse throw, which fails the
  // test.
  std::vector<json> fileLines() const {
    std::vector<json> out;
    std::ifstream in(dir / Analytics::kFileName);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }

  fs::path dir;
};

TEST_F(AnalyticsTest, EventsKeepOrderTimesAndDurations) {
  umengOP.count("recordlvkatur082");
  eng::engine().advance(1.0);
  umengOP.beginModule("蛋糕二级");
  // The floor's span overlaps the module's and ends later, so each needs its own start: 3.5 - 1 =
  // 2.5 and 4 - 1 = 3.
  EXPECT_TRUE(umengOP.floorBegin(2));
  eng::engine().advance(2.5);
  umengOP.endModule("蛋糕二级");
  EXPECT_TRUE(umengOP.call("recordlvkatur083"));
  eng::engine().advance(0.5);
  EXPECT_TRUE(umengOP.floorEnd(2));
  umengOP.endModule("拼图二级");  // never begun: recorded without a duration

  const json expected = json::parse(R"([
    {"name": "recordlvkatur082", "kind": "count", "time": 0},
    {"name": "蛋糕二级", "kind": "moduleBegin", "time": 1},
    {"name": "recordLaviraFloor2Begin", "kind": "floorBegin", "time": 1},
    {"name": "蛋糕二级", "kind": "moduleEnd", "time": 3.5, "duration": 2.5},
    {"name": "recordlvkatur083", "kind": "count", "time": 3.5},
    {"name": "recordLaviraFloor2End", "kind": "floorEnd", "time": 4, "duration": 3},
    {"name": "拼图二级", "kind": "moduleEnd", "time": 4}])");
  json got = umengOP.eventsJson();
  // Fatal on a mismatch, because the loop indexes both arrays by the same i.
  ASSERT_EQ(got.size(), expected.size()) << got.dump();
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i]["name"], expected[i]["name"]);
    EXPECT_EQ(got[i]["kind"], expected[i]["kind"]);
    EXPECT_NEAR(got[i]["time"].get<double>(), expected[i]["time"].get<double>(), 1e-6);
    EXPECT_EQ(got[i].contains("duration"), expected[i].contains("duration"));
    if (expected[i].contains("duration")) {
      EXPECT_NEAR(got[i]["duration"].get<double>(), expected[i]["duration"].get<double>(), 1e-6);
    }
  }
  // The file holds the same events, one JSON object a line.
  EXPECT_EQ(json(fileLines()), got);
}

TEST_F(AnalyticsTest, OnlyKnownFunctionsCanBeCalled) {
  EXPECT_TRUE(umengOP.has("recordlvkatur079"));
  EXPECT_FALSE(umengOP.has("recordlvkatur999"));
  EXPECT_FALSE(umengOP.call("recordlvkatur999"));
  EXPECT_FALSE(umengOP.floorBegin(3));  // no events for a third floor
  EXPECT_TRUE(umengOP.events().empty());
  // Opening alone creates no file, and neither do refused calls.
  EXPECT_FALSE(fs::exists(dir / Analytics::kFileName));

  umengOP.define("recordlvkatur999");
  EXPECT_TRUE(umengOP.call("recordlvkatur999"));
  ASSERT_EQ(umengOP.events().size(), 1u);
  EXPECT_EQ(umengOP.events()[0].kind, "count");
}

TEST_F(AnalyticsTest, ANewRunAppendsToTheFileAndStartsAFreshList) {
  umengOP.count("recordlvkatur077");
  umengOP.beginModule("大富翁二级");
  // Opened again on the same directory without a reset, with the module still running.
  umengOP.open(dir.string());
  EXPECT_TRUE(umengOP.events().empty());
  umengOP.endModule("大富翁二级");  // the timer of the last run does not carry over
  ASSERT_EQ(umengOP.events().size(), 1u);
  EXPECT_FALSE(umengOP.events()[0].duration);
  // Two lines from before the second open plus the module's end.
  EXPECT_EQ(fileLines().size(), 3u);
}

}  // namespace
