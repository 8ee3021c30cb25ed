/*
 * Counts the cores the process is allowed to run on, and lowers the calling thread to SCHED_IDLE
 * only when that count is exactly one.
 */
#include "engine/background.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <thread>

namespace eng {

unsigned usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

bool idleOnOneCore() {
  if (usableCores() != 1) return false;
  sched_param none{};
  return pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0;
}

}  // namespace eng
