#include "engine/engine.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "engine/removals.h"

namespace eng {

class Timer {
 public:
  double due;
  double interval;  // 0: once
  std::function<void()> fn;
  std::weak_ptr<Node> owner;
  const Node* ownerRaw = nullptr;
  bool hasOwner = false;
  bool cancelled = false;
};

void TimerHandle::cancel() {
  if (auto t = timer_.lock()) t->cancelled = true;
}

bool TimerHandle::isActive() const {
  auto t = timer_.lock();
  return t && !t->cancelled;
}

namespace {
// Buried trees, next to free at the back. Never destroyed: nodes freed at exit still look here.
struct Burial {
  std::vector<Node::Ptr> waiting;
  const Node* freeing = nullptr;  // the node whose children wait, not its members' nodes
  size_t limit = SIZE_MAX;         // buried nodes one flush frees
};
Burial& burial() {
  static Burial* b = new Burial;
  return *b;
}
// Frees the next buried node; its children wait for the next ones.
void freeNextBuried(Burial& b) {
  Node::Ptr next = std::move(b.waiting.back());
  b.waiting.pop_back();
  const Node* outer = b.freeing;
  b.freeing = next.get();
  next.reset();
  b.freeing = outer;
}
}  // namespace

Engine::Engine() {
#ifdef __GLIBC__
  // Small freed blocks go back to the heap at once instead of into glibc's fast bins (the
  // per-thread cache still serves quick reuse). A floor's teardown frees tens of thousands of
  // action and node blocks; kept in fast bins, every one of them was walked again, cold, by the
  // consolidation that the first large free sets off (docs/performance.md).
  mallopt(M_MXFAST, 0);
#endif
}

Engine& engine() {
  static Engine instance;
  return instance;
}

namespace detail {
void buryChildren(const Node* dying, std::vector<Node::Ptr>& children) {
  Burial& b = burial();
  if (dying != b.freeing) return;
  // Reversed, so that the first child is freed next: the order the whole tree's destruction has.
  b.waiting.insert(b.waiting.end(), std::make_move_iterator(children.rbegin()),
                   std::make_move_iterator(children.rend()));
  children.clear();
}
}  // namespace detail

void flushRemovals(size_t buriedNodes) {
  Burial& b = burial();
  const size_t outer = b.limit;
  b.limit = buriedNodes;
  engine().flushRemovals();
  b.limit = outer;
}

size_t buriedWaiting() { return burial().waiting.size(); }

void Engine::step(double dt) {
  now_ += dt;
  ++frame_;
  runTimers();
  actions_.step(dt);

  // Per-frame callbacks; a callback may add or drop others.
  auto updates = updates_;
  for (auto& w : updates) {
    if (auto n = w.lock()) {
      if (n->hasUpdateCallback() && n->isRunning()) guard([&] { n->runUpdate(static_cast<float>(dt)); });
    }
  }
  std::erase_if(updates_, [](const std::weak_ptr<Node>& w) {
    auto n = w.lock();
    return !n || !n->hasUpdateCallback();
  });

  auto late = lateUpdaters_;
  for (auto& entry : late) guard([&] { entry.second(dt); });
  eng::flushRemovals(kBuriedPerStep);
}

void Engine::advance(double seconds) {
  // Whole fixed steps; a small tolerance keeps 1.0 s at 60 steps despite rounding.
  long steps = static_cast<long>(seconds / kFixedStep + 1e-6);
  for (long i = 0; i < steps; ++i) step(kFixedStep);
}

void Engine::runTimers() {
  // Fire in due order; timers scheduled while firing wait for the next step.
  auto due = timers_;
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
  const double eps = 1e-9;
  for (auto& t : due) {
    if (t->cancelled || t->due > now_ + eps) continue;
    if (t->hasOwner) {
      auto owner = t->owner.lock();
      if (!owner) { t->cancelled = true; continue; }
      if (!owner->isRunning()) continue;
    }
    if (t->interval > 0) t->due += t->interval;
    else t->cancelled = true;
    auto fn = t->fn;
    guard(fn);
  }
  std::erase_if(timers_, [](auto& t) { return t->cancelled; });
}

TimerHandle Engine::schedule(double delay, std::function<void()> fn, Node* owner) {
  auto t = std::make_shared<Timer>();
  t->due = now_ + std::max(0.0, delay);
  t->interval = 0;
  t->fn = std::move(fn);
  if (owner) {
    t->owner = owner->weak_from_this();
    t->ownerRaw = owner;
    t->hasOwner = true;
    owner->ownsTimers_ = true;
  }
  timers_.push_back(t);
  return TimerHandle{t};
}

TimerHandle Engine::scheduleRepeating(double interval, std::function<void()> fn, Node* owner) {
  auto h = schedule(interval, std::move(fn), owner);
  if (auto t = timers_.back()) t->interval = std::max(interval, kFixedStep);
  return h;
}

void Engine::cancelTimersOf(const Node* owner) {
  // Most nodes never had a timer: a floor's cleanup must not scan every timer for each node.
  if (!owner->ownsTimers_) return;
  for (auto& t : timers_)
    if (t->ownerRaw == owner) t->cancelled = true;
}

int Engine::addLateUpdater(Updater fn) {
  int id = nextUpdaterId_++;
  lateUpdaters_.emplace_back(id, std::move(fn));
  return id;
}

void Engine::removeLateUpdater(int id) {
  std::erase_if(lateUpdaters_, [id](auto& p) { return p.first == id; });
}

void Engine::registerUpdate(Node* n) {
  auto w = n->weak_from_this();
  if (w.expired()) return;
  for (auto& e : updates_)
    if (!e.owner_before(w) && !w.owner_before(e)) return;
  updates_.push_back(std::move(w));
}

void Engine::unregisterUpdate(Node* n) {
  // Dropped lazily at the end of the step (hasUpdateCallback() is false now).
  (void)n;
}

void Engine::runScene(Node::Ptr scene) {
  if (scene_) {
    scene_->setRunningRecursive(false);
    scene_->cleanupRecursive();
    // One tree waits at most: changes quicker than its slices (a floor of thousands of nodes)
    // must not pile trees up, so what is left of the one before goes now.
    Burial& b = burial();
    while (!b.waiting.empty()) freeNextBuried(b);
    b.waiting.push_back(std::move(scene_));
  }
  scene_ = std::move(scene);
  if (scene_) scene_->setRunningRecursive(true);
}

void Engine::flushRemovals() {
  // Destructors may remove further nodes; drain until quiet.
  auto drain = [this] {
    while (!graveyard_.empty()) {
      auto dead = std::move(graveyard_);
      graveyard_.clear();
      dead.clear();
    }
  };
  drain();
  Burial& b = burial();
  for (size_t n = 0; n < b.limit && !b.waiting.empty(); ++n) {
    freeNextBuried(b);
    drain();
  }
}

void Engine::reportError(std::string_view message) {
  if (errorHook_) {
    try {
      errorHook_(message);
      return;
    } catch (...) {
      // A failing hook must not take the clock down; fall through to stderr.
    }
  }
  std::fprintf(stderr, "[engine] uncaught error: %.*s\n", static_cast<int>(message.size()), message.data());
}

int64_t Engine::randomInt(int64_t lo, int64_t hi) {
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
}

double Engine::randomReal(double lo, double hi) {
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) return lo;
  return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

void Engine::reset() {
  if (scene_) {
    scene_->setRunningRecursive(false);
    scene_->cleanupRecursive();
  }
  scene_.reset();
  flushRemovals();
  actions_.clear();
  timers_.clear();
  updates_.clear();
  lateUpdaters_.clear();
  now_ = 0;
  frame_ = 0;
  errorHook_ = nullptr;
  rng_.seed(1);
}

}  // namespace eng
