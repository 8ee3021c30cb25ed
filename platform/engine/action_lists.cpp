// Building actions from step lists: names in any letter case, argument checks with messages
// that name the step, and the list builder `A`.
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/actions.h"
#include "engine/engine.h"

namespace eng {

// The step is kept as a list of one, with single_ marking that it was given bare: Args::action
// then builds the step itself instead of wrapping it in a Sequence.
Arg::Arg(const Step& s)
    : kind_(Kind::Steps), steps_(std::make_shared<const std::vector<Step>>(std::vector<Step>{s})), single_(true) {}

// Built with push_back because the elements of an initializer list are const: a braced vector
// would copy the step, with all its arguments, despite the move.
Arg::Arg(Step&& s) : kind_(Kind::Steps), single_(true) {
  std::vector<Step> one;
  one.push_back(std::move(s));
  steps_ = std::make_shared<const std::vector<Step>>(std::move(one));
}

// A braced list does not set single_, even when it holds one step, so it is handled as a list.
Arg::Arg(std::initializer_list<Step> steps)
    : kind_(Kind::Steps), steps_(std::make_shared<const std::vector<Step>>(steps)) {}

Arg::Arg(std::vector<Step> steps)
    : kind_(Kind::Steps), steps_(std::make_shared<const std::vector<Step>>(std::move(steps))) {}

// Without stored steps this refers to one shared empty vector, so callers can loop over the result
// unchecked. Calling front() on it needs a single-step argument, which holds exactly one.
const std::vector<Step>& Arg::steps() const {
  static const std::vector<Step> none;
  return steps_ ? *steps_ : none;
}

// The article is part of each text because the names are dropped straight into messages such as
// "should be a number, got a text".
const char* Arg::kindName(Kind k) {
  switch (k) {
    case Kind::Number: return "a number";
    case Kind::Point: return "a point";
    case Kind::Text: return "a text";
    case Kind::Function: return "a function";
    case Kind::Action: return "an action";
    case Kind::Steps: return "steps";
  }
  return "?";
}

namespace {

// Step names are short ASCII words: lowered into `buf` (false: too long to be one).
bool lowerName(std::string_view s, std::span<char> buf, std::string_view& out) {
  // Checked before anything is written. With the 16-byte buffers used below, a name of 17
  // characters fails here and is then reported as unknown, like any other wrong name.
  if (s.size() > buf.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Only A to Z change, whatever the locale: "moveTo" becomes "moveto", and other bytes pass
    // through as they are.
    buf[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  // The view points into the caller's buffer, so it is usable only while that buffer lives and is
  // not overwritten.
  out = std::string_view(buf.data(), s.size());
  return true;
}

// A bad step: the message names it; the builder reports it and leaves the step out.
struct StepError {
  // Complete text with step name and usage; buildStep appends "; step skipped" when it catches the
  // error.
  std::string message;
};

// Declared ahead because building is recursive: buildStep hands an Args to a builder, and
// Args::action and Args::actions call back here for nested steps.
ActionPtr buildStep(const Step& step);
std::vector<ActionPtr> buildSteps(std::span<const Step> steps);

// Reads the arguments of one step (args[0] is the name) against its usage text.
class Args {
 public:
  // Keeps a reference to the step's arguments rather than a copy, so the step must outlive this
  // object.
  Args(const Step& s, const char* usage) : args_(s.args), usage_(usage) {}

  // Counts without the name. The step must have at least one argument or the subtraction wraps
  // around; buildStep turns empty steps away before it makes an Args.
  size_t size() const { return args_.size() - 1; }

  // Ends the build of this one step by throwing to the nearest buildStep. The name appears as the
  // caller spelled it, for example: action step "moveTo": missing point (usage: moveTo seconds,
  // point).
  [[noreturn]] void fail(const std::string& why) const {
    throw StepError{"action step \"" + args_[0].text() + "\": " + why + " (usage: " + usage_ + ")"};
  }

  void expectCount(size_t min, size_t max) const {
    if (size() < min) fail("missing arguments, got " + std::to_string(size()));
    if (size() > max) fail("too many arguments, got " + std::to_string(size()));
  }

  // Indexes start at 1 because args_[0] is the name, so i equal to size() is still the last valid
  // argument. The other readers below go through this check for presence and kind.
  const Arg& at(size_t i, Arg::Kind want, const char* what) const {
    if (i > size()) fail(std::string("missing ") + what);
    const Arg& a = args_[i];
    if (a.kind() != want)
      fail("argument " + std::to_string(i) + " (" + what + ") should be " + Arg::kindName(want) + ", got " +
           Arg::kindName(a.kind()));
    return a;
  }

  double number(size_t i, const char* what) const {
    double v = at(i, Arg::Kind::Number, what).number();
    // NaN has to be caught here: it compares false with everything, so range checks such as v < 0
    // would let it pass.
    if (!std::isfinite(v)) fail(std::string(what) + " is not a finite number");
    return v;
  }

  double seconds(size_t i) const {
    double v = number(i, "seconds");
    if (v < 0) fail("seconds must not be negative, got " + std::to_string(v));
    return v;
  }

  int whole(size_t i, const char* what, int min) const {
    double v = number(i, what);
    // The upper limit keeps the cast to int in range. With min 0, 3.0 is accepted, while 2.5 and
    // -1 are refused.
    if (v != std::floor(v) || v < min || v > 1e9)
      fail(std::string(what) + " must be a whole number from " + std::to_string(min) + ", got " + std::to_string(v));
    return static_cast<int>(v);
  }

  Vec2 point(size_t i, const char* what = "point") const {
    Vec2 p = at(i, Arg::Kind::Point, what).point();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) fail(std::string(what) + " is not finite");
    return p;
  }

  const std::string& text(size_t i, const char* what) const { return at(i, Arg::Kind::Text, what).text(); }

  const std::function<void()>& function(size_t i) const { return at(i, Arg::Kind::Function, "function").function(); }

  // Past the end the answer is false, not an error, so callers can probe an argument before
  // choosing how to read it. Only the kind is looked at: an Action argument holding null still
  // counts as a step.
  bool isStep(size_t i) const {
    if (i > size()) return false;
    auto k = args_[i].kind();
    return k == Arg::Kind::Steps || k == Arg::Kind::Action;
  }

  // Argument i as one action: a built action, a nested step, or a nested list (run in turn).
  // Null when a nested step was bad (already reported).
  ActionPtr action(size_t i) const {
    // An index past the end is named as "nothing", which also avoids reading args_ out of range
    // for the message.
    if (!isStep(i)) fail("argument " + std::to_string(i) + " should be a step, got " +
                         (i > size() ? std::string("nothing") : Arg::kindName(args_[i].kind())));
    const Arg& a = args_[i];
    // Cloned because one built action may be used in several lists, and each use needs its own
    // running state.
    if (a.kind() == Arg::Kind::Action) return a.action() ? a.action()->clone() : nullptr;
    if (a.isSingleStep()) return buildStep(a.steps().front());
    // Wrapped in one Sequence because callers such as easing and reverse need a single action to
    // work on.
    return std::make_shared<Sequence>(buildSteps(a.steps()));
  }

  // Arguments from..to-1 as steps, nested lists flattened.
  std::vector<ActionPtr> actions(size_t from, size_t to) const {
    std::vector<ActionPtr> out;
    // The end is exclusive, so callers that want the last argument too pass size() + 1.
    for (size_t i = from; i < to; ++i) {
      // Throws for an argument that is not a step, so the code below sees only steps and actions.
      if (!isStep(i)) action(i);  // reports
      const Arg& a = args_[i];
      // The steps of a nested list join the outer ones directly. Under "union" they therefore
      // become separate members of the Spawn, not one Sequence. Only this level is flattened: a
      // list within that list is built by buildStep as a Sequence.
      if (a.kind() == Arg::Kind::Steps && !a.isSingleStep()) {
        for (auto& s : buildSteps(a.steps())) out.push_back(std::move(s));
      } else if (auto s = action(i)) {
        // Reached only for a non-null action. A bad nested step was reported when it was built,
        // and the remaining steps are kept.
        out.push_back(std::move(s));
      }
    }
    return out;
  }

 private:
  const std::vector<Arg>& args_;
  const char* usage_;
};

using Builder = ActionPtr (*)(const Args&);

struct StepKind {
  const char* usage;
  // Throws StepError for bad arguments, and returns null when a nested step yielded no action, so
  // that its error is not reported twice.
  Builder build;
};

ActionPtr scaleStep(const Args& a, bool by) {
  a.expectCount(2, 3);
  double s = a.seconds(1), x = a.number(2, "x");
  // One factor scales both axes: "scaleTo 1, 2" gives x = 2 and y = 2.
  double y = a.size() >= 3 ? a.number(3, "y") : x;
  if (by) return std::make_shared<ScaleBy>(s, x, y);
  return std::make_shared<ScaleTo>(s, x, y);
}

ActionPtr easingStep(const Args& a) {
  a.expectCount(2, 3);
  const std::string& name = a.text(1, "easing name");
  char buf[16];
  std::string_view key;
  // A name too long for the buffer takes the same path as an unknown one and gets the same
  // message.
  auto ease = lowerName(name, buf, key) ? easeFromName(key) : std::nullopt;
  if (!ease) a.fail("unknown easing \"" + name + "\"");
  // This value is passed on only for easings that take no rate; the others must supply their own.
  double rate = 2;
  if (easeTakesRate(*ease)) {
    if (a.size() < 3) a.fail("easing \"" + name + "\" needs a rate");
    rate = a.number(3, "rate");
    if (rate <= 0) a.fail("rate must be positive");
  } else if (a.size() >= 3) {
    // The value is dropped, but it must still be a finite number.
    a.number(3, "rate");  // accepted and unused
  }
  auto inner = a.action(2);
  if (!inner) return nullptr;
  // Easing plays the inner action through seek(), at progress values taken from the curve, so an
  // action that cannot seek, such as an endless cycle, has to be refused here.
  if (!inner->seekable())
    a.fail(std::string("cannot ease a \"") + inner->name() + "\" step; only steps of a known length can be eased");
  return std::make_shared<EaseAction>(inner, *ease, rate);
}

ActionPtr cycleStep(const Args& a) {
  // Needed before the test below: with no arguments, index 0 is the step's own name, which would
  // be read as the number of times.
  if (a.size() == 0) a.fail("missing steps");
  size_t n = a.size();
  // The last argument decides the form. With two steps and a 3, n is 3, times is 3 and the steps
  // are arguments 1 and 2; with the two steps alone, n is 2 and both are taken. Anything last that
  // is not a step is read as the count, so a stray text there is reported as a bad "times".
  bool counted = !a.isStep(n);
  int times = counted ? a.whole(n, "times", 0) : 0;
  auto steps = a.actions(1, counted ? n : n + 1);
  auto body = std::make_shared<Sequence>(std::move(steps));
  if (counted) return std::make_shared<Repeat>(body, times);
  return std::make_shared<RepeatForever>(body);
}

// Looked up by a lowered view of the step's name, no string made.
struct NameHash {
  using is_transparent = void;
  // The standard guarantees that a string and a view of the same characters hash alike. Together
  // with is_transparent and equal_to<>, this lets find() take the view directly.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using StepKinds = std::unordered_map<std::string, StepKind, NameHash, std::equal_to<>>;

// Built on first use and then shared. Keys must be lower case and at most 16 characters, since
// buildStep looks up a lowered name held in a 16-byte buffer; the usage texts keep the mixed-case
// spelling for messages.
const StepKinds& stepKinds() {
  static const StepKinds kinds = {
      {"delay", {"delay seconds", [](const Args& a) -> ActionPtr {
         a.expectCount(1, 1);
         return std::make_shared<Delay>(a.seconds(1));
       }}},
      {"fn", {"fn function", [](const Args& a) -> ActionPtr {
         a.expectCount(1, 1);
         auto& f = a.function(1);
         // Caught while building, where the step can be named; calling an empty std::function
         // later would throw in the middle of a run.
         if (!f) a.fail("empty function");
         return std::make_shared<CallFunc>(f);
       }}},
      {"remove", {"remove", [](const Args& a) -> ActionPtr {
         a.expectCount(0, 0);
         return std::make_shared<Remove>();
       }}},
      {"show", {"show", [](const Args& a) -> ActionPtr {
         a.expectCount(0, 0);
         return std::make_shared<Show>();
       }}},
      {"hide", {"hide", [](const Args& a) -> ActionPtr {
         a.expectCount(0, 0);
         return std::make_shared<Hide>();
       }}},
      {"moveto", {"moveTo seconds, point", [](const Args& a) -> ActionPtr {
         a.expectCount(2, 2);
         return std::make_shared<MoveTo>(a.seconds(1), a.point(2));
       }}},
      {"moveby", {"moveBy seconds, point", [](const Args& a) -> ActionPtr {
         a.expectCount(2, 2);
         return std::make_shared<MoveBy>(a.seconds(1), a.point(2));
       }}},
      {"rotateto", {"rotateTo seconds, degrees", [](const Args& a) -> ActionPtr {
         a.expectCount(2, 2);
         return std::make_shared<RotateTo>(a.seconds(1), a.number(2, "degrees"));
       }}},
      {"rotateby", {"rotateBy seconds, degrees", [](const Args& a) -> ActionPtr {
         a.expectCount(2, 2);
         return std::make_shared<RotateBy>(a.seconds(1), a.number(2, "degrees"));
       }}},
      {"scaleto", {"scaleTo seconds, x[, y]", [](const Args& a) { return scaleStep(a, false); }}},
      {"scaleby", {"scaleBy seconds, x[, y]", [](const Args& a) { return scaleStep(a, true); }}},
      {"skewto", {"skewTo seconds, x, y", [](const Args& a) -> ActionPtr {
         a.expectCount(3, 3);
         return std::make_shared<SkewTo>(a.seconds(1), a.number(2, "x"), a.number(3, "y"));
       }}},
      {"fadein", {"fadeIn seconds", [](const Args& a) -> ActionPtr {
         a.expectCount(1, 1);
         return FadeTo::in(a.seconds(1));
       }}},
      {"fadeout", {"fadeOut seconds", [](const Args& a) -> ActionPtr {
         a.expectCount(1, 1);
         return FadeTo::out(a.seconds(1));
       }}},
      {"fadeto", {"fadeTo seconds, opacity 0-255", [](const Args& a) -> ActionPtr {
         a.expectCount(2, 2);
         double o = a.number(2, "opacity");
         // The range is checked before rounding, so the result stays within 0 to 255; halves round
         // away from zero, 127.5 becoming 128.
         if (o < 0 || o > 255) a.fail("opacity must be from 0 to 255");
         return std::make_shared<FadeTo>(a.seconds(1), static_cast<int>(std::lround(o)));
       }}},
      {"jumpto", {"jumpTo seconds, point, height, jumps", [](const Args& a) -> ActionPtr {
         a.expectCount(4, 4);
         return std::make_shared<JumpTo>(a.seconds(1), a.point(2), a.number(3, "height"), a.whole(4, "jumps", 0));
       }}},
      {"jumpby", {"jumpBy seconds, point, height, jumps", [](const Args& a) -> ActionPtr {
         a.expectCount(4, 4);
         return std::make_shared<JumpBy>(a.seconds(1), a.point(2), a.number(3, "height"), a.whole(4, "jumps", 0));
       }}},
      {"sinby", {"sinBy seconds, offset, waves, amplitude", [](const Args& a) -> ActionPtr {
         a.expectCount(4, 4);
         return std::make_shared<SinBy>(a.seconds(1), a.point(2, "offset"), a.number(3, "waves"),
                                        a.number(4, "amplitude"));
       }}},
      {"bezierto", {"bezierTo seconds, control1, control2, end", [](const Args& a) -> ActionPtr {
         a.expectCount(4, 4);
         return std::make_shared<BezierTo>(a.seconds(1), a.point(2, "control1"), a.point(3, "control2"),
                                           a.point(4, "end"));
       }}},
      {"bezierby", {"bezierBy seconds, control1, control2, end", [](const Args& a) -> ActionPtr {
         a.expectCount(4, 4);
         return std::make_shared<BezierBy>(a.seconds(1), a.point(2, "control1"), a.point(3, "control2"),
                                           a.point(4, "end"));
       }}},
      {"image", {"image folder, count, seconds a frame", [](const Args& a) -> ActionPtr {
         a.expectCount(3, 3);
         const std::string& folder = a.text(1, "folder");
         // At least one frame is required, because the animation runs from frame 1 to n.
         int n = a.whole(2, "count", 1);
         double spf = a.number(3, "seconds a frame");
         if (spf < 0) a.fail("seconds a frame must not be negative");
         return std::make_shared<FrameAnimation>(folder, 1, n, spf);
       }}},
      {"imagerange", {"imagerange prefix, from, to, seconds a frame", [](const Args& a) -> ActionPtr {
         a.expectCount(4, 4);
         const std::string& prefix = a.text(1, "prefix");
         int from = a.whole(2, "from", 0), to = a.whole(3, "to", 0);
         double spf = a.number(4, "seconds a frame");
         if (spf < 0) a.fail("seconds a frame must not be negative");
         return std::make_shared<FrameAnimation>(prefix, from, to, spf);
       }}},
      {"line", {"line steps", [](const Args& a) -> ActionPtr {
         // No argument count is checked: a "line" without steps gives an empty Sequence.
         return std::make_shared<Sequence>(a.actions(1, a.size() + 1));
       }}},
      {"union", {"union steps", [](const Args& a) -> ActionPtr {
         return std::make_shared<Spawn>(a.actions(1, a.size() + 1));
       }}},
      {"cycle", {"cycle steps[, times]", cycleStep}},
      {"easing", {"easing name, step[, rate]", easingStep}},
      {"reverse", {"reverse step", [](const Args& a) -> ActionPtr {
         a.expectCount(1, 1);
         auto inner = a.action(1);
         if (!inner) return nullptr;
         // Actions without a reverse return null, the default of the base class, which is turned
         // into an error naming the inner step.
         auto r = inner->reverse();
         if (!r) a.fail(std::string("a \"") + inner->name() + "\" step has no reverse");
         return r;
       }}},
  };
  return kinds;
}

void report(const std::string& message) { engine().reportError(message); }

// Turns one step into a fresh action, or null if there is none to build. Bad input is reported,
// not thrown, so a faulty step costs only itself and the list around it goes on.
ActionPtr buildStep(const Step& step) {
  if (step.built) return step.action ? step.action->clone() : nullptr;
  if (step.args.empty()) {
    report("action step: empty step skipped");
    return nullptr;
  }
  const Arg& head = step.args.front();
  // A step that only wraps an action or other steps is unwrapped. With further arguments after it,
  // the kind check below rejects it, since a step with arguments must start with its name.
  if (head.kind() == Arg::Kind::Action && step.args.size() == 1)
    return head.action() ? head.action()->clone() : nullptr;
  if (head.kind() == Arg::Kind::Steps && step.args.size() == 1) {
    if (head.isSingleStep()) return buildStep(head.steps().front());
    return std::make_shared<Sequence>(buildSteps(head.steps()));
  }
  if (head.kind() != Arg::Kind::Text) {
    report(std::string("action step: a step starts with its name, got ") + Arg::kindName(head.kind()) +
           "; step skipped");
    return nullptr;
  }
  auto& kinds = stepKinds();
  char buf[16];
  std::string_view key;
  auto it = lowerName(head.text(), buf, key) ? kinds.find(key) : kinds.end();
  if (it == kinds.end()) {
    report("action step \"" + head.text() + "\": unknown step name; step skipped");
    return nullptr;
  }
  // Each nested step has its own catch through its own buildStep call. In a line of three steps
  // where the second is "delay -1", that one is reported and the first and third still run.
  try {
    return it->second.build(Args(step, it->second.usage));
  } catch (const StepError& e) {
    report(e.message + "; step skipped");
  }
  return nullptr;
}

// Order is kept and steps that gave null are left out, so the result may be shorter than the
// input, or empty.
std::vector<ActionPtr> buildSteps(std::span<const Step> steps) {
  std::vector<ActionPtr> out;
  out.reserve(steps.size());
  for (auto& s : steps)
    if (auto a = buildStep(s)) out.push_back(std::move(a));
  return out;
}

}  // namespace

ActionPtr ActionLists::line(std::span<const Step> steps) const {
  return std::make_shared<Sequence>(buildSteps(steps));
}

ActionPtr ActionLists::cycle(std::span<const Step> steps) const {
  return std::make_shared<RepeatForever>(line(steps));
}

ActionPtr ActionLists::cycle(std::span<const Step> steps, int times) const {
  // This entry point takes the count as a plain int and does not pass through Args::whole, so the
  // check is made here. Zero is allowed.
  if (times < 0) {
    report("action list \"cycle\": times must not be negative, got " + std::to_string(times) + "; list skipped");
    return nullptr;
  }
  return std::make_shared<Repeat>(line(steps), times);
}

ActionPtr ActionLists::union_(std::span<const Step> steps) const {
  return std::make_shared<Spawn>(buildSteps(steps));
}

// Checks for a missing reverse itself because it is called directly, outside the "reverse" entry
// of the table and its error handling.
ActionPtr ActionLists::reverse(const Step& step) const {
  auto a = buildStep(step);
  if (!a) return nullptr;
  auto r = a->reverse();
  if (!r) report(std::string("action step \"reverse\": a \"") + a->name() + "\" step has no reverse; step skipped");
  return r;
}

ActionPtr ActionLists::one(const Step& step) const { return buildStep(step); }

ActionHandle ActionLists::at(Node* node, ActionPtr list) const {
  // A list that could not be built arrives here as null. The empty handle returned is harmless to
  // use: stop() does nothing and isRunning() is false.
  if (!node || !list) return {};
  // An action already started on some node keeps its own state; this one gets a fresh copy.
  if (list->target() || engine().actions().isRunning(list.get())) list = list->clone();
  return node->runAction(std::move(list));
}

// These shorthands build the list and start it on this node in one call. A negative count in the
// last two gives a null list, and so an empty handle.
ActionHandle Node::line(const std::vector<Step>& steps) { return A.at(this, A.line(steps)); }
ActionHandle Node::line(std::initializer_list<Step> steps) { return A.at(this, A.line(steps)); }
ActionHandle Node::cycle(const std::vector<Step>& steps) { return A.at(this, A.cycle(steps)); }
ActionHandle Node::cycle(std::initializer_list<Step> steps) { return A.at(this, A.cycle(steps)); }
ActionHandle Node::cycle(const std::vector<Step>& steps, int times) { return A.at(this, A.cycle(steps, times)); }
ActionHandle Node::cycle(std::initializer_list<Step> steps, int times) { return A.at(this, A.cycle(steps, times)); }

}  // namespace eng
