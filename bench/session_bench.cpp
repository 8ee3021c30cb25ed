// What a child feels: the worst step of a played session, and the main thread's part of a floor
// change. Budgets (Release build, one core):
//   BM_SessionWorstStep  the worst single step (script, engine step, and a 1024 x 768 frame
//                        rendered on one thread) of a session from floor 1: up by the stairs,
//                        down by the slide, and up and down twice more with characters from the
//                        bar; each run from a fresh picture cache, so every floor's first visit
//                        counts; /0 the first run ever (every picture made), /1 a returning
//                        start (the pictures an earlier run kept on disk); each step no
//                        sooner than its clock time, as the display paces the window   8 ms
//   BM_FloorChangeStep   a floor change on the main thread: the old floor left (its objects write
//                        back), the house serialised and handed to the save worker, the new floor
//                        built, the scenes swapped, the old one cleaned up and the first slice
//                        of its nodes freed (the rest go over the next steps)             1 ms
//   BM_SaveHouseLater    the save's part of it: both floors' running lists serialised and queued
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/house.h"
#include "bench_house.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/removals.h"
#include "engine/renderer.h"
#include "engine/soft_renderer.h"
#include "engine/touch.h"
#include "program/script.h"
#include "program/selectors.h"
#include "program/session.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/layout.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The calling thread's own time: on a shared core, what a step cost apart from what it waited
// for or gave to others.
long threadFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Both floors from their layout tables, the screen of the program's default window.
struct SessionHouse : bench::QuietHouse {
  SessionHouse() : QuietHouse("session") {
    zk::V.set({1024, 768});
    eng::touches().setScreen({1024, 768}, eng::designSize());
    lavira::fillFloorFromTable(1);
    lavira::fillFloorFromTable(2);
  }
  ~SessionHouse() {
    zk::soundSystem().stopAll();
    zk::finishWrites();
  }
};

int floorShown() {
  auto* m = lavira::Main::current();
  return m ? m->_nowIndex : 0;
}

// Up by the stairs with an adult from the bar, down by the slide with a child, three times.
const char* kSession = R"(wait 1
drag bar:adult S_stairs#1 0.4
wait 5
drag bar:child S_slide#2 0.4
wait 5
drag bar:adult S_stairs#1 0.4
wait 5
drag bar:child S_slide#2 0.4
wait 5
drag bar:adult S_stairs#1 0.4
wait 5
drag bar:child S_slide#2 0.4
wait 5
)";

// A step's frame, and the frame of a step that changed floors: apart and not inlined, so that
// a profile can collect either (valgrind --toggle-collect).
[[gnu::noinline]] void renderStep(eng::SoftRenderer& renderer) { renderer.renderFrame(eng::engine().runningScene().get()); }
[[gnu::noinline]] void renderChangeStep(eng::SoftRenderer& renderer) { renderStep(renderer); }

// One session of kSession from floor 1, every step timed.
struct Played {
  std::vector<double> steps;
  double worst = 0, worstAt = 0, worstChange = 0, worstOther = 0;
  // The worst step that changed floors, split: script and engine step, then its frame.
  double changeUpdate = 0, changeRender = 0;
  // The most CPU time of the thread in one step, and in one that changed floors.
  double worstCpu = 0, worstChangeCpu = 0;
  // Times the main thread waited for the picture workers in the steps that changed floors.
  int changeWaits = 0;
  long changeFaults = 0;  // page faults of the thread in the worst step that changed floors
  int changes = 0;
  std::string error;
};

Played playSession() {
  Played p;
  lavira::ScriptParse parsed = lavira::parseScript(kSession, "session");
  if (!parsed.error.empty()) {
    p.error = parsed.error;
    return p;
  }
  auto noFile = [](const std::string&, std::string*) { return false; };
  lavira::Session session(parsed.script, lavira::resolveTouchEnds, noFile, noFile, lavira::houseTakesTouches);
  auto target = eng::Image::create(1024, 768);
  eng::SoftRenderer renderer(target);
  renderer.setThreads(1);
  // Start-up (the first floor's open) is not a step of the session.
  if (!lavira::openHouse(1)) {
    p.error = "the house did not open";
    return p;
  }
  int shown = floorShown();
  // Paced as the window's loop is by the display: each step no sooner than its clock time, so
  // that the picture worker has the time a real session leaves it (on one core, all it gets).
  const auto start = Clock::now();
  const double clock0 = eng::engine().now();
  while (true) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(eng::engine().now() - clock0)));
    const auto t0 = Clock::now();
    const double cpu0 = threadCpuMs();
    const long faults0 = threadFaults();
    const eng::Assets::PictureCounts pictures0 = eng::assets().pictureCounts();
    const bool more = session.update();
    if (!session.error().empty()) break;
    eng::engine().step(eng::Engine::kFixedStep);
    const double updateMs = msSince(t0);
    const bool changed = floorShown() != shown;
    if (changed) renderChangeStep(renderer);
    else renderStep(renderer);
    const double ms = msSince(t0);
    const double cpu = threadCpuMs() - cpu0;
    p.steps.push_back(ms);
    p.worstCpu = std::max(p.worstCpu, cpu);
    if (ms > p.worst) {
      p.worst = ms;
      p.worstAt = eng::engine().now();
    }
    if (changed) {
      shown = floorShown();
      ++p.changes;
      p.worstChangeCpu = std::max(p.worstChangeCpu, cpu);
      const eng::Assets::PictureCounts pictures = eng::assets().pictureCounts();
      p.changeWaits += pictures.mainThreadWaits + pictures.prefetchWaits - pictures0.mainThreadWaits -
                       pictures0.prefetchWaits;
      if (ms > p.worstChange) {
        p.worstChange = ms;
        p.changeUpdate = updateMs;
        p.changeRender = ms - updateMs;
        p.changeFaults = threadFaults() - faults0;
      }
    } else {
      p.worstOther = std::max(p.worstOther, ms);
    }
    if (!more && session.done()) break;
  }
  if (!session.error().empty()) p.error = session.error();
  else if (p.changes != 6) p.error = "the session changed floors " + std::to_string(p.changes) + " times, not 6";
  return p;
}

// Argument 0: the first run ever, every picture made. 1: a returning start, the pictures kept
// on disk by an earlier run (as the program keeps them in its data folder).
void BM_SessionWorstStep(benchmark::State& state) {
  const bool kept = state.range(0) == 1;
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("lavira-bench-kept-" + std::to_string(::getpid()))).string();
  std::vector<double> worst, medians;
  double worstClock = 0, worstChange = 0, worstOther = 0, changeUpdate = 0, changeRender = 0;
  double worstCpu = 0, worstChangeCpu = 0;
  int changes = 0, changeWaits = 0;
  long changeFaults = 0;
  for (auto _ : state) {
    if (kept && !std::filesystem::exists(folder)) {
      // An earlier run, not timed, that leaves the pictures behind.
      SessionHouse earlierHouse;
      eng::assets().setDiskCache(folder);
      eng::assets().clearCache();
      Played earlier = playSession();
      eng::assets().stopWorkers();
      if (!earlier.error.empty()) {
        state.SkipWithError(earlier.error.c_str());
        return;
      }
    }
    SessionHouse house;
    eng::assets().setDiskCache(kept ? folder : "");
    eng::assets().clearCache();  // as a new process: no picture made or decoded yet
    Played p = playSession();
    if (!p.error.empty()) {
      state.SkipWithError(p.error.c_str());
      return;
    }
    changes = p.changes;
    worstCpu = std::max(worstCpu, p.worstCpu);
    worstChangeCpu = std::max(worstChangeCpu, p.worstChangeCpu);
    changeWaits = std::max(changeWaits, p.changeWaits);
    if (p.worstChange > worstChange) {
      worstChange = p.worstChange;
      changeUpdate = p.changeUpdate;
      changeRender = p.changeRender;
      changeFaults = p.changeFaults;
    }
    worstOther = std::max(worstOther, p.worstOther);
    std::nth_element(p.steps.begin(), p.steps.begin() + p.steps.size() / 2, p.steps.end());
    medians.push_back(p.steps[p.steps.size() / 2]);
    if (worst.empty() || p.worst > *std::max_element(worst.begin(), worst.end())) worstClock = p.worstAt;
    worst.push_back(p.worst);
    state.SetIterationTime(p.worst / 1000);
  }
  eng::assets().stopWorkers();
  eng::assets().setDiskCache("");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (worst.empty()) return;
  state.counters["worst_ms"] = *std::max_element(worst.begin(), worst.end());
  state.counters["worst_at_s"] = worstClock;
  std::nth_element(medians.begin(), medians.begin() + medians.size() / 2, medians.end());
  state.counters["median_ms"] = medians[medians.size() / 2];
  state.counters["changes"] = changes;
  // The steps in which the floor changed, and all the others.
  state.counters["worst_change_ms"] = worstChange;
  state.counters["worst_other_ms"] = worstOther;
  state.counters["worst_change_update_ms"] = changeUpdate;
  state.counters["worst_change_render_ms"] = changeRender;
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["worst_change_cpu_ms"] = worstChangeCpu;
  state.counters["change_picture_waits"] = changeWaits;
  state.counters["worst_change_faults"] = double(changeFaults);
}

// The step in which the stairs or the slide change the floor, less what the step does besides:
// the change and what the step's end frees. Not inlined, so that a profile can collect just
// this (valgrind --toggle-collect).
[[gnu::noinline]] void changeFloor() {
  const int other = floorShown() == 1 ? 2 : 1;
  lavira::Main::current()->enterNextFloor(other, true, true);
  eng::flushRemovals(eng::kBuriedPerStep);
}

[[gnu::noinline]] void changeFloorAgain() { changeFloor(); }

// Lets the new floor come in (its entry transition, the reveal) before the next change.
void settle() { eng::engine().advance(1); }

void BM_FloorChangeStep(benchmark::State& state) {
  SessionHouse house;
  // The first change each way of a process, with every picture to be made: reported, not timed.
  eng::assets().clearCache();
  lavira::openHouse(1);
  eng::engine().advance(2);
  auto t0 = Clock::now();
  changeFloor();
  const double firstUp = msSince(t0);
  settle();
  t0 = Clock::now();
  changeFloor();
  const double firstDown = msSince(t0);
  settle();
  for (auto _ : state) {
    changeFloorAgain();
    state.PauseTiming();
    settle();
    state.ResumeTiming();
  }
  state.counters["first_up_ms"] = firstUp;
  state.counters["first_down_ms"] = firstDown;
  state.counters["errors"] = house.errors;
}

void BM_SaveHouseLater(benchmark::State& state) {
  SessionHouse house;
  zk::savedFloor = 1;
  for (auto _ : state) zk::saveRunningListsLater({});
  zk::finishWrites();
  state.counters["entries"] =
      double(zk::countEntries(zk::TOLVEN_NOW_UI_CONFIGS.list(11, 1)) + zk::countEntries(zk::TOLVEN_NOW_UI_CONFIGS.list(11, 2)));
}

}  // namespace

BENCHMARK(BM_SessionWorstStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FloorChangeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveHouseLater)->Unit(benchmark::kMillisecond);
