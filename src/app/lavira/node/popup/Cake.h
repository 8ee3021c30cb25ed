// Cake: the cake of the cake popup. Six shapes, each with its cream spots and the top outline
// decorations stand on; a colour poured from a bowl with a cross-fade; cream piped by a bag held
// over a spot; decorations fitted into the outline. cakeOver photographs the finished cake and,
// 0.1 s later on the main layer, hands it to the kitchen's cake tray. docs/cake.md.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lavira/node/popup/CakeItem.h"
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "zk/layout.h"
#include "zk/sprite_touch.h"

namespace lavira {

class CakeMove;
class OptionBarPopup;

inline constexpr int kCakeShapes = 6, kCakeColors = 6, kCakeCreams = 6, kCakeDecorations = 6;

struct CakeCreamEntry {
  int index = 1;  // spot number
  int id = 1;     // cream number
};
struct CakeDecEntry {
  int id = 1;                   // decoration number
  eng::Vec2 pos;                // bottom centre, cake space
  int z = 0;
  std::weak_ptr<CakeMove> node;  // while the popup is open
};

// What a finished cake hands over and what a cake is built from; plain data, no nodes.
struct CakeRecipe {
  int id = 1;       // shape 1 to 6
  int colorId = 0;  // 0 plain
  std::vector<CakeCreamEntry> cream;
  std::vector<CakeDecEntry> dec;

  zk::Json creamJson() const;
  zk::Json decJson() const;
  // The sound part of a recipe: a shape outside 1 to 6 becomes random, an unknown colour plain;
  // entries that name a spot the shape lacks, an unknown cream or decoration, or are ill-typed
  // are left out. Every problem is reported through the engine's error hook, naming `where`.
  static CakeRecipe read(const zk::Json& shape, const zk::Json& color, const zk::Json& cream, const zk::Json& dec,
                         const std::string& where);
};

// The photo of number n: CAMERA_PHOTO_PATH/lvCake/n.png (built from the number alone).
std::string cakePhotoPath(int n);

class Cake : public zk::SpriteTouch, public CakeCream {
 public:
  static constexpr const char* TAG = "Cake";
  static constexpr const char* kBase = "floor1/static/popup/cake/base.png";
  static constexpr const char* kHint = "floor1/static/popup/cake/cream/1.png";
  static constexpr const char* kBowlEmpty = "floor1/static/popup/cake/2/bowl.png";
  static constexpr const char* kShapeParticle = "dangaopeilz";
  static constexpr const char* kColorParticle = "naiyoulz";
  static constexpr const char* kShapeSound = "sfx26116032";
  static constexpr const char* kPourSound = "sfx26116033";
  static constexpr const char* kPipeSoundEven = "sfx26116034";
  static constexpr const char* kPipeSoundOdd = "sfx26116035";
  static constexpr const char* kHandOverSound = "sfx26116090";
  static constexpr const char* kIndexKey = "LAVIRA_CAKE_INDEX";
  static constexpr float kPhotoScale = 0.33f;
  static constexpr double kHandOverDelay = 0.1;
  static constexpr int kMaxListed = 4;  // more listed cakes than this: the oldest goes
  static constexpr eng::Vec2 kPourOffset{20, 255};
  static constexpr int kFallZ = 88, kBowlZ = 999, kParticleZ = 99999;

  struct Params {
    float size = 1;
    eng::Node* layer = nullptr;    // bowls, poured cream and falling decorations
    OptionBarPopup* popup = nullptr;
    CakeRecipe recipe;
  };
  static std::shared_ptr<Cake> create(const Params& p);
  explicit Cake(const Params& p);

  struct Spot {
    eng::Sprite::Ptr cream;   // the cream itself, scale 0 until piped
    eng::Sprite::Ptr frame;   // its hint (_creamFrame)
    bool _isShow = false;
    int _id = 0;
  };

  float _size = 1;
  std::weak_ptr<eng::Node> _layer;
  OptionBarPopup* _popup = nullptr;  // owns the cake
  int _id = 1;
  int _colorId = 0;
  std::vector<CakeCreamEntry> _creamInfoTb;  // the popup's own copy of the recipe's list
  std::vector<CakeDecEntry> _decInfoTb;
  std::vector<Spot> _creamTb;
  int _creamEffect = 1;
  bool _isOver = false;
  eng::Sprite::Ptr _base;
  std::vector<eng::Vec2> _edgePoly;
  std::weak_ptr<eng::Sprite> _moveItem;  // the bowl whose pour runs
  eng::Sprite::Ptr _colorChangeCake, _colorChangeCream;
  eng::ParticleSystem::Ptr _colorParticle, _cakeParticle;

  static std::string picture(int shape, int colorId);
  static const std::vector<eng::Vec2>& creamPositions(int shape);  // empty outside 1 to 6
  static const std::vector<eng::Vec2>& edgePoly(int shape);

  void onRender();
  void changeCake(int id);
  void changeCakeColor(int colorId, const std::shared_ptr<eng::Sprite>& moveItem);
  bool judgeCream(const eng::Node::Ptr& bag, std::function<void()> done) override;
  void creamStartShow() override;
  void creamStopShow() override;
  void addCream(int index, int creamId);
  void saveCreamInfo(int index, int id) { _creamInfoTb.push_back({index, id}); }
  void creamEffect();
  void resetCream();
  void resetDec();
  void resetColor();
  void loadColorParticle();
  void removeColorParticle();
  void loadCakeParticle();
  void removeCakeParticle();
  void loadDec();
  void loadPoly() { _edgePoly = edgePoly(_id); }
  // Fits a decoration whose bottom centre is judgePos (cake space); its x is shifted in place.
  bool judgeEdgeInside(const eng::Node* node, eng::Vec2& judgePos) const;
  // The footprint fitting itself, for a width in cake space.
  bool fitWidth(float width, eng::Vec2& judgePos) const;
  // Puts a decoration on the cake at its fitted bottom centre and lists it.
  void addDecoration(const std::shared_ptr<CakeMove>& node, eng::Vec2 pos);
  void removeDecFormeTb(const CakeMove* node);
  // A decoration that cannot stay: to the layer, a jump down, gone.
  void dropDecoration(const std::shared_ptr<CakeMove>& node);

  // Finishing: the photo now, the hand-over 0.1 s later on the main layer.
  void cakeOver();
  std::optional<std::string> photoCake(int n);
  CakeRecipe recipe() const;

  // The photo number: the tray cake's, or the next stored one.
  static int cakeCount();
  static void loadOverCake(const std::string& imgName, const CakeRecipe& recipe, int n);
  static void updateCakeNum();
  static void osRemove(int index);

  bool piping() const { return !pipings_.empty(); }
  bool pouring() const { return _moveItem.lock() && _moveItem.lock()->parent(); }
  std::optional<eng::Vec2> spotWorld(int n) const;
  // A piping under way is given up: the bag lets go, its cell hears the end.
  void abandonPipings();

 private:
  void buildSpots();
  void showRecipeCream();
  void pour(const std::shared_ptr<eng::Sprite>& bowl, int colorId);
  void removePour();
  struct Piping {
    std::weak_ptr<CakeMove> bag;
    std::function<void()> done;
    eng::ActionHandle act;
  };
  std::vector<Piping> pipings_;
  void finishPiping(const CakeMove* bag);
};

}  // namespace lavira
