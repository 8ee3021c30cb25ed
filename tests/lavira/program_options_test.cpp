#include <gtest/gtest.h>

#include "program/options.h"
#include "program/script.h"

using namespace lavira;

TEST(ProgramOptions, GoodOptions) {
  auto r = parseOptions({"--headless", "--floor", "2", "--seed", "7", "--data-dir", "/tmp/x", "--size",
                         "800x600", "--frames", "10", "--script", "s.txt", "--shot", "a.png", "--dump", "d.json"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.floor, 2);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.shot, "a.png");
  EXPECT_EQ(o.dump, "d.json");
}

TEST(ProgramOptions, BadOptionsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--floor", "3"}, "--floor needs 1 or 2"},
           {{"--floor"}, "--floor needs 1 or 2"},
           {{"--size", "800"}, "--size needs WxH, each 64 to 8192"},
           {{"--size", "10x10"}, "--size needs WxH, each 64 to 8192"},
           {{"--seed", "-1"}, "--seed needs a whole number"},
           {{"--frames", "x"}, "--frames needs a number of frames"},
           {{"--bogus"}, "unknown option: --bogus"},
       }) {
    EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
  }
}

TEST(ProgramScript, ParsesCommandsAndComments) {
  auto r = parseScript("# warm up\n"
                       "wait 0.5\n"
                       "tap 10 20   # a tap\n"
                       "\n"
                       "drag 1 2 3.5 4 1.25\n"
                       "drag S_tv#2 @100,200\n"
                       "shot out.png\n"
                       "dump state.json\n",
                       "s.txt");
  ASSERT_EQ(r.error, "");
  auto& cs = r.script.commands;
  ASSERT_EQ(cs.size(), 6u);
  EXPECT_EQ(cs[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_DOUBLE_EQ(cs[0].seconds, 0.5);
  EXPECT_EQ(cs[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_EQ(cs[1].line, 3);
  EXPECT_EQ(cs[1].from.point, std::make_pair(10.f, 20.f));
  EXPECT_EQ(cs[2].to.point, std::make_pair(3.5f, 4.f));
  EXPECT_DOUBLE_EQ(cs[2].seconds, 1.25);
  EXPECT_EQ(cs[3].from.selector, "S_tv#2");
  EXPECT_EQ(cs[3].to.selector, "@100,200");
  EXPECT_DOUBLE_EQ(cs[3].seconds, 0.5);
  EXPECT_EQ(cs[4].file, "out.png");
  EXPECT_EQ(cs[5].kind, ScriptCommand::Kind::Dump);
}

TEST(ProgramScript, BadLinesNameFileAndLine) {
  struct Case {
    std::string text, error;
  };
  for (const Case& c : std::vector<Case>{
           {"tap 1\n", "s:1: tap needs a position: tap X Y"},
           {"wait 1\njump 3\n", "s:2: unknown command 'jump'"},
           {"wait -1\n", "s:1: wait needs seconds: wait 1.5"},
           {"drag 1 2 3 4 x\n", "s:1: drag takes one duration in seconds after its positions"},
           {"drag 1 2\n", "s:1: drag needs two positions: drag X1 Y1 X2 Y2 [SECONDS]"},
           {"shot\n", "s:1: shot needs one file name"},
       }) {
    EXPECT_EQ(parseScript(c.text, "s").error, c.error) << c.text;
  }
  EXPECT_EQ(loadScript("/nonexistent/script.txt").error, "/nonexistent/script.txt: cannot read the script");
}
