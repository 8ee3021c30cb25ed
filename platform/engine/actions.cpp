/*
 * Plays timed, instant and grouped steps on a node. Time enters through advance, which returns the
 * seconds a step did not need; lists hand that remainder to the next step or round, so no time is
 * lost at a boundary. Easing takes another route: it turns time into curved progress and passes
 * that to update or seek, which need no clock. A step has to be started before either route is
 * used, and lists do this for their children. A callback or a removal can stop a list in the
 * middle of its own advance, which is why lists look at target_ again around calls into their
 * steps.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"

namespace eng {

namespace {

Vec2 lerp(Vec2 a, Vec2 b, double t) {
  // (1 - t) a + t b lands exactly on b at t = 1.
  return {static_cast<float>((1 - t) * a.x + t * b.x), static_cast<float>((1 - t) * a.y + t * b.y)};
}

double lerp(double a, double b, double t) { return (1 - t) * a + t * b; }

Vec2 scaled(Vec2 v, double s) { return {static_cast<float>(v.x * s), static_cast<float>(v.y * s)}; }

// Height of the hops of a jump at progress t: `jumps` parabolas, each zero at its ends.
double hopHeight(double t, double height, int jumps) {
  if (jumps <= 0) return 0;
  // With 2 jumps, t = 0.25 gives f = 0.5 and so the full height, while t = 0.5 and t = 1 give f =
  // 0, on the ground.
  double f = std::fmod(t * jumps, 1.0);
  // An easing curve may pass t below 0, where fmod is negative; the shift keeps f within one hop,
  // so the height never dips below zero for a positive height.
  if (f < 0) f += 1;
  return height * 4 * f * (1 - f);
}

// std::lround without the library call for the values a fade reaches (anything else still
// goes to the library): the part cut off by truncation is exact below 2^52.
long roundHalfAway(double v) {
  // The test is written as a negation so that NaN, for which every comparison is false, also takes
  // the library path.
  if (!(std::abs(v) < 0x1p52)) return std::lround(v);
  long r = static_cast<long>(v);
  double rest = v - static_cast<double>(r);
  // Halves move away from zero: 127.5 becomes 128 and -2.5 becomes -3.
  if (rest >= 0.5) ++r;
  else if (rest <= -0.5) --r;
  return r;
}

Vec2 cubic(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, double t) {
  double u = 1 - t;
  // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At t = 0 only
  // p0 counts and at t = 1 only p3, so the ends are met exactly.
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {static_cast<float>(a * p0.x + b * c1.x + c * c2.x + d * p3.x),
          static_cast<float>(a * p0.y + b * c1.y + c * c2.y + d * p3.y)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Base kinds

Tween::Tween(double seconds) : seconds_(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0) {
  // The tag is what lets Sequence and EaseAction use static_cast to Tween, so it may only be set
  // on objects that really are one.
  base_ = Base::Tween;
}

// Resets everything a run changes, so the same object can be started again for each round of a
// cycle. onStart comes last because it reads target_.
void Tween::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
  onStart();
}

// Returns the part of dt that lies beyond the end. With a length of 0.3, 0.25 already elapsed and
// dt = 0.1, it applies progress 1 and returns 0.05.
double Tween::advance(double dt) {
  if (done_) return dt;
  if (!target_) {
    done_ = true;
    return dt;
  }
  elapsed_ += dt;
  // A zero-length step with a dt of zero or more ends here at once, so the division further down
  // never has a zero divisor.
  if (elapsed_ + kTimeEpsilon >= seconds_) {
    done_ = true;
    update(1.0);
    // A step that ends early within the margin has elapsed_ just under seconds_; the clamp keeps
    // that from handing negative time to the next step.
    return std::max(0.0, elapsed_ - seconds_);
  }
  update(elapsed_ / seconds_);
  return 0;
}

void Instant::start(Node* target) {
  Action::start(target);
  done_ = false;
}

double Instant::advance(double dt) {
  if (!done_) {
    // Marked done before firing, so a call that comes back into this step from within fire cannot
    // fire it twice.
    done_ = true;
    if (target_) fire();
  }
  return dt;
}

// ---------------------------------------------------------------------------------------------
// Instant steps

ActionPtr CallFunc::clone() const { return std::make_shared<CallFunc>(fn_); }

void CallFunc::fire() {
  if (!fn_) return;
  auto fn = fn_;  // the function may stop this list and with it this step
  engine().guard(fn);
}

ActionPtr Remove::clone() const { return std::make_shared<Remove>(); }

void Remove::fire() {
  // The pointer is copied first so that the call does not depend on this step's target_, which the
  // removal may change by stopping the list.
  Node* node = target_;
  engine().guard([node] { node->removeFromParent(true); });
}

ActionPtr Show::clone() const { return std::make_shared<Show>(); }
ActionPtr Show::reverse() const { return std::make_shared<Hide>(); }
void Show::fire() { target_->setVisible(true); }

ActionPtr Hide::clone() const { return std::make_shared<Hide>(); }
ActionPtr Hide::reverse() const { return std::make_shared<Show>(); }
void Hide::fire() { target_->setVisible(false); }

// ---------------------------------------------------------------------------------------------
// Timed steps

ActionPtr Delay::clone() const { return std::make_shared<Delay>(seconds_); }

void MoveTo::onStart() { start_ = target_->position(); }
void MoveTo::update(double t) { target_->setPosition(lerp(start_, end_, t)); }
ActionPtr MoveTo::clone() const { return std::make_shared<MoveTo>(seconds_, end_); }

// Both begin at the current position, so the first place call sees only movement that came from
// elsewhere.
void PathMove::onStart() { start_ = previous_ = target_->position(); }

// Backwards with an offset of 10 at the end, progress 0 gives 10 - 10 = 0 and progress 1 gives 0 -
// 10 = -10, so this direction also starts from where the target stands.
void PathMove::update(double t) { place(backwards_ ? offsetAt(1 - t) - offsetAt(1) : offsetAt(t)); }

void PathMove::place(Vec2 off) {
  // Whatever moved the target since our last update (another move, a setPosition) shifts
  // our start by as much.
  Vec2 now = target_->position();
  // If we last wrote x = 4 from a start of 0 and another move has since brought the target to 7,
  // the start becomes 3; an offset of 5 then gives 8, which keeps the other's 3 points.
  start_ += now - previous_;
  Vec2 p = start_ + off;
  target_->setPosition(p);
  previous_ = p;
}

Vec2 MoveBy::offsetAt(double t) const { return scaled(delta_, t); }
void MoveBy::update(double t) {
  // Has to stay equal to PathMove::update combined with offsetAt, since it replaces both for
  // speed.
  place(backwards_ ? scaled(delta_, 1 - t) - scaled(delta_, 1) : scaled(delta_, t));
}
ActionPtr MoveBy::clone() const { return std::make_shared<MoveBy>(seconds_, delta_, backwards_); }
// Keeps the forward delta and flips the flag, so reversing twice gives back the original move.
ActionPtr MoveBy::reverse() const { return std::make_shared<MoveBy>(seconds_, delta_, !backwards_); }

Vec2 JumpBy::offsetAt(double t) const {
  Vec2 v = scaled(delta_, t);
  v.y += static_cast<float>(hopHeight(t, height_, jumps_));
  return v;
}
ActionPtr JumpBy::clone() const { return std::make_shared<JumpBy>(seconds_, delta_, height_, jumps_, backwards_); }
ActionPtr JumpBy::reverse() const {
  return std::make_shared<JumpBy>(seconds_, delta_, height_, jumps_, !backwards_);
}

void JumpTo::onStart() { start_ = target_->position(); }
void JumpTo::update(double t) {
  Vec2 p = lerp(start_, end_, t);
  p.y += static_cast<float>(hopHeight(t, height_, jumps_));
  target_->setPosition(p);
}
ActionPtr JumpTo::clone() const { return std::make_shared<JumpTo>(seconds_, end_, height_, jumps_); }

SinBy::SinBy(double seconds, Vec2 offset, double waves, double amplitude, bool backwards)
    : PathMove(seconds, backwards),
      offset_(offset),
      waves_(waves),
      halfWaves_(std::round(waves * 2)),
      amplitude_(amplitude) {
  float len = offset.length();
  // The offset turned a quarter counterclockwise and brought to length 1: (10, 0) gives (0, 1). A
  // zero offset has no direction and would divide by zero, hence the fixed one.
  normal_ = len > 0 ? Vec2{-offset.y / len, offset.x / len} : Vec2{0, 1};
}

Vec2 SinBy::offsetAt(double t) const {
  // halfWaves_ is a whole number, so the sine comes back to zero at the end: 1.3 waves are 2.6
  // halves, rounded to 3, and play as one and a half swings.
  double sway = amplitude_ * std::sin(std::numbers::pi * halfWaves_ * t);
  // At t = 1 the sway is sin(k pi): a hair off zero in floating point, so drop it there.
  if (t == 1) sway = 0;
  return scaled(offset_, t) + scaled(normal_, sway);
}
ActionPtr SinBy::clone() const { return std::make_shared<SinBy>(seconds_, offset_, waves_, amplitude_, backwards_); }
ActionPtr SinBy::reverse() const {
  return std::make_shared<SinBy>(seconds_, offset_, waves_, amplitude_, !backwards_);
}

// The curve starts at zero, so the result is already an offset and place can add it to the moving
// start.
Vec2 BezierBy::offsetAt(double t) const { return cubic({0, 0}, c1_, c2_, end_, t); }
ActionPtr BezierBy::clone() const { return std::make_shared<BezierBy>(seconds_, c1_, c2_, end_, backwards_); }
ActionPtr BezierBy::reverse() const { return std::make_shared<BezierBy>(seconds_, c1_, c2_, end_, !backwards_); }

void BezierTo::onStart() { start_ = target_->position(); }
void BezierTo::update(double t) { target_->setPosition(cubic(start_, c1_, c2_, end_, t)); }
ActionPtr BezierTo::clone() const { return std::make_shared<BezierTo>(seconds_, c1_, c2_, end_); }

void RotateTo::onStart() { start_ = target_->rotation(); }
// Angles are not wrapped: from 350 to 10 the target turns back through 340 degrees rather than on
// through 20.
void RotateTo::update(double t) { target_->setRotation(static_cast<float>(lerp(start_, end_, t))); }
ActionPtr RotateTo::clone() const { return std::make_shared<RotateTo>(seconds_, end_); }

void RotateBy::onStart() { start_ = target_->rotation(); }
void RotateBy::update(double t) { target_->setRotation(static_cast<float>(start_ + delta_ * t)); }
ActionPtr RotateBy::clone() const { return std::make_shared<RotateBy>(seconds_, delta_); }
ActionPtr RotateBy::reverse() const { return std::make_shared<RotateBy>(seconds_, -delta_); }

void ScaleTo::onStart() {
  startX_ = target_->scaleX();
  startY_ = target_->scaleY();
}
void ScaleTo::update(double t) {
  target_->setScale(static_cast<float>(lerp(startX_, endX_, t)), static_cast<float>(lerp(startY_, endY_, t)));
}
ActionPtr ScaleTo::clone() const { return std::make_shared<ScaleTo>(seconds_, endX_, endY_); }

void ScaleBy::onStart() {
  // The base call must come first, as it reads the scale that the ends are computed from. The ends
  // are worked out anew at every start, so a repeated factor of 2 goes 1, 2, 4.
  ScaleTo::onStart();
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}
// Copies the factors and not endX_ and endY_, which hold absolute scales once the step has
// started.
ActionPtr ScaleBy::clone() const { return std::make_shared<ScaleBy>(seconds_, byX_, byY_); }
ActionPtr ScaleBy::reverse() const {
  // A factor of zero has no inverse, so there is no way back from it.
  if (byX_ == 0 || byY_ == 0) return nullptr;
  return std::make_shared<ScaleBy>(seconds_, 1 / byX_, 1 / byY_);
}

void SkewTo::onStart() {
  startX_ = target_->skewX();
  startY_ = target_->skewY();
}
void SkewTo::update(double t) {
  target_->setSkewX(static_cast<float>(lerp(startX_, endX_, t)));
  target_->setSkewY(static_cast<float>(lerp(startY_, endY_, t)));
}
ActionPtr SkewTo::clone() const { return std::make_shared<SkewTo>(seconds_, endX_, endY_); }

void FadeTo::onStart() { start_ = target_->opacity(); }
void FadeTo::update(double t) { target_->setOpacity(static_cast<int>(roundHalfAway(lerp(start_, end_, t)))); }
ActionPtr FadeTo::clone() const { return std::make_shared<FadeTo>(seconds_, end_, kind_); }
ActionPtr FadeTo::reverse() const {
  // Only the fades with a fixed counterpart can be reversed; a plain fade does not know at
  // construction which opacity it will start from.
  if (kind_ == Kind::In) return out(seconds_);
  if (kind_ == Kind::Out) return in(seconds_);
  return nullptr;
}
const char* FadeTo::name() const {
  switch (kind_) {
    case Kind::In: return "fadeIn";
    case Kind::Out: return "fadeOut";
    default: return "fadeTo";
  }
}

// Both end frames count: 3 to 7 is five frames, so 0.1 s each makes 0.5 s. A negative or
// non-finite frame time makes the whole step zero long, and it then shows just the last frame.
FrameAnimation::FrameAnimation(std::string prefix, int from, int to, double frameSeconds)
    : Tween((std::abs(to - from) + 1.0) * (std::isfinite(frameSeconds) ? std::max(0.0, frameSeconds) : 0.0)),
      prefix_(std::move(prefix)),
      from_(from),
      to_(to),
      count_(std::abs(to - from) + 1),
      frameSeconds_(frameSeconds) {}

std::string FrameAnimation::framePath(int index) const {
  // Counting down from 5 to 2, index 1 is frame 4.
  int n = from_ <= to_ ? from_ + index : from_ - index;
  return prefix_ + std::to_string(n) + ".png";
}

void FrameAnimation::update(double t) {
  // Frame k is due once k frame lengths have passed; the margin keeps sums of clock steps that
  // land a hair short of a frame boundary on the right frame.
  double pos = t * count_ + kTimeEpsilon;
  // At t = 1 the position equals count_, one past the last index, so it is limited to the last
  // frame. The limit is applied while the value is still a double, before the cast to int.
  int index = pos <= 0 ? 0 : static_cast<int>(std::min<double>(count_ - 1, std::floor(pos)));
  if (index == shown_) return;
  // Recorded before the picture is set, so a frame whose picture fails is not tried again on each
  // update while it is due.
  shown_ = index;
  Node* node = target_;
  std::string path = framePath(index);
  engine().guard([&] { node->setPicture(path); });
}

ActionPtr FrameAnimation::clone() const { return std::make_shared<FrameAnimation>(prefix_, from_, to_, frameSeconds_); }
ActionPtr FrameAnimation::reverse() const {
  return std::make_shared<FrameAnimation>(prefix_, to_, from_, frameSeconds_);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {
// Steps that could not be built arrive as null; dropping them here lets the list code below use
// its steps without checks.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> v) {
  std::erase(v, nullptr);
  return v;
}
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& v) {
  std::vector<ActionPtr> out;
  out.reserve(v.size());
  for (auto& a : v) out.push_back(a->clone());
  return out;
}

// duration() in double precision where the step keeps it (eased times must end on the clock's
// steps exactly as the step itself would).
double exactDuration(const Action& a) {
  if (auto* t = dynamic_cast<const Tween*>(&a)) return t->seconds();
  if (auto* q = dynamic_cast<const Sequence*>(&a)) {
    double d = 0;
    // An endless step reports -1; the clamp keeps it from shortening the sum.
    for (auto& s : q->steps()) d += std::max(0.0, exactDuration(*s));
    return d;
  }
  if (auto* u = dynamic_cast<const Spawn*>(&a)) {
    double d = 0;
    for (auto& s : u->steps()) d = std::max(d, exactDuration(*s));
    return d;
  }
  return a.duration();
}
}  // namespace

Sequence::Sequence(std::vector<ActionPtr> steps) : steps_(withoutNulls(std::move(steps))) {
  base_ = Base::Sequence;
}

// Only resets the bookkeeping. Each step is started when its turn comes, so it reads the target as
// the steps before it left it.
void Sequence::start(Node* target) {
  Action::start(target);
  index_ = 0;
  currentStarted_ = false;
  seekStarted_ = seekAt_ = 0;
  done_ = false;
}

// With steps of 0.1 and 0.3 and dt = 0.25, the first returns 0.15 and the second spends it in the
// same call. The result is above zero only when the list ends with time to spare.
double Sequence::advance(double dt) {
  if (done_) return dt;
  double left = dt;
  const size_t count = steps_.size();
  while (index_ < count) {
    if (!target_) return 0;  // stopped, by a step of its own or from outside
    Action* s = steps_[index_].get();
    if (!currentStarted_) {
      // Set before the call so that a stop arriving during start still reaches this step.
      currentStarted_ = true;
      s->start(target_);
    }
    // Most steps are timed ones, whose advance is Tween's own.
    left = baseOf(*s) == Base::Tween ? static_cast<Tween*>(s)->advance(left) : s->advance(left);
    // The step may have stopped this list, so the target is checked before moving on. A stopped
    // list keeps its index and passes no time on.
    if (!target_ || !s->isDone()) return 0;
    ++index_;
    currentStarted_ = false;
  }
  done_ = true;
  return left;
}

void Sequence::stop() {
  // Only the step in progress is stopped: earlier ones have ended and later ones have not started.
  if (currentStarted_ && index_ < steps_.size()) steps_[index_]->stop();
  Action::stop();
}

float Sequence::duration() const {
  double d = 0;
  for (auto& s : steps_) {
    float sd = s->duration();
    // A negative length means endless, and one endless step makes the whole list endless.
    if (sd < 0) return -1;
    d += sd;
  }
  return static_cast<float>(d);
}

ActionPtr Sequence::clone() const { return std::make_shared<Sequence>(cloneAll(steps_)); }

ActionPtr Sequence::reverse() const {
  std::vector<ActionPtr> out;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    auto r = (*it)->reverse();
    // One step without a reverse leaves the whole list without one, rather than giving a list that
    // would not lead back.
    if (!r) return nullptr;
    out.push_back(std::move(r));
  }
  return std::make_shared<Sequence>(std::move(out));
}

bool Sequence::seekable() const {
  // Progress is a fraction of the length, which an endless list does not have.
  if (duration() < 0) return false;
  for (auto& s : steps_)
    if (!s->seekable()) return false;
  return true;
}

// Moves the list to progress t without a clock, using seekStarted_ and seekAt_ and leaving the
// index_ of advance alone. It finds the step that holds the moment, brings the steps in between to
// their end or start, then places that step.
void Sequence::seek(double t) {
  if (steps_.empty() || !target_) return;
  if (seekStarted_ == 0) {
    steps_[0]->start(target_);
    seekStarted_ = 1;
    seekAt_ = 0;
  }
  const double total = exactDuration(*this);
  const double at = t * total;
  // The step holding `at`: the last whose start is at or before it (the first before the start,
  // the last after the end, so overshoot reaches the end steps).
  size_t k = 0;
  double begin = 0;
  std::vector<double> starts(steps_.size());
  for (size_t i = 0; i < steps_.size(); ++i) {
    starts[i] = begin;
    // Steps of 1 s, 0 s and 1 s start at 0, 1 and 1, so the moment 1 picks the third; the loop
    // below then passes through the zero-length one and fires it.
    if (i > 0 && at + kTimeEpsilon >= begin) k = i;
    begin += std::max(0.0, exactDuration(*steps_[i]));
  }
  if (total <= 0) k = steps_.size() - 1;
  // Forward: steps passed over end where they end. Backward: steps passed over go back to 0.
  while (seekAt_ < k) {
    // The step must rest at its end before the next one starts, because that one reads its
    // starting state from the target.
    steps_[seekAt_]->seek(1);
    ++seekAt_;
    if (!target_) return;
    // seekStarted_ only grows during a run, so a step is started the first time it is reached.
    // Going back and forth over it on a curve reuses the starting state it read then.
    if (seekAt_ >= seekStarted_) {
      steps_[seekAt_]->start(target_);
      seekStarted_ = seekAt_ + 1;
    }
  }
  while (seekAt_ > k) {
    // Undoes from the latest step towards the earliest. An instant step that has fired stays
    // fired.
    steps_[seekAt_]->seek(0);
    --seekAt_;
  }
  const double d = exactDuration(*steps_[k]);
  // At 1.5 s, a step that begins at 1 s and lasts 2 s gets progress 0.25. A step without length
  // gets 1, as there is nothing to divide by.
  steps_[k]->seek(d > 0 ? (at - starts[k]) / d : 1.0);
}

// finished_ takes its size from steps_ after the nulls are gone, so steps_ has to be declared
// before it.
Spawn::Spawn(std::vector<ActionPtr> steps) : steps_(withoutNulls(std::move(steps))), finished_(steps_.size(), 0) {}

void Spawn::start(Node* target) {
  Action::start(target);
  done_ = false;
  std::fill(finished_.begin(), finished_.end(), 0);
  // All steps read the target now, before any has changed it, unlike in a Sequence.
  for (auto& s : steps_) s->start(target);
}

double Spawn::advance(double dt) {
  if (done_) return dt;
  // What is left once the last step ends: the least left over among those ending now.
  double left = dt;
  bool allDone = true;
  for (size_t i = 0; i < steps_.size(); ++i) {
    // A step that ended in an earlier call must not be advanced again: it would return its full dt
    // and have no say in what is left over.
    if (finished_[i]) continue;
    double l = steps_[i]->advance(dt);
    if (!target_) return 0;
    if (steps_[i]->isDone()) {
      finished_[i] = 1;
      // With dt = 0.1 and two steps ending now with 0.07 and 0.02 to spare, the union itself ended
      // 0.02 before the end of dt.
      left = std::min(left, l);
    } else {
      allDone = false;
    }
  }
  if (!allDone) return 0;
  done_ = true;
  return left;
}

void Spawn::stop() {
  for (size_t i = 0; i < steps_.size(); ++i)
    if (!finished_[i]) steps_[i]->stop();
  Action::stop();
}

float Spawn::duration() const {
  float d = 0;
  for (auto& s : steps_) {
    float sd = s->duration();
    if (sd < 0) return -1;
    d = std::max(d, sd);
  }
  return d;
}

ActionPtr Spawn::clone() const { return std::make_shared<Spawn>(cloneAll(steps_)); }

ActionPtr Spawn::reverse() const {
  float longest = duration();
  std::vector<ActionPtr> out;
  for (auto& s : steps_) {
    auto r = s->reverse();
    if (!r) return nullptr;
    float d = s->duration();
    // With steps of 1 s and 3 s, the reversed short one waits 2 s first, since going forward it
    // was at rest for those last 2 s. Differences within the margin get no delay.
    if (longest > 0 && d >= 0 && longest - d > kTimeEpsilon)
      r = std::make_shared<Sequence>(std::vector<ActionPtr>{std::make_shared<Delay>(longest - d), r});
    out.push_back(std::move(r));
  }
  return std::make_shared<Spawn>(std::move(out));
}

bool Spawn::seekable() const {
  if (duration() < 0) return false;
  for (auto& s : steps_)
    if (!s->seekable()) return false;
  return true;
}

void Spawn::seek(double t) {
  const double longest = exactDuration(*this);
  for (auto& s : steps_) {
    if (!target_) return;
    const double d = exactDuration(*s);
    // A shorter step runs on the same clock and rests at its end once over; the longest takes
    // the overshoot of the curve as it is.
    double p = d > 0 ? t * longest / d : 1.0;
    // With a longest step of 2 s and one of 0.5 s, t = 0.1 gives the short one progress 0.4, and t
    // = 0.5 would give 2, which is held at 1.
    if (d > 0 && d + kTimeEpsilon < longest && p > 1) p = 1;
    s->seek(p);
  }
}

// line_ is read from inner_ after the move, which relies on inner_ being declared first. It owns
// nothing and lives as long as inner_. A negative count becomes zero.
Repeat::Repeat(ActionPtr inner, int times)
    : inner_(std::move(inner)),
      line_(inner_ && baseOf(*inner_) == Base::Sequence ? static_cast<Sequence*>(inner_.get()) : nullptr),
      times_(std::max(0, times)) {}

void Repeat::start(Node* target) {
  Action::start(target);
  rounds_ = 0;
  innerStarted_ = false;
  // With nothing to play the step is done from the start, so advance returns all its time and
  // never touches a null inner_.
  done_ = !inner_ || times_ == 0;
}

double Repeat::advance(double dt) {
  if (done_) return dt;
  double left = dt;
  while (true) {
    if (!target_) return 0;
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->start(target_);
    }
    // An inner step of 0.1 with dt = 0.25 plays two full rounds and puts 0.05 into the third.
    // Rounds that take no time still end, because they are counted.
    left = line_ ? line_->advance(left) : inner_->advance(left);
    if (!target_ || !inner_->isDone()) return 0;
    // Makes the next pass start the step again, and keeps stop from reaching a round that has
    // already ended.
    innerStarted_ = false;
    if (++rounds_ >= times_) {
      done_ = true;
      return left;
    }
  }
}

void Repeat::stop() {
  if (innerStarted_ && inner_) inner_->stop();
  Action::stop();
}

float Repeat::duration() const {
  if (!inner_) return 0;
  float d = inner_->duration();
  return d < 0 ? -1 : d * static_cast<float>(times_);
}

ActionPtr Repeat::clone() const { return std::make_shared<Repeat>(inner_ ? inner_->clone() : nullptr, times_); }

ActionPtr Repeat::reverse() const {
  auto r = inner_ ? inner_->reverse() : nullptr;
  return r ? std::make_shared<Repeat>(r, times_) : nullptr;
}

RepeatForever::RepeatForever(ActionPtr inner)
    : inner_(std::move(inner)),
      line_(inner_ && baseOf(*inner_) == Base::Sequence ? static_cast<Sequence*>(inner_.get()) : nullptr) {}

void RepeatForever::start(Node* target) {
  Action::start(target);
  rounds_ = 0;
  innerStarted_ = false;
}

double RepeatForever::advance(double dt) {
  // Still endless without an inner step: it never reports done and hands on no time.
  if (!inner_) return 0;
  double left = dt;
  while (true) {
    if (!target_) return 0;
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->start(target_);
    }
    // Kept to measure how much time this round used.
    double before = left;
    left = line_ ? line_->advance(left) : inner_->advance(left);
    if (!target_ || !inner_->isDone()) return 0;
    innerStarted_ = false;
    ++rounds_;
    // A round that took no time would spin here for ever; the next one waits for the next step.
    if (before - left < kTimeEpsilon) return 0;
  }
}

void RepeatForever::stop() {
  if (innerStarted_ && inner_) inner_->stop();
  Action::stop();
}

ActionPtr RepeatForever::clone() const { return std::make_shared<RepeatForever>(inner_ ? inner_->clone() : nullptr); }

ActionPtr RepeatForever::reverse() const {
  auto r = inner_ ? inner_->reverse() : nullptr;
  return r ? std::make_shared<RepeatForever>(r) : nullptr;
}

// The base is built first, so it reads the length from inner before inner is moved into inner_. A
// null or unseekable step leaves inner_ null and the length zero, and the ease then ends at once
// without effect.
EaseAction::EaseAction(ActionPtr inner, Ease ease, double rate, bool mirrored)
    : Tween(inner && inner->seekable() ? exactDuration(*inner) : 0),
      inner_(inner && inner->seekable() ? std::move(inner) : nullptr),
      tween_(inner_ && baseOf(*inner_) == Base::Tween ? static_cast<Tween*>(inner_.get()) : nullptr),
      ease_(ease),
      rate_(rate),
      mirrored_(mirrored) {}

void EaseAction::onStart() {
  // The inner step is started but never advanced. This step's own clock does the timing, and
  // update sets the inner progress.
  if (inner_) inner_->start(target_);
}

void EaseAction::update(double t) {
  if (!inner_) return;
  // The eased value may lie outside 0 to 1, which the inner step has to accept; Sequence and Spawn
  // pass such overshoot to their end steps.
  const double eased = mirrored_ ? easeMirrored(ease_, t, rate_) : easeValue(ease_, t, rate_);
  if (tween_) tween_->update(eased);
  else inner_->seek(eased);
}

void EaseAction::stop() {
  if (inner_) inner_->stop();
  Tween::stop();
}

ActionPtr EaseAction::clone() const {
  return std::make_shared<EaseAction>(inner_ ? inner_->clone() : nullptr, ease_, rate_, mirrored_);
}

ActionPtr EaseAction::reverse() const {
  auto r = inner_ ? inner_->reverse() : nullptr;
  // Both the inner step and the curve are turned round, so the flag is flipped and not set:
  // reversing twice restores the first curve.
  return r && r->seekable() ? std::make_shared<EaseAction>(r, ease_, rate_, !mirrored_) : nullptr;
}

}  // namespace eng
