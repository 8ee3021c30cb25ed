/*
 * Checks the program's two text parsers, parseOptions on argument lists and parseScript on script
 * text, without opening a house. Both return a result that carries the parsed value beside an
 * error string, and an empty string means success, so the tests of good input assert the error
 * first and read the value after it. The tests of bad input are tables that compare the whole
 * message, so a reworded message has to be changed here too.
 */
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
  // One argument fills two fields: 800x600 is split at the x into width 800 and height 600.
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.shot, "a.png");
  EXPECT_EQ(o.dump, "d.json");
}

// Each list holds one fault, and a missing value gives the same message as a wrong one: "--floor
// 3" and a bare "--floor" both ask for 1 or 2.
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
    // The first argument labels a failing case, so a row needs at least one argument.
    EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
  }
}

// The text mixes screen points, selectors, written and omitted durations, and a press that is
// released by the last line, since a finger left held would be an error.
TEST(ProgramScript, ParsesCommandsAndComments) {
  auto r = parseScript("# warm up\n"
                       "wait 0.5\n"
                       "tap 10 20   # a tap\n"
                       "\n"
                       "drag 1 2 3.5 4 1.25\n"
                       "drag S_tv#2 @100,200\n"
                       "shot out.png\n"
                       "dump state.json\n"
                       "press role:child@2\n"
                       "wait 1\n"
                       "move popup:close\n"
                       "move 5 6 2\n"
                       "release\n",
                       "s.txt");
  ASSERT_EQ(r.error, "");
  auto& cs = r.script.commands;
  // Thirteen lines less the comment line and the blank one leave eleven commands. This is an
  // assertion because the indexes below would run past a shorter list.
  ASSERT_EQ(cs.size(), 11u);
  EXPECT_EQ(cs[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_DOUBLE_EQ(cs[0].seconds, 0.5);
  EXPECT_EQ(cs[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_EQ(cs[1].line, 3);
  EXPECT_EQ(cs[1].from.point, std::make_pair(10.f, 20.f));
  EXPECT_EQ(cs[2].to.point, std::make_pair(3.5f, 4.f));
  EXPECT_DOUBLE_EQ(cs[2].seconds, 1.25);
  // A position holds either a point or a selector, so the selector is tested before it is
  // followed.
  ASSERT_TRUE(cs[3].from.selector && cs[3].to.selector);
  EXPECT_EQ(cs[3].from.selector->kind, Selector::Kind::Object);
  EXPECT_EQ(cs[3].from.selector->name, "S_tv");
  EXPECT_EQ(cs[3].from.selector->tag, 2);
  EXPECT_EQ(cs[3].to.selector->kind, Selector::Kind::FloorPoint);
  EXPECT_EQ(cs[3].to.selector->x, 100.f);
  EXPECT_EQ(cs[3].to.selector->y, 200.f);
  // No duration is written on this drag, so it gets the default of 0.5 seconds, as does the move
  // to popup:close below.
  EXPECT_DOUBLE_EQ(cs[3].seconds, 0.5);
  EXPECT_EQ(cs[4].file, "out.png");
  EXPECT_EQ(cs[5].kind, ScriptCommand::Kind::Dump);
  EXPECT_EQ(cs[6].kind, ScriptCommand::Kind::Press);
  EXPECT_EQ(cs[6].from.selector->kind, Selector::Kind::Role);
  EXPECT_EQ(cs[6].from.selector->name, "child");
  // The number after '@' in a role selector goes to nth, while the one after '#' in an object
  // selector goes to tag.
  EXPECT_EQ(cs[6].from.selector->nth, 2);
  // A move names only where the finger goes, so its position is in "to", while press and tap keep
  // theirs in "from".
  EXPECT_EQ(cs[8].kind, ScriptCommand::Kind::Move);
  EXPECT_EQ(cs[8].to.selector->kind, Selector::Kind::Popup);
  EXPECT_EQ(cs[8].to.selector->name, "close");
  EXPECT_DOUBLE_EQ(cs[8].seconds, 0.5);
  EXPECT_EQ(cs[9].to.point, std::make_pair(5.f, 6.f));
  EXPECT_DOUBLE_EQ(cs[9].seconds, 2);
  EXPECT_EQ(cs[10].kind, ScriptCommand::Kind::Release);
  for (auto& c : cs) EXPECT_FALSE(c.skippable) << c.line;
}

// The word sets skippable and leaves kind, positions and duration as they would be without it. The
// press still needs its release, since the rule about a held finger applies to marked commands
// too.
TEST(ProgramScript, TryMarksACommandThatMayBeSkipped) {
  auto r = parseScript("try drag S_tv#2 @100,200 0.3\ntry press 1 2\ntry release\ntry wait 1 # comment\n", "s.txt");
  ASSERT_EQ(r.error, "");
  auto& cs = r.script.commands;
  ASSERT_EQ(cs.size(), 4u);
  EXPECT_EQ(cs[0].kind, ScriptCommand::Kind::Drag);
  // The selector also keeps its text as written, tag included.
  EXPECT_EQ(cs[0].from.selector->text, "S_tv#2");
  EXPECT_DOUBLE_EQ(cs[0].seconds, 0.3);
  EXPECT_EQ(cs[1].kind, ScriptCommand::Kind::Press);
  EXPECT_EQ(cs[2].kind, ScriptCommand::Kind::Release);
  EXPECT_DOUBLE_EQ(cs[3].seconds, 1);
  for (auto& c : cs) EXPECT_TRUE(c.skippable) << c.line;
}

// The second argument of parseScript is the name put before the line number, so "s" gives messages
// that start with "s:1:".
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
           // Numbers are finite, also where a float could not hold them.
           {"wait nan\n", "s:1: wait needs a finite number of seconds"},
           {"wait 1\nwait inf\n", "s:2: wait needs a finite number of seconds"},
           {"tap nan nan\n", "s:1: a screen point needs two finite numbers"},
           {"tap 1 1e39\n", "s:1: a screen point needs two finite numbers"},
           {"drag D_toy nan nan\n", "s:1: a screen point needs two finite numbers"},
           {"drag 1 2 3 4 inf\n", "s:1: seconds must be a finite number"},
           {"tap @nan,1\n", "s:1: bad selector '@nan,1': a floor point is @X,Y with two finite numbers"},
           {"tap @1,1e400\n", "s:1: bad selector '@1,1e400': a floor point is @X,Y with two finite numbers"},
           {"tap @1\n", "s:1: bad selector '@1': a floor point is @X,Y with two finite numbers"},
           {"tap S_tv#x\n", "s:1: bad selector 'S_tv#x': the tag after '#' is a whole number"},
           {"tap role:adult@0\n", "s:1: bad selector 'role:adult@0': the n-th after '@' is a whole number from 1"},
           {"tap popup:\n", "s:1: bad selector 'popup:': no name"},
           // A held finger: pressed once, moved and released only while held, released in the end.
           {"move 1 2\n", "s:1: move needs a finger held by press"},
           {"release\n", "s:1: release needs a finger held by press"},
           {"press 1 2\nwait 1\npress 3 4\nrelease\n", "s:3: press while the finger pressed on line 1 is held: release it first"},
           {"press 1 2\ntap 3 4\n", "s:2: tap while the finger pressed on line 1 is held: release it first"},
           {"press 1 2\nmove 3 4\nrelease\nrelease\n", "s:4: release needs a finger held by press"},
           {"wait 1\npress 1 2\nmove 3 4\n", "s:2: the finger pressed here is never released"},
           {"press 1 2\nmove 3 4 nan\nrelease\n", "s:2: seconds must be a finite number"},
           // "try" before a command: the command is checked as it stands, the finger too.
           {"wait 1\ntry\n", "s:2: try needs a command after it: try tap S_tv"},
           {"try try tap 1 2\n", "s:1: try is written once, before the command"},
           {"try fly 1 2\n", "s:1: unknown command 'fly'"},
           {"try tap 1\n", "s:1: tap needs a position: tap X Y"},
           {"try press 1 2\n", "s:1: the finger pressed here is never released"},
           {"try release\n", "s:1: release needs a finger held by press"},
       }) {
    EXPECT_EQ(parseScript(c.text, "s").error, c.error) << c.text;
  }
  // A script that cannot be read has no line to name, so the message carries the path alone.
  EXPECT_EQ(loadScript("/nonexistent/script.txt").error, "/nonexistent/script.txt: cannot read the script");
}
