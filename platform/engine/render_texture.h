// A picture that nodes are drawn into (drawing boards, photos), drawable as a sprite. Texture
// coordinates are points, y up from the bottom-left corner (one pixel a point unless made for a
// denser screen, when the picture has that many more pixels each way): a node visited into the texture is
// drawn with its own transform only, as if the texture were its parent (its real parent, if it
// has one, is ignored). Between begin() and end() visits are recorded; end() rasterizes them
// on the CPU. A visit outside begin/end is a begin, visit and end of its own.
#pragma once

#include <memory>
#include <string>

#include "engine/sprite.h"

namespace eng {

class SoftRenderer;

class RenderTexture : public Sprite {
 public:
  using Ptr = std::shared_ptr<RenderTexture>;

  RenderTexture(int width, int height, float pixelsPerPoint = 1);
  ~RenderTexture() override;
  // Transparent, width x height pixels (at least 1 each). The pixels of one that went are used
  // again for the next of its size (cleared if it was drawn into), unless still held elsewhere.
  static Ptr create(int width, int height);
  // Transparent, `points` in size with `pixelsPerPoint` pixels a point each way (the content
  // scale): visits are drawn at that density, the sprite keeps the points.
  static Ptr create(Size points, float pixelsPerPoint);

  void begin();
  void end();
  bool isDrawing() const { return drawing_; }

  // Draws `node` (and its subtree) with normal blending.
  void visit(Node& node);
  // Draws `node` tinted by a colour and opacity.
  void stamp(Node& node, Color3B tint, int opacity = 255);
  // Draws `node` with the erase blend: the texture loses opacity in proportion to the node's.
  void erase(Node& node);
  // Every pixel becomes this colour (transparent by default).
  void clear(Color4B color = {0, 0, 0, 0});

  // A copy of the pixels as they are after the last end().
  ImagePtr newImage() const;
  bool savePNG(const std::string& path, std::string* error = nullptr) const;

  // The texture is its own picture.
  bool setPicture(const std::string& path) override { return false; }

 private:
  void drawNode(Node& node, const Tint& tint, std::optional<BlendMode> blend);

  ImagePtr texture_;
  std::unique_ptr<SoftRenderer> renderer_;
  bool drawing_ = false;
  bool drawn_ = false;  // begun at least once: its pixels need clearing before reuse
};

}  // namespace eng
