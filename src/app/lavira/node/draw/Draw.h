// Draw: the drawing board's surface. Under it lies the board picture tinted dark, which shows
// wherever the drawing has been erased; above it the render texture `_render` that keeps the
// drawing, filled once from a stored drawing or the blank board. A stroke is a row of brush
// stamps 11 apart (tinted, or erasing without a colour); a picture is stamped once in its own
// colours. Touches on the board go to the popup's current pen; with none the board takes none.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render_texture.h"
#include "zk/sprite_touch.h"

namespace lavira {

class DrawPopup;
class DrawPen;

class Draw : public zk::SpriteTouch {
 public:
  using Ptr = std::shared_ptr<Draw>;
  static constexpr const char* TAG = "Draw";
  static constexpr const char* kBoard = "floor1/static/popup/draw/board.png";
  static constexpr const char* kStroke = "floor1/static/popup/draw/stroke.png";
  static constexpr eng::Color3B kUnderTint{55, 62, 12};
  static constexpr float kStep = 11;

  struct Params {
    eng::Node* layer = nullptr;
    DrawPopup* popup = nullptr;
    std::optional<int> inComingIndex;  // a stored drawing to start from; none: the blank board
  };
  // Built and rendered.
  static Ptr create(const Params& p);
  explicit Draw(const Params& p);

  // The stored drawing of number n: CAMERA_PHOTO_PATH/drawBoard/n.png (from the number alone).
  static std::string drawingPath(int n);

  eng::Node* _layer = nullptr;
  std::optional<int> _inComingIndex;
  eng::Sprite::Ptr _under;
  eng::RenderTexture::Ptr _render;

  void onRender();

  // Stamps a straight stroke from `start` to `end` (world points) every kStep: tinted with
  // `color`, or without one erasing. The stamps made (0 with a dead surface).
  int draw(eng::Vec2 start, eng::Vec2 end, std::optional<eng::Color3B> color, const std::string& stamp = kStroke,
           float scale = 1);
  // Stamps a picture once, centred on a world point, in its own colours; false with a dead surface.
  bool creatImg(const std::string& path, eng::Vec2 world);
  // A world point in the surface's points: origin at the board's lower left, y up.
  eng::Vec2 texturePoint(eng::Vec2 world) const;
  bool surfaceAlive() const { return _render && _render->parent() == this; }

  bool isTouchOn(eng::Vec2 world) const override;
  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchMoved(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;

  // What the board started from (the stored drawing's number, or none for the blank board).
  std::optional<int> startedFrom() const { return startedFrom_; }
  int strokes() const { return strokes_; }
  int erases() const { return erases_; }
  int pictures() const { return pictures_; }
  // Shares of the surface's pixels that differ from the blank board, and that are less opaque.
  double ink() const;
  double cleared() const;

 private:
  DrawPen* livePen() const;
  eng::Sprite* stampSprite(const std::string& path);
  // The stored drawing's picture, or null (reported) when it is missing or does not decode.
  eng::ImagePtr loadStored(int n) const;
  std::weak_ptr<eng::Node> popup_;
  std::map<std::string, eng::Sprite::Ptr> stamps_;
  eng::ImagePtr blank_;
  std::optional<int> startedFrom_;
  int strokes_ = 0, erases_ = 0, pictures_ = 0;
};

}  // namespace lavira
