#include "engine/assets.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/background.h"
#include "engine/disk_cache.h"
#include "engine/filesystem.h"
#include "engine/font.h"
#include "engine/json_bounds.h"

namespace eng {

using nlohmann::json;

namespace {

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Mix the high bits down; FNV alone leaves similar names with similar low bits.
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 32;
  return h;
}

struct Rgb {
  float r, g, b;
};

Rgb hsv(float hDeg, float s, float v) {
  float h = std::fmod(hDeg, 360.0f);
  if (h < 0) h += 360.0f;
  float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
  Rgb o{0, 0, 0};
  if (h < 60) o = {c, x, 0};
  else if (h < 120) o = {x, c, 0};
  else if (h < 180) o = {0, c, x};
  else if (h < 240) o = {0, x, c};
  else if (h < 300) o = {x, 0, c};
  else o = {c, 0, x};
  return {o.r + m, o.g + m, o.b + m};
}

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Signed distance (pixels) from a point to the shape's edge, negative inside; the point is
// relative to the picture's centre, (hw, hh) its half size.
float roundedRectDistance(float px, float py, float hw, float hh, float r, bool fast = true) {
  float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // hypot(v, 0) is exactly v: only the corner squares need the real one.
  float len = !fast ? std::hypot(ox, oy) : oy == 0.0f ? ox : ox == 0.0f ? oy : std::hypot(ox, oy);
  return len + std::min(std::max(qx, qy), 0.0f) - r;
}

float ellipseDistance(float px, float py, float a, float b) {
  float k0 = std::hypot(px / a, py / b);
  float k1 = std::hypot(px / (a * a), py / (b * b));
  if (k1 == 0) return -std::min(a, b);
  return k0 * (k0 - 1.0f) / k1;
}

void writePixel(Image& img, int x, int y, Rgb c, float alpha);
void writeRgba(uint8_t* p, Rgb c, float alpha) {
  auto ch = [&](float v) { return uint8_t(std::lround(std::clamp(v * alpha, 0.0f, 1.0f) * 255.0f)); };
  p[0] = ch(c.r);
  p[1] = ch(c.g);
  p[2] = ch(c.b);
  p[3] = uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

void writePixel(Image& img, int x, int y, Rgb c, float alpha) { writeRgba(img.row(y) + x * 4, c, alpha); }

// Text as a coverage mask, straight alpha in the A byte; null when it cannot be drawn.
SDL_Surface* renderText(TTF_Font* f, const std::string& text) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// A label longer than this is cut before it is measured: no placeholder shows more.
constexpr size_t kMaxLabelChars = 256;

// Fits the label into maxW×maxH at the largest size up to `want`; false when even a
// shortened label does not fit at the smallest size.
bool fitLabel(std::string& text, int want, int maxW, int maxH, TTF_Font** out) {
  const int kMin = 8;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++chars > kMaxLabelChars) {
      text = text.substr(0, i) + "\xE2\x80\xA6";
      break;
    }
  }
  int size = std::max(kMin, want);
  for (;;) {
    TTF_Font* f = font(size);
    if (!f) return false;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return false;
    if (w <= maxW && h <= maxH) {
      *out = f;
      return true;
    }
    if (size > kMin) {
      int next = w > maxW ? int(size * float(maxW) / float(w)) : size - 1;
      size = std::max(kMin, std::min(size - 1, next));
      continue;
    }
    // Smallest size and still too wide: the longest start of it that fits with an ellipsis,
    // found by halving (a name from outside can be any length).
    if (h > maxH) return false;
    std::string base = text;
    if (base.size() >= 3 && base.ends_with("\xE2\x80\xA6")) base.resize(base.size() - 3);
    std::vector<size_t> ends;  // byte length of each whole-character prefix, shortest first
    for (size_t i = 1; i <= base.size(); ++i)
      if (i == base.size() || (static_cast<unsigned char>(base[i]) & 0xC0) != 0x80) ends.push_back(i);
    if (ends.size() > kMaxLabelChars) ends.resize(kMaxLabelChars);
    auto fits = [&](size_t n) {
      std::string t = base.substr(0, ends[n - 1]) + "\xE2\x80\xA6";
      int tw = 0, th = 0;
      return TTF_SizeUTF8(f, t.c_str(), &tw, &th) == 0 && tw <= maxW && th <= maxH;
    };
    if (ends.empty()) return false;
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
      size_t mid = (lo + hi + 1) / 2;
      if (fits(mid)) lo = mid;
      else hi = mid - 1;
    }
    if (lo == 0) return false;
    text = base.substr(0, ends[lo - 1]) + "\xE2\x80\xA6";
    *out = f;
    return true;
  }
}

std::string baseName(const std::string& path) {
  std::string p = path;
  while (!p.empty() && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string stem(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0) return name;
  return name.substr(0, dot);
}

bool nameSuggestsRound(const std::string& path) {
  std::string b = baseName(path);
  std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* w : {"ball", "round", "circle", "bubble", "dot"})
    if (b.find(w) != std::string::npos) return true;
  return false;
}

std::optional<Size> parseSize(const json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
  float w = j[0].get<float>(), h = j[1].get<float>();
  if (!(w > 0) || !(h > 0) || w > 16384 || h > 16384) return std::nullopt;
  return Size{w, h};
}

// {"shape": "ellipse"|"rect"|"box"|"soft"} ("box": square corners, "soft": a brush spot); false
// when absent or unknown.
bool parseShape(const json& j, bool* ellipse, bool* square = nullptr, bool* soft = nullptr) {
  if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string()) return false;
  std::string s = j["shape"].get<std::string>();
  if (s == "box" && square) *square = true;
  else if (s == "soft" && soft) *soft = true;
  else if (s != "ellipse" && s != "rect") return false;
  *ellipse = s == "ellipse";
  return true;
}

std::optional<Color3B> parseColor(const json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  Color3B c;
  uint8_t* out[3] = {&c.r, &c.g, &c.b};
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number_integer() || j[i].get<int>() < 0 || j[i].get<int>() > 255) return std::nullopt;
    *out[i] = uint8_t(j[i].get<int>());
  }
  return c;
}

// [[x, y, width, height], ...] in pixels from the top-left corner.
std::optional<std::vector<PlaceholderHole>> parseHoles(const json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<PlaceholderHole> holes;
  for (auto& h : j) {
    if (!h.is_array() || h.size() != 4) return std::nullopt;
    for (auto& v : h)
      if (!v.is_number()) return std::nullopt;
    PlaceholderHole r{int(std::lround(h[0].get<double>())), int(std::lround(h[1].get<double>())),
                      int(std::lround(h[2].get<double>())), int(std::lround(h[3].get<double>()))};
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    holes.push_back(r);
  }
  return holes;
}

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ImagePtr makePlaceholder(const PlaceholderSpec& spec) { return detail::makePlaceholder(spec, false); }

ImagePtr detail::makePlaceholder(const PlaceholderSpec& spec, bool everyPixel) {
  int w = std::max(1, int(std::lround(spec.size.width)));
  int h = std::max(1, int(std::lround(spec.size.height)));
  auto img = Image::create(w, h);

  if (spec.soft) {
    const Rgb c = spec.color ? Rgb{spec.color->r / 255.0f, spec.color->g / 255.0f, spec.color->b / 255.0f} : Rgb{1, 1, 1};
    const float r = std::min(w, h) * 0.5f;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = std::hypot(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f) / r;
        const float a = std::clamp((1.0f - d) / 0.25f, 0.0f, 1.0f);
        if (a > 0) writePixel(*img, x, y, c, a);
      }
    img->markChanged();
    return img;
  }

  uint64_t hash = fnv1a(spec.key);
  float hue = float(hash % 360) + float(spec.frame) * 29.0f;
  float sat = 0.42f + float((hash >> 16) % 20) / 100.0f;
  float val = 0.80f + float((hash >> 24) % 14) / 100.0f;
  Rgb fill = hsv(hue, sat, val);
  if (spec.color) fill = {spec.color->r / 255.0f, spec.color->g / 255.0f, spec.color->b / 255.0f};
  Rgb light = mix(fill, {1, 1, 1}, 0.25f);
  Rgb border = {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f};

  const float m = float(std::min(w, h));
  // Below 8 px a shape cannot keep clear corners and an inside; fill the box.
  const bool tiny = m < 8;
  const float hw = w * 0.5f, hh = h * 0.5f;
  // >= 3 keeps the corner pixel fully clear; square pieces keep their corners.
  const float radius = spec.square ? 0.0f : std::max(3.0f, m * 0.18f);
  const float borderW = std::clamp(m / 24.0f, 1.0f, 4.0f);
  // A rounded rectangle's distance is max(|px| - hw, |py| - hh) outside its corner squares, so
  // each row has a run of full inside pixels of one colour, found with a margin well above the
  // rounding of the per-pixel sums; only the pixels round it are worked out one by one.
  const bool runs = !everyPixel && !spec.ellipse && spec.holes.empty();
  const float inner = borderW + 0.5f + 0.01f;
  for (int y = 0; y < h; ++y) {
    Rgb inside = mix(light, fill, float(y) / float(std::max(1, h - 1)));
    uint8_t solid[4];  // a pixel with full cover and no border
    writeRgba(solid, mix(inside, border, 0.0f), 1.0f);
    const float py = y + 0.5f - hh;
    int runFrom = w, runTo = -1;  // inclusive
    if (tiny && !everyPixel) {
      runFrom = 0;
      runTo = w - 1;
    } else if (runs && std::fabs(py) - hh <= -inner) {
      float half = hw - inner;
      if (std::fabs(py) > hh - radius - 0.01f) half = std::min(half, hw - radius - 0.01f);
      if (half >= 0) {
        runFrom = std::max(0, int(std::ceil(hw - 0.5f - half)));
        runTo = std::min(w - 1, int(std::floor(hw - 0.5f + half)));
      }
    }
    uint8_t* row = img->row(y);
    for (int x = runFrom; x <= runTo; ++x) std::memcpy(row + x * 4, solid, 4);
    for (int x = 0; x < w; ++x) {
      if (x == runFrom && runFrom <= runTo) {
        x = runTo;
        continue;
      }
      float px = x + 0.5f - hw;
      float d;
      if (tiny) d = -m;
      else if (spec.ellipse) d = ellipseDistance(px, py, hw, hh);
      else d = roundedRectDistance(px, py, hw, hh, radius, !everyPixel);
      // Outside a hole is inside the shape: the border runs round the opening too.
      if (!tiny)
        for (const PlaceholderHole& hole : spec.holes) {
          float hx = hole.width * 0.5f, hy = hole.height * 0.5f;
          d = std::max(d, -roundedRectDistance(x + 0.5f - (hole.x + hx), y + 0.5f - (hole.y + hy), hx, hy, 0, !everyPixel));
        }
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover <= 0) continue;
      float edge = tiny ? 0.0f : std::clamp(d + borderW + 0.5f, 0.0f, 1.0f);
      if (!everyPixel && cover == 1.0f && edge == 0.0f) std::memcpy(row + x * 4, solid, 4);
      else writePixel(*img, x, y, mix(inside, border, edge), cover);
    }
  }

  // Frames: a dot walks round the middle so that an animation shows even without text.
  if (spec.frame > 0 && m >= 24) {
    int n = std::max(1, spec.frames);
    float a = 2 * kPi * float((spec.frame - 1) % n) / float(n);
    float orbit = m * 0.30f, dr = std::max(2.0f, m * 0.07f);
    float cx = hw + orbit * std::sin(a), cy = hh - orbit * std::cos(a);  // from the top, clockwise
    for (int y = std::max(0, int(cy - dr - 1)); y < std::min(h, int(cy + dr + 2)); ++y)
      for (int x = std::max(0, int(cx - dr - 1)); x < std::min(w, int(cx + dr + 2)); ++x) {
        float t = std::clamp(dr + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy), 0.0f, 1.0f);
        uint8_t* p = img->row(y) + x * 4;
        if (t <= 0 || p[3] == 0) continue;
        float al = p[3] / 255.0f;
        for (int k = 0; k < 3; ++k) {
          float c = (k == 0 ? border.r : k == 1 ? border.g : border.b) * al * 255.0f;
          p[k] = uint8_t(std::lround(p[k] + (c - p[k]) * t));
        }
      }
  }

  // The name, when there is room and a font.
  std::string text = spec.label;
  if (!text.empty() && w >= 20 && h >= 14) {
    std::lock_guard<std::recursive_mutex> lock(textLock());
    int inset = int(std::ceil(borderW)) + (spec.ellipse ? int(m * 0.15f) : 2);
    int maxW = w - 2 * inset, maxH = h - 2 * inset;
    TTF_Font* f = nullptr;
    int want = int(std::min(28.0f, std::max(8.0f, h * 0.26f)));
    if (maxW > 8 && maxH >= 8 && fitLabel(text, want, maxW, maxH, &f)) {
      if (SDL_Surface* s = renderText(f, text)) {
        float lum = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
        Rgb ink = lum > 0.6f ? Rgb{0.12f, 0.12f, 0.14f} : Rgb{1, 1, 1};
        int ox = (w - s->w) / 2, oy = (h - s->h) / 2;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
          const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
          int ty = oy + y;
          if (ty < 0 || ty >= h) continue;
          for (int x = 0; x < s->w; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= w) continue;
            float ga = src[x * 4 + 3] / 255.0f;
            uint8_t* p = img->row(ty) + tx * 4;
            if (ga <= 0 || p[3] == 0) continue;  // text never leaves the shape
            float al = p[3] / 255.0f;
            float inkc[3] = {ink.r, ink.g, ink.b};
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(p[k] + (inkc[k] * al * 255.0f - p[k]) * ga));
          }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
      }
    }
  }
  img->markChanged();
  return img;
}

Assets& assets() {
  static Assets instance;
  return instance;
}

void Assets::ensureManifest() const {
  if (loaded_) return;
  // The one instance is never const; loading on first use keeps the queries simple to call.
  auto* self = const_cast<Assets*>(this);
  if (files().exists("manifest.json") || !files().exists("res/manifest.json")) self->loadManifest("manifest.json");
  else self->loadManifest("res/manifest.json");
}

void Assets::loadManifest(const std::string& name) {
  loaded_ = true;
  manifest_ = json::object();
  defaultSize_ = {64, 64};
  pictures_.clear();
  frames_.clear();
  sounds_.clear();
  soundStems_.clear();
  particleFiles_.clear();
  preload_.clear();
  ++dropped_;  // the groups' preload lists start again
  mergeManifest(name, 0);
}

void Assets::mergeManifest(const std::string& name, int depth) {
  if (depth > 8) {
    files().log("[assets] manifest includes nest too deep at " + name);
    return;
  }
  auto text = files().readText(name);
  if (!text) {
    files().log("[assets] no manifest " + name + "; pictures get the default size");
    return;
  }
  std::string why;
  // Comments allowed: the file is edited by hand.
  json j = parseJsonBounded(*text, &why, {}, true).value_or(json());
  if (!j.is_object()) {
    files().log("[assets] manifest " + name + " is not a JSON object (" + (why.empty() ? "another value" : why) +
                "); ignored");
    return;
  }
  auto bad = [&](const std::string& section, const std::string& key, const char* reason) {
    files().log("[assets] " + name + ": " + section + " \"" + key + "\" skipped: " + reason);
  };

  if (j.contains("defaults") && j["defaults"].is_object()) {
    const json& d = j["defaults"];
    if (d.contains("pictureSize")) {
      if (auto s = parseSize(d["pictureSize"])) defaultSize_ = *s;
      else bad("defaults", "pictureSize", "want [width, height]");
    }
  }
  if (j.contains("pictures") && j["pictures"].is_object()) {
    for (auto& [key, v] : j["pictures"].items()) {
      PictureInfo info;
      const json& sizeJ = v.is_object() && v.contains("size") ? v["size"] : v;
      auto s = parseSize(sizeJ);
      if (!s) {
        bad("picture", key, "want [width, height] or {\"size\": [width, height]}");
        continue;
      }
      info.size = *s;
      info.shapeGiven = parseShape(v, &info.ellipse, &info.square, &info.soft);
      if (v.is_object() && v.contains("color")) {
        if (auto c = parseColor(v["color"])) info.color = c;
        else files().log("[assets] " + name + ": picture \"" + key + "\": color ignored: want [r, g, b], 0-255");
      }
      if (v.is_object() && v.contains("holes")) {
        if (auto h = parseHoles(v["holes"])) info.holes = std::move(*h);
        else files().log("[assets] " + name + ": picture \"" + key + "\": holes ignored: want [[x, y, width, height], ...]");
      }
      pictures_[FileSystem::normalize(key)] = info;
    }
  }
  if (j.contains("frames") && j["frames"].is_object()) {
    for (auto& [key, v] : j["frames"].items()) {
      FrameInfo info;
      if (!v.is_object() || !v.contains("count") || !v["count"].is_number_integer() || v["count"].get<int>() < 1) {
        bad("frames", key, "want {\"count\": n, \"size\": [width, height]}");
        continue;
      }
      info.count = v["count"].get<int>();
      auto s = v.contains("size") ? parseSize(v["size"]) : std::optional<Size>(defaultSize_);
      if (!s) {
        bad("frames", key, "size wants [width, height]");
        continue;
      }
      info.size = *s;
      info.shapeGiven = parseShape(v, &info.ellipse);
      frames_[FileSystem::normalize(key)] = info;
    }
  }
  if (j.contains("sounds") && j["sounds"].is_object()) {
    for (auto& [key, v] : j["sounds"].items()) {
      if (!v.is_number() || v.get<double>() < 0) {
        bad("sound", key, "want a length in seconds");
        continue;
      }
      std::string k = FileSystem::normalize(key);
      sounds_[k] = v.get<double>();
      soundStems_[stem(k)] = v.get<double>();
    }
  }
  if (j.contains("particles") && j["particles"].is_object()) {
    if (!manifest_.contains("particles")) manifest_["particles"] = json::object();
    for (auto& [key, v] : j["particles"].items()) {
      if (!v.is_object()) {
        bad("particles", key, "want an object");
        continue;
      }
      manifest_["particles"][key] = v;
    }
  }
  if (j.contains("preload") && j["preload"].is_object()) {
    for (auto& [group, v] : j["preload"].items()) {
      if (!v.is_array()) {
        bad("preload", group, "want a list of picture names");
        continue;
      }
      for (auto& picture : v)
        if (picture.is_string()) preload_[group].push_back(picture.get<std::string>());
    }
  }
  if (j.contains("include")) {
    if (!j["include"].is_array()) {
      bad("include", "", "want a list of file names");
    } else {
      for (auto& inc : j["include"])
        if (inc.is_string()) mergeManifest(inc.get<std::string>(), depth + 1);
    }
  }
}

std::string Assets::manifestKey(const std::string& path) const {
  std::string n = FileSystem::normalize(path);
  if (pictures_.count(n) || frames_.count(n)) return n;
  for (auto& p : files().searchPaths())
    if (n.rfind(p, 0) == 0) return n.substr(p.size());
  return n;
}

const std::pair<const std::string, Assets::FrameInfo>* Assets::frameOf(const std::string& key, int* frame) const {
  const std::pair<const std::string, FrameInfo>* best = nullptr;
  // Keys sort before their extensions, so walk back from the name: the longest prefix wins.
  auto it = frames_.upper_bound(key);
  while (it != frames_.begin()) {
    --it;
    const std::string& k = it->first;
    if (key.rfind(k, 0) != 0) {
      if (k.empty() || k[0] != key[0]) break;
      continue;
    }
    std::string rest = key.substr(k.size());
    size_t dot = rest.find('.');
    std::string num = rest.substr(0, dot);
    if (dot == std::string::npos || !isDigits(num) || rest.find('/', dot) != std::string::npos) continue;
    if (!best || k.size() > best->first.size()) {
      best = &*it;
      *frame = std::stoi(num);
    }
  }
  return best;
}

// What a picture is made from, worked out on the main thread (files, manifest, log lines), so
// that making it touches nothing but these bytes and the pixels it writes.
struct Assets::Recipe {
  enum Kind { Placeholder, Raster, Svg } kind = Placeholder;
  std::string file;  // the name the bytes came from
  std::vector<uint8_t> bytes;
  int pixelWidth = 0, pixelHeight = 0;  // an SVG's raster; 0 x 0: the drawing's own size
  float scale = 1;
  PlaceholderSpec fallback;
  bool sized = true;
  // Read on the worker, not here: where the file may be (FileSystem::looseCandidates), and for
  // a PNG name the drawing of the same name; the first path that exists is read.
  std::vector<std::string> paths, svgPaths;
  std::string svgName;
  bool notices = false;  // the file layer's not-found notices are on
};

struct Assets::Made {
  ImagePtr image;
  bool placeholder = false;
  std::string error;  // why the file gave no picture, for the log
  std::vector<std::string> fileNotes;  // the file layer's lines, logged on the main thread
};

namespace {

bool endsWith(const std::string& s, const char* tail) { return s.size() >= std::strlen(tail) && s.ends_with(tail); }

}  // namespace

Assets::Recipe Assets::recipeFor(const std::string& n, const std::string& asked, bool readLater) {
  Recipe r;
  r.fallback = placeholderSpecFor(n, &r.sized);
  if (n.empty() || n.ends_with("/")) {
    files().log("[assets] not a picture name: \"" + asked + "\"; drawing a placeholder");
    return r;
  }
  r.scale = contentScale_;
  if (r.sized) {
    r.pixelWidth = std::max(1, int(std::lround(r.fallback.size.width * r.scale)));
    r.pixelHeight = std::max(1, int(std::lround(r.fallback.size.height * r.scale)));
  }
  if (readLater) r.paths = files().looseCandidates(n);
  if (!r.paths.empty()) {
    if (endsWith(n, ".png")) {
      r.svgName = n.substr(0, n.size() - 4) + ".svg";
      r.svgPaths = files().looseCandidates(r.svgName);
    }
    r.file = n;
    r.notices = files().notFoundNotices();
    return r;
  }
  if (auto bytes = files().read(n)) {
    r.kind = endsWith(n, ".svg") ? Recipe::Svg : Recipe::Raster;
    r.file = n;
    r.bytes = std::move(*bytes);
  } else if (endsWith(n, ".png")) {
    // A drawing stands in for a missing PNG of the same name; a PNG dropped in later wins.
    std::string svg = n.substr(0, n.size() - 4) + ".svg";
    if (files().exists(svg))
      if (auto drawing = files().read(svg)) {
        r.kind = Recipe::Svg;
        r.file = svg;
        r.bytes = std::move(*drawing);
      }
  }
  return r;
}

namespace {

// Touches only the recipe and new pixels: safe on any thread.
template <class Recipe, class Made>
Made makeFrom(const Recipe& r) {
  Made m;
  std::string error;
  if (r.kind == Recipe::Raster) {
    m.image = Image::decode(r.bytes.data(), r.bytes.size(), &error);
    if (!m.image) m.error = "cannot decode " + r.file + " (" + error + ")";
  } else if (r.kind == Recipe::Svg) {
    int w = r.pixelWidth, h = r.pixelHeight;
    if (w == 0 && r.scale != 1.0f) {
      // No size in the manifest: the drawing's own size, in points.
      if (auto own = Image::decodeSvg(r.bytes.data(), r.bytes.size(), 0, 0, &error)) {
        w = std::max(1, int(std::lround(own->width() * r.scale)));
        h = std::max(1, int(std::lround(own->height() * r.scale)));
      }
    }
    if (error.empty()) m.image = Image::decodeSvg(r.bytes.data(), r.bytes.size(), w, h, &error);
    if (m.image) m.image->setScale(r.scale);
    else m.error = "cannot draw " + r.file + " (" + error + ")";
  }
  if (!m.image) {
    m.image = makePlaceholder(r.fallback);
    m.placeholder = true;
  }
  return m;
}

enum class Read { Missing, Done, Failed };

// The first of `paths` that exists, read, as the file layer would: one that cannot be read (a
// folder) ends the search for that name, but for an absolute name, which must be a file.
Read readFirst(const std::vector<std::string>& paths, bool absolute, std::vector<uint8_t>* bytes,
               std::vector<std::string>* notes) {
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& p = paths[i];
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || (i == 0 && absolute && !S_ISREG(st.st_mode))) continue;
    const int fd = S_ISREG(st.st_mode) ? ::open(p.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    bool ok = fd >= 0;
    if (ok) {
      bytes->resize(size_t(st.st_size));
      size_t got = 0;
      while (got < bytes->size()) {
        ssize_t r = ::read(fd, bytes->data() + got, bytes->size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
      }
      ok = got == bytes->size();
      ::close(fd);
    }
    if (ok) return Read::Done;
    bytes->clear();
    notes->push_back("[files] cannot read " + p);
    return Read::Failed;
  }
  return Read::Missing;
}

// The file of a recipe whose reading was left to the worker: the name, else for a PNG name
// the drawing of the same name.
template <class Recipe>
void readFiles(Recipe& r, std::vector<std::string>* notes) {
  if (r.paths.empty()) return;
  const Read first = readFirst(r.paths, r.file.starts_with("/"), &r.bytes, notes);
  if (first == Read::Done) {
    r.kind = endsWith(r.file, ".svg") ? Recipe::Svg : Recipe::Raster;
  } else {
    if (first == Read::Missing && r.notices) notes->push_back("[files] not found: " + r.file);
    if (!r.svgPaths.empty() && readFirst(r.svgPaths, r.svgName.starts_with("/"), &r.bytes, notes) == Read::Done) {
      r.kind = Recipe::Svg;
      r.file = r.svgName;
    }
  }
  r.paths.clear();
  r.svgPaths.clear();
}

// A drawing or a decode read from the disk cache when it was made before, else made and kept
// there. Placeholders are not kept: they are quick to make, and a file that gave none is tried
// again on the next run.
template <class Recipe, class Made>
Made makeOrLoad(const Recipe& r, DiskPictureCache* disk) {
  if (!disk || r.kind == Recipe::Placeholder) return makeFrom<Recipe, Made>(r);
  // The library that draws and decodes decides the pixels too.
  static const uint32_t maker = [] {
    const SDL_version* v = IMG_Linked_Version();
    return uint32_t(v->major) << 16 | uint32_t(v->minor) << 8 | v->patch;
  }();
  DiskCacheKey key;
  key.source = sourceHash(r.bytes.data(), r.bytes.size());
  key.sourceSize = r.bytes.size();
  key.kind = maker << 4 | uint32_t(r.kind);
  if (r.kind == Recipe::Svg) {
    key.width = r.pixelWidth;
    key.height = r.pixelHeight;
    key.scale = r.scale;
  }
  Made m;
  if ((m.image = disk->load(key))) return m;
  m = makeFrom<Recipe, Made>(r);
  if (!m.placeholder && m.error.empty()) disk->store(key, m.image);
  return m;
}

}  // namespace

void Assets::logDiskNotes() {
  if (disk_)
    for (const std::string& line : disk_->takeNotes()) files().log(line);
}

ImagePtr Assets::install(const std::string& n, Made made, bool sized) {
  logDiskNotes();
  for (const std::string& line : made.fileNotes) files().log(line);
  if (!made.error.empty()) files().log("[assets] " + made.error + "; drawing a placeholder");
  if (made.placeholder) {
    placeholders_.insert(n);
    placeholdersMade_.insert(n);
    if (!sized && sizeLogged_.insert(n).second)
      files().log("[assets] no size for \"" + n + "\" in the manifest; placeholder of " +
                  std::to_string(int(defaultSize_.width)) + "x" + std::to_string(int(defaultSize_.height)));
  }
  if (made.image) made.image->setCacheName(n);
  cache_[n] = made.image;
  return made.image;
}

struct Assets::Job {
  Recipe recipe;
  Made made;
  bool done = false;  // under the pool's lock
};

// A few threads that turn recipes into pixels. They touch nothing but their jobs.
struct Assets::Pool {
  std::mutex m;
  std::condition_variable work, finished;
  std::deque<std::shared_ptr<Job>> queue;
  std::vector<std::thread> threads;
  bool stop = false;
  DiskPictureCache* disk = nullptr;  // set while no job is in a worker's hands
  int made = 0;
  int busy = 0;  // jobs in a worker's hands

  Pool() {
    // The cores this process may run on (a pinned run has fewer than the machine), one of them
    // left to the main thread, whose frames would otherwise wait behind the pictures.
    const unsigned n = std::clamp(usableCores() - 1, 1u, 8u);
    for (unsigned i = 0; i < n; ++i) threads.emplace_back([this] { run(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(m);
      stop = true;
      queue.clear();
    }
    work.notify_all();
    for (auto& t : threads) t.join();
  }
  void run() {
    pthread_setname_np(pthread_self(), "lavira-pictures");
    idleOnOneCore();
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      work.wait(lock, [this] { return stop || !queue.empty(); });
      if (stop) return;
      std::shared_ptr<Job> job = std::move(queue.front());
      queue.pop_front();
      ++busy;
      DiskPictureCache* cache = disk;
      lock.unlock();
      std::vector<std::string> notes;
      readFiles(job->recipe, &notes);
      Made made = makeOrLoad<Recipe, Made>(job->recipe, cache);
      made.fileNotes = std::move(notes);
      lock.lock();
      job->made = std::move(made);
      job->done = true;
      ++this->made;
      --busy;
      finished.notify_all();
    }
  }
};

// The font layer's statics are made first, so that they outlive the workers joined here at exit.
Assets::Assets() {
  textLock();
  fontSource();
}

Assets::~Assets() { stopWorkers(); }

void Assets::stopWorkers() {
  dropQueued();
  if (pool_) madeByStoppedWorkers_ += pool_->made;
  pool_.reset();
  if (disk_) disk_->flush();
  logDiskNotes();
}

void Assets::setDiskCache(const std::string& folder, uint64_t maxBytes, const std::string& shipped) {
  dropQueued();
  disk_.reset();
  if (!folder.empty()) disk_ = std::make_unique<DiskPictureCache>(folder, maxBytes, shipped);
  if (pool_) {
    std::lock_guard<std::mutex> lock(pool_->m);
    pool_->disk = disk_.get();
  }
}

// Jobs not started are dropped; the ones in a worker's hands are finished and forgotten, so
// nothing made for the old cache is counted after it.
void Assets::dropQueued() {
  if (pool_) {
    std::unique_lock<std::mutex> lock(pool_->m);
    pool_->queue.clear();
    pool_->finished.wait(lock, [this] { return pool_->busy == 0; });
  }
  pending_.clear();
  ++dropped_;
}

void Assets::remember(const std::string& n) {
  uint64_t& marks = remembered_[n];
  const uint64_t wanted = kRequested | groupBit_;
  // Seen before in this group: nothing to add (a group past the 63rd has no bit: the sets say).
  if ((marks & wanted) == wanted && (groupBit_ || group_.empty())) return;
  const uint64_t had = marks;
  marks |= wanted;
  if (!(had & kRequested)) requested_.insert(n);
  if (group_.empty()) return;
  // A group with a bit knows from it that the name is new to it; past the 63rd, from its set.
  if (groupBit_ ? !(had & groupBit_) : inGroup_[group_].insert(n).second) asked_[group_].push_back(n);
}

ImagePtr Assets::picture(const std::string& path) {
  ensureManifest();
  // Most names come normal already: looked up as they are, without a copy.
  std::string normal;
  const std::string& n = FileSystem::isNormal(path) ? path : (normal = FileSystem::normalize(path));
  remember(n);
  if (auto it = cache_.find(n); it != cache_.end()) return it->second;
  if (auto it = pending_.find(n); it != pending_.end()) {
    std::shared_ptr<Job> job = it->second;
    pending_.erase(it);
    {
      std::unique_lock<std::mutex> lock(pool_->m);
      if (!job->done) {
        ++mainThreadWaits_;
        pool_->finished.wait(lock, [&] { return job->done; });
      }
    }
    return install(n, std::move(job->made), job->recipe.sized);
  }
  Recipe r = recipeFor(n, path);
  madeOnMainThread_.push_back(n);
  return install(n, makeOrLoad<Recipe, Made>(r, disk_.get()), r.sized);
}

void Assets::prefetch(const std::vector<std::string>& paths) {
  if (!prefetching_) return;
  ensureManifest();
  std::vector<std::shared_ptr<Job>> jobs;
  for (const std::string& path : paths) {
    // The lists hold normalized names: most are cached, and found without normalizing again.
    if (cache_.count(path) || pending_.count(path)) continue;
    std::string n = FileSystem::normalize(path);
    if (n.empty() || n.ends_with("/") || cache_.count(n) || pending_.count(n)) continue;
    auto job = std::make_shared<Job>();
    job->recipe = recipeFor(n, path, true);
    pending_[n] = job;
    jobs.push_back(std::move(job));
  }
  if (jobs.empty()) return;
  // The font file is found here, so that the workers' labels touch no file.
  font(8);
  if (!pool_) {
    pool_ = std::make_unique<Pool>();
    std::lock_guard<std::mutex> lock(pool_->m);
    pool_->disk = disk_.get();
  }
  {
    std::lock_guard<std::mutex> lock(pool_->m);
    for (auto& j : jobs) pool_->queue.push_back(std::move(j));
  }
  pool_->work.notify_all();
}

void Assets::finishPrefetch() {
  if (!pool_) return;
  std::unique_lock<std::mutex> lock(pool_->m);
  bool waited = false;
  for (auto& entry : pending_) {
    auto& job = entry.second;  // a named reference: clang 14 cannot capture a structured binding
    if (job->done) continue;
    waited = true;
    pool_->finished.wait(lock, [&] { return job->done; });
  }
  prefetchWaits_ += waited;
}

void Assets::setPictureGroup(const std::string& group) {
  group_ = group;
  groupBit_ = 0;
  if (group.empty()) return;
  auto it = std::find(groupNames_.begin(), groupNames_.end(), group);
  const size_t index = size_t(it - groupNames_.begin());
  if (it == groupNames_.end()) groupNames_.push_back(group);
  if (index < 63) groupBit_ = uint64_t(1) << index;
}

void Assets::prefetchGroup(const std::string& group) {
  if (!prefetching_) return;
  ensureManifest();
  static const std::vector<std::string> kNone;
  auto listOf = [&](const std::map<std::string, std::vector<std::string>>& lists) -> const std::vector<std::string>& {
    auto it = lists.find(group);
    return it == lists.end() ? kNone : it->second;
  };
  const std::vector<std::string>& preload = listOf(preload_);
  const std::vector<std::string>& asked = listOf(asked_);
  GroupQueued& queued = groupQueued_[group];
  if (queued.dropped != dropped_ || queued.preload > preload.size() || queued.asked > asked.size()) queued = {dropped_, 0, 0};
  if (queued.preload == preload.size() && queued.asked == asked.size()) return;
  std::vector<std::string> fresh(preload.begin() + std::ptrdiff_t(queued.preload), preload.end());
  fresh.insert(fresh.end(), asked.begin() + std::ptrdiff_t(queued.asked), asked.end());
  prefetch(fresh);
  queued = {dropped_, preload.size(), asked.size()};
}

std::vector<std::string> Assets::groupPictures(const std::string& group) const {
  ensureManifest();
  std::vector<std::string> out;
  if (auto it = preload_.find(group); it != preload_.end()) out = it->second;
  if (auto it = asked_.find(group); it != asked_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  return out;
}

json Assets::askedByGroup() const {
  json out = json::object();
  for (auto& [group, names] : asked_) {
    std::vector<std::string> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    out[group] = sorted;
  }
  return out;
}

Assets::PictureCounts Assets::pictureCounts() const {
  PictureCounts c;
  c.madeOnMainThread = int(madeOnMainThread_.size());
  c.mainThreadNames = madeOnMainThread_;
  c.mainThreadWaits = mainThreadWaits_;
  c.prefetchWaits = prefetchWaits_;
  c.madeOnWorkers = madeByStoppedWorkers_;
  if (pool_) {
    std::lock_guard<std::mutex> lock(pool_->m);
    c.madeOnWorkers += pool_->made;
  }
  return c;
}

void Assets::setContentScale(float pixelsPerPoint) {
  contentScale_ = pixelsPerPoint > 0 && std::isfinite(pixelsPerPoint) ? pixelsPerPoint : 1.0f;
}

PlaceholderSpec Assets::placeholderSpecFor(const std::string& n, bool* sized) const {
  std::string key = manifestKey(n);
  PlaceholderSpec spec;
  spec.key = key;
  spec.label = stem(baseName(key));
  bool ellipse = nameSuggestsRound(key);
  int frame = 0;
  *sized = true;
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    spec.size = it->second.size;
    if (it->second.shapeGiven) ellipse = it->second.ellipse;
    spec.square = it->second.square;
    spec.soft = it->second.soft;
    spec.color = it->second.color;
    spec.holes = it->second.holes;
  } else if (auto* f = frameOf(key, &frame)) {
    spec.size = f->second.size;
    spec.key = f->first;  // one base hue for the whole animation
    spec.frame = frame;
    spec.frames = f->second.count;
    std::string owner = baseName(f->first);
    while (!owner.empty() && (owner.back() == '_' || owner.back() == '-')) owner.pop_back();
    if (!owner.empty()) spec.label = owner + " " + std::to_string(frame);
    ellipse = f->second.shapeGiven ? f->second.ellipse : nameSuggestsRound(f->first);
  } else {
    spec.size = defaultSize_;
    *sized = false;
  }
  spec.ellipse = ellipse;
  return spec;
}

bool Assets::isPlaceholder(const std::string& path) const {
  return placeholders_.count(FileSystem::normalize(path)) > 0;
}

std::optional<Size> Assets::pictureSize(const std::string& path) const {
  ensureManifest();
  std::string key = manifestKey(path);
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second.size;
  int frame = 0;
  if (auto* f = frameOf(key, &frame)) return f->second.size;
  return std::nullopt;
}

int Assets::frameCount(const std::string& folder) const {
  ensureManifest();
  std::string key = manifestKey(folder);
  if (auto it = frames_.find(key); it != frames_.end()) return it->second.count;
  int n = 0;
  auto present = [&](int i) {
    const std::string base = key + std::to_string(i);
    return files().exists(base + ".png") || files().exists(base + ".svg");
  };
  while (n < 10000 && present(n + 1)) ++n;
  return n;
}

std::optional<double> Assets::soundLength(const std::string& name) const {
  ensureManifest();
  std::string k = FileSystem::normalize(name);
  if (auto it = sounds_.find(k); it != sounds_.end()) return it->second;
  if (auto it = soundStems_.find(stem(k)); it != soundStems_.end()) return it->second;
  return std::nullopt;
}

const json* Assets::particleDefinition(const std::string& nameOrPath) {
  ensureManifest();
  std::string n = FileSystem::normalize(nameOrPath);
  if (n.empty()) return nullptr;
  bool isFile = n.find('/') != std::string::npos || n.ends_with(".json");
  if (!isFile) {
    if (manifest_.contains("particles") && manifest_["particles"].contains(n)) return &manifest_["particles"][n];
    n = "particles/" + n + ".json";
  }
  auto it = particleFiles_.find(n);
  if (it == particleFiles_.end()) {
    json def;  // null: unknown, remembered so that it is logged once
    if (!files().exists(n)) {
      files().log("[assets] unknown particle effect \"" + nameOrPath + "\"");
    } else if (auto text = files().readText(n)) {
      std::string why;
      def = parseJsonBounded(*text, &why, {}, true).value_or(json());
      if (!def.is_object()) {
        files().log("[assets] particle file " + n + " is not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
        def = nullptr;
      }
    }
    it = particleFiles_.emplace(n, std::move(def)).first;
  }
  return it->second.is_object() ? &it->second : nullptr;
}

bool Assets::unloadPicture(const std::string& path) {
  std::string n = FileSystem::normalize(path);
  placeholders_.erase(n);
  // A job under way for it is left to finish and forgotten: the file may have changed since.
  bool queued = pending_.erase(n) > 0;
  ++dropped_;
  return cache_.erase(n) > 0 || queued;
}

void Assets::clearCache() {
  dropQueued();
  cache_.clear();
  placeholders_.clear();
}

void Assets::reset() {
  clearCache();
  disk_.reset();
  if (pool_) {
    std::lock_guard<std::mutex> lock(pool_->m);
    pool_->disk = nullptr;
  }
  manifest_ = json::object();
  loaded_ = false;
  defaultSize_ = {64, 64};
  pictures_.clear();
  frames_.clear();
  sounds_.clear();
  soundStems_.clear();
  sizeLogged_.clear();
  particleFiles_.clear();
  requested_.clear();
  placeholdersMade_.clear();
  preload_.clear();
  asked_.clear();
  inGroup_.clear();
  group_.clear();
  remembered_.clear();
  groupNames_.clear();
  groupBit_ = 0;
  groupQueued_.clear();
  madeOnMainThread_.clear();
  mainThreadWaits_ = prefetchWaits_ = madeByStoppedWorkers_ = 0;
  if (pool_) {
    std::lock_guard<std::mutex> lock(pool_->m);
    pool_->made = 0;
  }
}

}  // namespace eng
