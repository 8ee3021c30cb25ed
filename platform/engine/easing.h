// Easing curves for timed steps: progress t in [0, 1] of the clock mapped to progress of the
// step. All are 0 at 0 and 1 at 1; "backout" overshoots on the way.
#pragma once

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace eng {

enum class Ease { Linear, In, Out, SineIn, SineOut, SineInOut, BackOut };

inline double easeValue(Ease e, double t, double rate = 2) {
  constexpr double pi = std::numbers::pi;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::In: return std::pow(t, rate);
    case Ease::Out: return std::pow(t, 1 / rate);
    case Ease::SineIn: return 1 - std::cos(t * pi / 2);
    case Ease::SineOut: return std::sin(t * pi / 2);
    case Ease::SineInOut: return -0.5 * (std::cos(pi * t) - 1);
    case Ease::BackOut: {
      constexpr double overshoot = 1.70158;
      double u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
  }
  return t;
}

// The same curve played backwards in time (used by reversed steps): 1 - e(1 - t).
inline double easeMirrored(Ease e, double t, double rate = 2) { return 1 - easeValue(e, 1 - t, rate); }

// Names as steps write them, already lower-cased.
inline std::optional<Ease> easeFromName(std::string_view lower) {
  if (lower == "backout") return Ease::BackOut;
  if (lower == "in") return Ease::In;
  if (lower == "out") return Ease::Out;
  if (lower == "sinein") return Ease::SineIn;
  if (lower == "sineout") return Ease::SineOut;
  if (lower == "sineinout") return Ease::SineInOut;
  if (lower == "linear") return Ease::Linear;
  return std::nullopt;
}

inline bool easeTakesRate(Ease e) { return e == Ease::In || e == Ease::Out; }

}  // namespace eng
