// A picture in memory: RGBA, 8 bits a channel, premultiplied alpha, rows top to bottom.
// Every renderer, placeholder and render texture works on this one format.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;

namespace eng {

class Image : public std::enable_shared_from_this<Image> {
 public:
  Image(int width, int height);  // fully transparent
  // A copy is a new picture: it gets its own id, so caches never confuse the two.
  Image(const Image& other);
  // Assignment changes this picture's pixels; it keeps its id and bumps its version.
  Image& operator=(const Image& other);
  std::shared_ptr<Image> clone() const { return std::make_shared<Image>(*this); }
  static std::shared_ptr<Image> create(int width, int height) { return std::make_shared<Image>(width, height); }
  // PNG or JPEG bytes; null with a reason in *error when they cannot be decoded.
  static std::shared_ptr<Image> decode(const void* data, size_t size, std::string* error = nullptr);
  // SVG bytes rasterised to exactly width x height pixels (the drawing scaled to fit, keeping its
  // aspect, from the top-left); 0 x 0 takes the drawing's own size. Null with a reason when the
  // bytes are not an SVG drawing. Safe on any thread.
  static std::shared_ptr<Image> decodeSvg(const void* data, size_t size, int width, int height,
                                          std::string* error = nullptr);
  // Any SDL surface (left to the caller to free); null with a reason when SDL cannot convert it.
  static std::shared_ptr<Image> fromSurface(SDL_Surface* surface, std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }
  // Pixels per point: 1 but for a vector picture rasterised for a screen with more pixels than
  // points. Nodes draw and touch-test the picture at pointSize().
  float scale() const { return scale_; }
  void setScale(float pixelsPerPoint) { scale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f; }
  Size pointSize() const { return {float(width_) / scale_, float(height_) / scale_}; }
  // Premultiplied RGBA bytes, width*height*4.
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* row(int y) { return pixels_.data() + size_t(y) * width_ * 4; }
  const uint8_t* row(int y) const { return pixels_.data() + size_t(y) * width_ * 4; }

  // Straight (not premultiplied) colour of a pixel; (0,0) is the top-left. Out of range: clear.
  Color4B pixel(int x, int y) const;
  void setPixel(int x, int y, Color4B straight);
  uint8_t alphaAt(int x, int y) const;
  void fill(Color4B straight);

  // Writes a PNG (straight alpha). False with a reason on failure.
  bool savePNG(const std::string& path, std::string* error = nullptr) const;
  // The same PNG in memory (for writes that go through a temporary file and a rename).
  bool encodePNG(std::string* out, std::string* error = nullptr) const;

  // The longest run of fully opaque pixels of each row, [begin, end) (begin == end: none), and
  // the columns [inkBegin, inkEnd) outside which the row is clear, every byte zero (equal: all
  // of it), worked out on the first call after a change; renderers skip what such runs hide
  // and leave out the clear ends of rows.
  // Also the longest clear runs inside the inked columns (holes, gaps between legs), at most
  // kMaxGaps a row and none shorter than kMinGap: gaps[gapFirst, gapFirst + gapCount) of the
  // rows, in column order.
  struct OpaqueRun {
    int32_t begin, end;
    int32_t inkBegin = 0, inkEnd = 0;
    int32_t gapFirst = 0, gapCount = 0;
  };
  struct Gap {
    int32_t begin, end;
  };
  static constexpr int kMaxGaps = 4, kMinGap = 16;
  struct RowRuns : std::vector<OpaqueRun> {
    std::vector<Gap> gaps;
  };
  using OpaqueRuns = std::shared_ptr<const RowRuns>;
  OpaqueRuns opaqueRuns() const;

  // Bumped on every change so that GPU copies know to refresh.
  uint64_t version() const { return version_; }
  void markChanged() { ++version_; }
  uint64_t id() const { return id_; }
  // The name the asset cache keeps it under, given once (empty for pictures made otherwise; a
  // copy starts without one). Sprites asking for the picture by that very name share it.
  const std::string& cacheName() const { return cacheName_; }
  void setCacheName(const std::string& n) {
    if (cacheName_.empty()) cacheName_ = n;
  }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  float scale_ = 1.0f;
  uint64_t version_ = 1;
  uint64_t id_;
  std::string cacheName_;
  mutable std::mutex opaqueMutex_;
  mutable OpaqueRuns opaque_;
  mutable uint64_t opaqueVersion_ = 0;
};
using ImagePtr = std::shared_ptr<Image>;

}  // namespace eng
