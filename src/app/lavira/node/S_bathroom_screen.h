// S_bathroom_screen: a folding screen in the bathroom. A tap unfolds or folds it with a short
// widening; it holds nothing, takes no drops and is never saved, so a rebuilt floor shows it as
// its entry says (unfolded without one).
#pragma once

#include "zk/static_node.h"

namespace lavira {

class S_bathroom_screen : public zk::StaticNode {
 public:
  static constexpr const char* kUnfolded = "floor2/static/screen/1.png";
  static constexpr const char* kFolded = "floor2/static/screen/2.png";
  static constexpr const char* kOpenSound = "sfx26116062";
  static constexpr const char* kCloseSound = "sfx26116063";
  static constexpr double kStep = 0.15;
  static constexpr int kUnfold = 1, kFold = 2;

  explicit S_bathroom_screen(zk::EntryPtr info);

  bool _changeTag = false;  // busy while it widens and settles

  void initData() override;
  void onTouchBegan2(float x, float y) override { changeScreenStatus(); }
  // {"status", "busy"}
  zk::Json sceneState() const override { return {{"status", _status}, {"busy", _changeTag}}; }

  void changeScreenStatus();
  void openScreen();
  void colseScreen();

 private:
  void widen(const char* picture, const char* sound, float by);
};

}  // namespace lavira
