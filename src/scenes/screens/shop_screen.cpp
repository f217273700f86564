// The character shop: a raptor, a rex and a spinosaur on a turntable, one shown at a time; the
// coin balance, the character's name and price tag, Play or Unlock, the browse arrows, the
// banner space at the top, and the buy, watch-a-video and no-video dialogs with the frame of
// the medium-rectangle ad.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/car_rotate.h"
#include "game/level/click_sound.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/screens/front_end_music.h"
#include "scenes/screens/screens.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;
using glm::vec3;

namespace {

struct ShopCharacter {
  const char* object_name;
  const char* shown_name;
  StyleId style;
  float scale;
};
const ShopCharacter kCharacters[] = {
    {"Raptor", "Raptor", StyleId::kRaptor, 1.15f},
    {"Rex", "Tyrannosaurus", StyleId::kRex, 0.9f},
    {"Spino", "Spinosaurus", StyleId::kSpino, 0.9f},
};

// Shows the name of the character on display (the shop's model index), and names it with its
// price in the buy and watch-a-video dialogs, so the player knows what a Buy spends.
class CharacterNameLabel : public engine::Behaviour {
 public:
  engine::Ref<const game::InAppurchase> shop;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> unlock_title;
  engine::Ref<engine::Text> video_message;
  std::vector<std::string> names;

 protected:
  void OnFrame() override {
    if (!shop || !label) return;
    if (shop->q < 0 || static_cast<size_t>(shop->q) >= names.size()) return;
    const std::string& name = names[static_cast<size_t>(shop->q)];
    label->text = name;
    const std::string price = std::to_string(shop->Playerprice);
    if (unlock_title) unlock_title->text = "Unlock the " + name + " for " + price + " coins?";
    if (video_message) video_message->text = "The " + name + " costs " + price + " coins.";
  }
};

// A text of a dialog made by AddDialog: its "Title" or its "Message".
engine::Text* DialogText(SceneObject& dialog, const std::string& part) {
  for (size_t i = 0; i < dialog.child_count(); ++i) {
    SceneObject* c = dialog.child(i);
    if (c != nullptr && c->name() == dialog.name() + part) return c->Get<engine::Text>();
  }
  return nullptr;
}

void BuildStage(engine::Scene& scene, SceneObject& camera, game::InAppurchase& shop) {
  camera.set_position(vec3(0.0f, 2.2f, -5.2f));
  camera.LookAt(vec3(0.0f, 1.0f, 0.0f));
  // The longest character (the spinosaur, nose to tail) stays on screen when a phone stands
  // upright.
  camera.Get<engine::Camera>()->min_horizontal_field_of_view = 66.0f;
  SceneObject& sun = scene.Create("Sun");
  // Behind the stage a meadow runs out to the far hills under drifting clouds.
  auto& light = sun.Add<engine::Light>();
  light.sky_ground = {0.42f, 0.52f, 0.34f};
  light.cloud_cover = 0.4f;
  sun.set_euler_degrees(vec3(45.0f, 25.0f, 0.0f));

  SceneObject& stage = scene.Create("Stage");
  stage.set_position(vec3(0.0f, -0.1f, 0.0f));
  stage.Add<engine::MeshRenderer>(
      engine::shapes::Cylinder(2.6f, 0.2f, 48),
      engine::Material::Colored({0.42f, 0.36f, 0.30f, 1.0f}, engine::Pattern::kRock, 1.5f));

  SceneObject& turntable = scene.Create("Turntable");
  turntable.Add<game::CarRotate>().speed = 25.0f;
  for (const ShopCharacter& c : kCharacters) {
    SceneObject& character = turntable.AddChild(c.object_name);
    character.local().scale = vec3(c.scale);
    BuildCreatureModel(character.AddChild("Model"), StyleOf(c.style));
    shop.Player.push_back(&character);
  }
}

}  // namespace

void BuildShop(engine::Scene& scene) {
  AddFrontEndMusic(scene);
  SceneObject& camera = AddScreenCamera(scene, true);
  SceneObject& shop_object = scene.Create("InAppurchase");
  auto& shop = shop_object.Add<game::InAppurchase>();
  shop_object.Add<engine::AudioSource>();
  shop.Clicksound = game::ClickSound();
  BuildStage(scene, camera, shop);

  SceneObject& canvas = AddCanvas(scene);
  SceneObject& main = canvas.AddChild("MainCanvas");
  AddGroup(main, RectLayout::Stretch());
  shop.MainCanvas = &main;

  // Upright the banner's strip reaches over the left column's top: the column starts below it.
  constexpr float kUprightDrop = 40.0f;
  SceneObject& balance = main.AddChild("Balance");
  AddGroup(balance, RectLayout::Anchored({0.0f, 1.0f}, {30, -30}, {280, 64})).portrait_rect =
      RectLayout::Anchored({0.0f, 1.0f}, {30, -30 - kUprightDrop}, {280, 64});
  AddImage(balance, "BalanceCoin", "coin", RectLayout::Anchored({0.0f, 0.5f}, {0, 0}, {60, 60}),
           {1.0f, 0.82f, 0.2f, 1.0f});
  shop.TotalscoreText = &AddText(balance, "TotalscoreText", "0",
                                 RectLayout::Anchored({0.0f, 0.5f}, {74, 0}, {200, 60}), 42.0f);
  shop.TotalscoreText->align = engine::Text::Align::kStart;

  // The name and the price tag stand in the left column, clear of the banner at the top centre
  // and of the medium-rectangle ad in the middle.
  engine::Text& name = AddText(main, "CharacterName", kCharacters[0].shown_name,
                               RectLayout::Anchored({0.0f, 1.0f}, {30, -112}, {300, 50}), 36.0f);
  name.portrait_rect = RectLayout::Anchored({0.0f, 1.0f}, {30, -112 - kUprightDrop}, {300, 50});
  name.align = engine::Text::Align::kStart;
  auto& name_label = scene.Create("CharacterNameLabel").Add<CharacterNameLabel>();
  name_label.shop = &shop;
  name_label.label = &name;
  for (const ShopCharacter& c : kCharacters) name_label.names.emplace_back(c.shown_name);

  SceneObject& price = main.AddChild("Pricebutton");
  {
    auto& tag = price.Add<engine::Image>();
    tag.sprite = {"panel"};
    tag.rect = RectLayout::Anchored({0.0f, 1.0f}, {30, -180}, {240, 64});
    tag.portrait_rect = RectLayout::Anchored({0.0f, 1.0f}, {30, -180 - kUprightDrop}, {240, 64});
    tag.color = kPanelColour;
  }
  AddImage(price, "PriceCoin", "coin", RectLayout::Anchored({0.0f, 0.5f}, {14, 0}, {44, 44}),
           {1.0f, 0.82f, 0.2f, 1.0f});
  shop.PlayerpriceText = &AddText(price, "PlayerpriceText", "",
                                  RectLayout::Anchored({0.0f, 0.5f}, {66, 0}, {160, 50}), 38.0f);
  price.SetActive(false);  // the first character is free: the index 0 row hides the tag
  shop.Pricebutton = &price;

  const RectLayout action = RectLayout::Anchored({0.5f, 0.0f}, {0, 12}, {320, 90});
  shop.Playbutton = &AddButton(main, "Playbutton", "Play", "button", action, "Play", [&shop] {
                       shop.Play();
                     }).object();
  shop.Unlockbutton =
      &AddButton(main, "Unlockbutton", "Unlock", "button", action, "UnLock", [&shop] {
         shop.UnLock();
       }).object();

  for (SceneObject* b : {shop.Playbutton.get(), shop.Unlockbutton.get()}) {
    b->Get<engine::Button>()->label_size = 40.0f;
    b->Get<engine::Button>()->focus_first = true;
  }
  // The scene starts as the index 0 row of the browsing table has it: Play, Next, no tag.
  shop.Unlockbutton->SetActive(false);
  shop.Backbutton = &AddButton(canvas, "Backbutton", "", "arrow_left",
                               RectLayout::Anchored({0.0f, 0.5f}, {60, 0}, {110, 110}),
                               "BackPlayer", [&shop] { shop.BackPlayer(); })
                         .object();
  shop.Backbutton->SetActive(false);
  shop.Nextbutton = &AddButton(canvas, "Nextbutton", "", "arrow_right",
                               RectLayout::Anchored({1.0f, 0.5f}, {-60, 0}, {110, 110}),
                               "NextPlayer", [&shop] { shop.NextPlayer(); })
                         .object();

  SceneObject& unlock = AddDialog(canvas, "Unlock", "Unlock this character with your coins?",
                                  "It joins your hunters at once.");
  AddDialogButtons(unlock, {{"UnLockCars", "Buy", [&shop] { shop.UnLockCars(); }},
                            {"No", "Cancel", [&shop] { shop.No(); }}});
  shop.Unlock = &unlock;
  SceneObject& video = AddDialog(canvas, "Watchvideo", "Not enough coins: watch a video for 1500?",
                                 "The coins arrive while it plays.");
  AddDialogButtons(video, {{"WatchVideo", "Watch", [&shop] { shop.WatchVideo(); }},
                           {"NoWatchVideo", "No thanks", [&shop] { shop.NoWatchVideo(); }}});
  shop.Watchvideo = &video;
  SceneObject& none = AddDialog(canvas, "Notenoughcoins", "No video is ready right now",
                                "Please try again in a little while.");
  AddDialogButtons(none, {{"Ok", "OK", [&shop] { shop.Ok(); }}});
  shop.Notenoughcoins = &none;
  shop.MrecPanel = &AddMrecPanel(canvas, [&shop] { shop.HideMrecAds(); });
  name_label.unlock_title = DialogText(unlock, "Title");
  name_label.video_message = DialogText(video, "Message");
}

}  // namespace scenes
