// The action vocabulary: timed and instant steps, lists that run them in turn, together or in
// cycles, easing, and the builder `A` that makes them from step lists such as
//   A.line({{"delay", 0.3}, {"moveBy", 1.0, Vec2{10, 0}}, {"fn", [&] { ... }}})
// Time runs on the engine's virtual clock and is kept in double precision; see docs/actions.md.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/action.h"
#include "engine/easing.h"
#include "engine/math.h"
#include "engine/node.h"

namespace eng {

// A point in time counts as reached within this margin: sums of 1/60 s land a hair either side.
inline constexpr double kTimeEpsilon = 1e-6;

// ---------------------------------------------------------------------------------------------
// Base kinds

// A step with a length whose effect is a function of its progress (moves, fades, frames).
class Tween : public Action {
 public:
  explicit Tween(double seconds);
  void start(Node* target) override;
  void step(float dt) override { advance(dt); }
  // Final, as is seek: lists that know a step is a Tween call these directly.
  double advance(double dt) final;
  float duration() const override { return static_cast<float>(seconds_); }
  double seconds() const { return seconds_; }
  // Applies progress t: 0 at the start, 1 at the end; eased steps may pass outside [0, 1].
  virtual void update(double t) = 0;
  bool seekable() const override { return true; }
  void seek(double t) final { update(t); }

 protected:
  // Reads the target's state at the moment the step begins.
  virtual void onStart() {}
  double seconds_;
  double elapsed_ = 0;
};

// A step that happens at one instant and hands all of its time to the next step.
class Instant : public Action {
 public:
  void start(Node* target) override;
  void step(float dt) override { advance(dt); }
  double advance(double dt) override;
  float duration() const override { return 0; }
  bool seekable() const override { return true; }
  // Fires once, whatever the progress: its moment is its place in the list.
  void seek(double) override { advance(0); }

 protected:
  virtual void fire() = 0;
};

// ---------------------------------------------------------------------------------------------
// Instant steps

class CallFunc : public Instant {
 public:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  ActionPtr clone() const override;
  ActionPtr reverse() const override { return clone(); }
  const char* name() const override { return "fn"; }

 protected:
  // An exception from the function goes to the error hook; the list goes on.
  void fire() override;

 private:
  std::function<void()> fn_;
};

// Takes the target out of its parent (stopping its lists, this one included).
class Remove : public Instant {
 public:
  ActionPtr clone() const override;
  const char* name() const override { return "remove"; }

 protected:
  void fire() override;
};

class Show : public Instant {
 public:
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "show"; }

 protected:
  void fire() override;
};

class Hide : public Instant {
 public:
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "hide"; }

 protected:
  void fire() override;
};

// ---------------------------------------------------------------------------------------------
// Timed steps

class Delay : public Tween {
 public:
  using Tween::Tween;
  void update(double) override {}
  ActionPtr clone() const override;
  ActionPtr reverse() const override { return clone(); }
  const char* name() const override { return "delay"; }
};

class MoveTo : public Tween {
 public:
  MoveTo(double seconds, Vec2 end) : Tween(seconds), end_(end) {}
  void update(double t) override;
  ActionPtr clone() const override;
  const char* name() const override { return "moveTo"; }

 protected:
  void onStart() override;

 private:
  Vec2 start_, end_;
};

// Relative moves along a path from wherever the target is. Relative moves running together on
// one node add up, and so does a position set from outside while they run.
class PathMove : public Tween {
 public:
  void update(double t) override;

 protected:
  PathMove(double seconds, bool backwards) : Tween(seconds), backwards_(backwards) {}
  void onStart() override;
  // Offset from the start at progress t of the forward path; zero at t = 0.
  virtual Vec2 offsetAt(double t) const = 0;
  // Played backwards, the path runs from its end to its start and so moves by -offsetAt(1).
  bool backwards_;
  // Puts the target at `off` from the start, shifted by whatever else moved it meanwhile.
  void place(Vec2 off);

 private:
  Vec2 start_, previous_;
};

class MoveBy final : public PathMove {
 public:
  MoveBy(double seconds, Vec2 delta, bool backwards = false) : PathMove(seconds, backwards), delta_(delta) {}
  // The same path as PathMove's, without the calls through offsetAt.
  void update(double t) override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "moveBy"; }

 protected:
  Vec2 offsetAt(double t) const override;

 private:
  Vec2 delta_;
};

// `jumps` hops of `height` while moving by `delta`; each hop is a parabola.
class JumpBy : public PathMove {
 public:
  JumpBy(double seconds, Vec2 delta, double height, int jumps, bool backwards = false)
      : PathMove(seconds, backwards), delta_(delta), height_(height), jumps_(jumps) {}
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "jumpBy"; }

 protected:
  Vec2 offsetAt(double t) const override;

 private:
  Vec2 delta_;
  double height_;
  int jumps_;
};

class JumpTo : public Tween {
 public:
  JumpTo(double seconds, Vec2 end, double height, int jumps)
      : Tween(seconds), end_(end), height_(height), jumps_(jumps) {}
  void update(double t) override;
  ActionPtr clone() const override;
  const char* name() const override { return "jumpTo"; }

 protected:
  void onStart() override;

 private:
  Vec2 start_, end_;
  double height_;
  int jumps_;
};

// A straight move by `offset` with a sideways sine sway: `waves` whole swings of `amplitude`
// points across the direction of travel (upwards when the offset is zero). `waves` is rounded
// to the nearest half so that the sway is back at zero at the end and the step always moves by
// exactly `offset`.
class SinBy : public PathMove {
 public:
  SinBy(double seconds, Vec2 offset, double waves, double amplitude, bool backwards = false);
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "sinBy"; }

 protected:
  Vec2 offsetAt(double t) const override;

 private:
  Vec2 offset_, normal_;
  double waves_, halfWaves_, amplitude_;
};

// Cubic Bezier from the start through control points c1, c2 to `end`, relative to the start.
class BezierBy : public PathMove {
 public:
  BezierBy(double seconds, Vec2 c1, Vec2 c2, Vec2 end, bool backwards = false)
      : PathMove(seconds, backwards), c1_(c1), c2_(c2), end_(end) {}
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "bezierBy"; }

 protected:
  Vec2 offsetAt(double t) const override;

 private:
  Vec2 c1_, c2_, end_;
};

// The same with control points and end in the parent's space.
class BezierTo : public Tween {
 public:
  BezierTo(double seconds, Vec2 c1, Vec2 c2, Vec2 end) : Tween(seconds), c1_(c1), c2_(c2), end_(end) {}
  void update(double t) override;
  ActionPtr clone() const override;
  const char* name() const override { return "bezierTo"; }

 protected:
  void onStart() override;

 private:
  Vec2 start_, c1_, c2_, end_;
};

// Degrees, clockwise; rotateTo turns straight from the current angle to the given one.
class RotateTo : public Tween {
 public:
  RotateTo(double seconds, double degrees) : Tween(seconds), end_(degrees) {}
  void update(double t) override;
  ActionPtr clone() const override;
  const char* name() const override { return "rotateTo"; }

 protected:
  void onStart() override;

 private:
  double start_ = 0, end_;
};

class RotateBy : public Tween {
 public:
  RotateBy(double seconds, double degrees) : Tween(seconds), delta_(degrees) {}
  void update(double t) override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "rotateBy"; }

 protected:
  void onStart() override;

 private:
  double start_ = 0, delta_;
};

class ScaleTo : public Tween {
 public:
  ScaleTo(double seconds, double x, double y) : Tween(seconds), endX_(x), endY_(y) {}
  void update(double t) override;
  ActionPtr clone() const override;
  const char* name() const override { return "scaleTo"; }

 protected:
  void onStart() override;
  double startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale the target has when the step begins.
class ScaleBy : public ScaleTo {
 public:
  ScaleBy(double seconds, double x, double y) : ScaleTo(seconds, x, y), byX_(x), byY_(y) {}
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "scaleBy"; }

 protected:
  void onStart() override;

 private:
  double byX_, byY_;
};

class SkewTo : public Tween {
 public:
  SkewTo(double seconds, double x, double y) : Tween(seconds), endX_(x), endY_(y) {}
  void update(double t) override;
  ActionPtr clone() const override;
  const char* name() const override { return "skewTo"; }

 protected:
  void onStart() override;

 private:
  double startX_ = 0, startY_ = 0, endX_, endY_;
};

// Opacity 0-255 from the current one; fadeIn and fadeOut are fades to 255 and 0 that reverse
// into each other.
class FadeTo : public Tween {
 public:
  enum class Kind { To, In, Out };
  FadeTo(double seconds, int opacity, Kind kind = Kind::To) : Tween(seconds), end_(opacity), kind_(kind) {}
  static std::shared_ptr<FadeTo> in(double seconds) { return std::make_shared<FadeTo>(seconds, 255, Kind::In); }
  static std::shared_ptr<FadeTo> out(double seconds) { return std::make_shared<FadeTo>(seconds, 0, Kind::Out); }
  void update(double t) override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override;

 protected:
  void onStart() override;

 private:
  double start_ = 255;
  int end_;
  Kind kind_;
};

// Frames prefix + from + ".png" ... prefix + to + ".png", `frameSeconds` each, counting down
// when from > to. Frame k shows once k frame lengths have passed; the last one stays.
class FrameAnimation : public Tween {
 public:
  FrameAnimation(std::string prefix, int from, int to, double frameSeconds);
  void update(double t) override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "imagerange"; }
  int frameCount() const { return count_; }
  std::string framePath(int index) const;  // index 0 .. frameCount() - 1

 protected:
  void onStart() override { shown_ = -1; }

 private:
  std::string prefix_;
  int from_, to_, count_;
  double frameSeconds_;
  int shown_ = -1;
};

// ---------------------------------------------------------------------------------------------
// Lists

// Steps in turn; time left over by one step goes to the next in the same clock step.
class Sequence final : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> steps);
  void start(Node* target) override;
  void step(float dt) override { advance(dt); }
  double advance(double dt) override;
  void stop() override;
  float duration() const override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "line"; }
  const std::vector<ActionPtr>& steps() const { return steps_; }
  bool seekable() const override;
  void seek(double t) override;

 private:
  std::vector<ActionPtr> steps_;
  size_t index_ = 0;
  bool currentStarted_ = false;
  // Seeking: steps started so far, and the one last sought.
  size_t seekStarted_ = 0, seekAt_ = 0;
};

// Steps together; ends with the longest of them.
class Spawn : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> steps);
  void start(Node* target) override;
  void step(float dt) override { advance(dt); }
  double advance(double dt) override;
  void stop() override;
  float duration() const override;
  ActionPtr clone() const override;
  // Played backwards, shorter steps wait so that every step still ends where it began.
  ActionPtr reverse() const override;
  const char* name() const override { return "union"; }
  const std::vector<ActionPtr>& steps() const { return steps_; }
  // All steps share the progress: each at the same moment of the union's time.
  bool seekable() const override;
  void seek(double t) override;

 private:
  std::vector<ActionPtr> steps_;
  std::vector<char> finished_;
};

// A step `times` times over, each round from where the last one left the target.
class Repeat : public Action {
 public:
  Repeat(ActionPtr inner, int times);
  void start(Node* target) override;
  void step(float dt) override { advance(dt); }
  double advance(double dt) override;
  void stop() override;
  float duration() const override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "cycle"; }
  int rounds() const { return rounds_; }

 private:
  ActionPtr inner_;
  Sequence* line_;  // inner_ when it is a list, the usual case, stepped without a lookup
  int times_, rounds_ = 0;
  bool innerStarted_ = false;
};

// A step for ever. A round that takes no time (only instant steps) runs once a clock step.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(ActionPtr inner);
  void start(Node* target) override;
  void step(float dt) override { advance(dt); }
  double advance(double dt) override;
  void stop() override;
  float duration() const override { return -1; }
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "cycle"; }
  int rounds() const { return rounds_; }

 private:
  ActionPtr inner_;
  Sequence* line_;  // as in Repeat
  int rounds_ = 0;
  bool innerStarted_ = false;
};

// A finite step played through an easing curve: a timed step, or a list or union of them, whose
// steps then share the eased time.
class EaseAction : public Tween {
 public:
  // `inner` must be seekable(); one that is not is not played.
  EaseAction(ActionPtr inner, Ease ease, double rate = 2, bool mirrored = false);
  void update(double t) override;
  void stop() override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const char* name() const override { return "easing"; }

 protected:
  void onStart() override;

 private:
  ActionPtr inner_;
  Tween* tween_;  // inner_ when it is a single timed step: its seek is its update
  Ease ease_;
  double rate_;
  bool mirrored_;
};

// ---------------------------------------------------------------------------------------------
// Step lists

struct Step;

// One argument of a step: a number, a point, a text, a function, a built action, or nested
// steps. Made implicitly from the values module code writes.
class Arg {
 public:
  enum class Kind { Number, Point, Text, Function, Action, Steps };

  template <class T>
    requires std::is_arithmetic_v<T>
  Arg(T v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}
  // {x, y} in a step is a point.
  template <class X, class Y>
    requires(std::is_arithmetic_v<X> && std::is_arithmetic_v<Y>)
  Arg(X x, Y y) : kind_(Kind::Point), point_(static_cast<float>(x), static_cast<float>(y)) {}
  Arg(Vec2 p) : kind_(Kind::Point), point_(p) {}
  Arg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
  Arg(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
  Arg(std::string_view s) : kind_(Kind::Text), text_(s) {}
  template <class F>
    requires(std::is_invocable_v<F&> && !std::is_arithmetic_v<std::decay_t<F>>)
  Arg(F f) : kind_(Kind::Function), fn_(std::move(f)) {}
  template <class T>
    requires std::derived_from<T, Action>
  Arg(std::shared_ptr<T> a) : kind_(Kind::Action), action_(std::move(a)) {}
  // A nested step: Step{"scaleTo", 0.2, 1.2}, or written inline as {"scaleTo", 0.2, 1.2}.
  Arg(const Step& s);
  Arg(Step&& s);  // a step written in place is moved, not copied
  template <class... Rest>
    requires(sizeof...(Rest) > 0)
  Arg(const char* name, Rest&&... rest);
  // Nested step lists: {{"delay", 1}, {"fn", f}}.
  Arg(std::initializer_list<Step> steps);
  Arg(std::vector<Step> steps);

  Kind kind() const { return kind_; }
  double number() const { return number_; }
  Vec2 point() const { return point_; }
  const std::string& text() const { return text_; }
  const std::function<void()>& function() const { return fn_; }
  const ActionPtr& action() const { return action_; }
  // Nested steps; `single` when written as one step rather than a list.
  const std::vector<Step>& steps() const;
  bool isSingleStep() const { return single_; }
  static const char* kindName(Kind k);

 private:
  Kind kind_;
  double number_ = 0;
  Vec2 point_;
  std::string text_;
  std::function<void()> fn_;
  ActionPtr action_;
  std::shared_ptr<const std::vector<Step>> steps_;
  bool single_ = false;
};

// A step: its name (any letter case) followed by its arguments, or a built action.
struct Step {
  Step(std::initializer_list<Arg> a) : args(a) {}
  explicit Step(std::vector<Arg> a) : args(std::move(a)) {}
  template <class T>
    requires std::derived_from<T, Action>
  Step(std::shared_ptr<T> a) : action(std::move(a)), built(true) {}

  std::vector<Arg> args;  // the name first
  ActionPtr action;       // a built action; null when building it failed (already reported)
  bool built = false;
};

template <class... Rest>
  requires(sizeof...(Rest) > 0)
Arg::Arg(const char* name, Rest&&... rest)
    : kind_(Kind::Steps),
      steps_(std::make_shared<const std::vector<Step>>(
          std::vector<Step>{Step(std::vector<Arg>{Arg(name), Arg(std::forward<Rest>(rest))...})})),
      single_(true) {}

// The list builder. Bad steps are reported through engine().reportError, naming the step, and
// left out; the rest of the list still runs.
// Each list takes a vector or a braced list of steps; a braced list is read in place.
class ActionLists {
 public:
  ActionPtr line(std::span<const Step> steps) const;               // once, in turn
  ActionPtr cycle(std::span<const Step> steps) const;              // in turn, for ever
  ActionPtr cycle(std::span<const Step> steps, int times) const;   // in turn, `times` times
  ActionPtr union_(std::span<const Step> steps) const;             // together
  ActionPtr line(std::initializer_list<Step> steps) const { return line(std::span(steps.begin(), steps.size())); }
  ActionPtr cycle(std::initializer_list<Step> steps) const { return cycle(std::span(steps.begin(), steps.size())); }
  ActionPtr cycle(std::initializer_list<Step> steps, int times) const {
    return cycle(std::span(steps.begin(), steps.size()), times);
  }
  ActionPtr union_(std::initializer_list<Step> steps) const { return union_(std::span(steps.begin(), steps.size())); }
  ActionPtr reverse(const Step& step) const;                           // null if it has none
  ActionPtr one(const Step& step) const;                               // null if it is bad
  // Starts a list on a node; an action already started elsewhere runs as a fresh copy.
  ActionHandle at(Node* node, ActionPtr list) const;
  template <class N>
    requires std::derived_from<N, Node>
  ActionHandle at(const std::shared_ptr<N>& node, ActionPtr list) const {
    return at(node.get(), std::move(list));
  }
};

inline const ActionLists A{};

}  // namespace eng
