// Pictures as nodes: Sprite (one picture, or a rectangle of it) and TiledSprite (a picture
// repeated over an area). The content size is the picture's size (1 pixel = 1 point); a sprite
// is centred on its position by default (anchor 0.5, 0.5).
#pragma once

#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class Sprite : public Node {
 public:
  using Ptr = std::shared_ptr<Sprite>;

  Sprite();
  static Ptr create();  // no picture yet; draws nothing
  // The picture for a path through the asset layer (a real file or its placeholder).
  static Ptr create(const std::string& path);
  static Ptr create(ImagePtr image);
  static Ptr create(ImagePtr image, const PixelRect& source);

  // Changes the picture (frame animations); the content size follows. False for an empty path.
  bool setPicture(const std::string& path) override;
  // The whole image, or one rectangle of it; null clears the picture.
  void setImage(ImagePtr image);
  void setImage(ImagePtr image, const PixelRect& source);
  const ImagePtr& image() const { return image_; }
  const std::string& picturePath() const { return pathIsImageName_ ? image_->cacheName() : path_; }
  const PixelRect& sourceRect() const { return source_; }

  Sprite& setBlendMode(BlendMode b) { blend_ = b; return *this; }
  BlendMode blendMode() const { return blend_; }

  void draw(Renderer& renderer, const Affine& world, const Tint& tint) override;
  // True where the world point falls outside the content box or on a pixel of alpha 0.
  bool isTransparentAt(Vec2 world) const override;

 protected:
  // Alpha of the node's own picture at a local point (y up); 0 outside the content box.
  virtual uint8_t alphaAtLocal(Vec2 local) const;
  // Keeps the content size when the picture changes (tiled areas).
  bool keepSizeOnNewPicture_ = false;

 private:
  ImagePtr image_;
  PixelRect source_;
  std::string path_;
  bool pathIsImageName_ = false;  // the path is the picture's cache name: no copy of it kept
  BlendMode blend_ = BlendMode::Normal;
};

// One picture repeated over the content size, a tile being the picture's size in points (a
// picture made for a denser screen tiles the same area, sharper). The tile origin is the picture
// point shown at the node's top-left corner (x rightwards, y downwards, to the nearest picture
// pixel, wrapping), the way a repeating texture rectangle would place it.
class TiledSprite : public Sprite {
 public:
  using Ptr = std::shared_ptr<TiledSprite>;

  TiledSprite();
  static Ptr create(const std::string& path, Size size, Vec2 tileOrigin = {});
  static Ptr create(ImagePtr image, Size size, Vec2 tileOrigin = {});

  TiledSprite& setTileOrigin(Vec2 o) { origin_ = o; return *this; }
  Vec2 tileOrigin() const { return origin_; }

  void draw(Renderer& renderer, const Affine& world, const Tint& tint) override;

 protected:
  uint8_t alphaAtLocal(Vec2 local) const override;

 private:
  Vec2 origin_;
};

}  // namespace eng
