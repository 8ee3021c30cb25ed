// The kitchen's cake tray and cake book. A tap on either (gated and pressed like the puzzle mat)
// opens the cake popup: with the recipe of the cake on the tray, else for a new cake of random
// shape. The tray holds one cake item (`_cake`), takes a dropped cake when empty, and lists the
// floor's cakes for the cap on how many stay (the main layer's `_cakeTb`, `_cakeIndexTb`).
#pragma once

#include <memory>

#include "app/lavira/item/D_foodCake.h"
#include "app/lavira/node/MiniGameEntry.h"

namespace lavira {

// Opens the cake popup for the tray's cake, or a new one.
std::shared_ptr<zk::BasePopup> openCakeFromTray(Main& layer);

class S_cake_tray : public MiniGameEntry {
 public:
  static constexpr const char* TAG = "S_cake_tray";
  static constexpr eng::Vec2 kCakeAt{67.3f, 42.7f};
  static constexpr int kCakeZ = 100;

  explicit S_cake_tray(zk::EntryPtr info);

  std::weak_ptr<D_foodCake> _cake;
  // The cake item standing on the tray, or null.
  D_foodCake* cake() const;

  void onRender() override;
  void initData() override;
  void onEnterTransitionFinish() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;

  // Every cake item of the floor into the main layer's lists, oldest photo number first.
  void listCakes();

 protected:
  std::shared_ptr<zk::BasePopup> launch(Main& layer) override { return openCakeFromTray(layer); }

 private:
  bool listed_ = false;
};

class S_cake_book : public MiniGameEntry {
 public:
  static constexpr const char* TAG = "S_cake_book";
  explicit S_cake_book(zk::EntryPtr info) : MiniGameEntry(std::move(info)) {}

 protected:
  std::shared_ptr<zk::BasePopup> launch(Main& layer) override { return openCakeFromTray(layer); }
};

}  // namespace lavira
