// The level scene's interface: the HUD (coin balance, timer, life bar, pause and camera
// buttons), the minimap with the open-target count under it, the movement controls and action
// buttons, and the panels (mission, success, fail, pause, skip, video, settings, the
// medium-rectangle backdrop). Each part is its own builder; BuildLevelInterface puts them on
// one canvas in drawing order, the minimap on a canvas of its own that the interface draws as
// a layer above that one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/minimap.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_in.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"
#include "game/level/game_manager.h"
#include "game/level/target_finder.h"
#include "game/screens/settings_menu.h"
#include "game/settings/controls_card.h"
#include "game/settings/handed_layout.h"
#include "game/settings/key_bindings.h"
#include "game/settings/key_labels.h"
#include "scenes/action_buttons.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/screens/settings_panel.h"
#include "scenes/widgets.h"

namespace scenes {

namespace {

using engine::RectLayout;
using engine::SceneObject;
using game::GameManager;

// A panel over the whole screen with its title at the top; inactive when the scene loads. The
// banner takes the top centre and the medium-rectangle ad the middle (600 x 500 reference
// pixels), so a panel keeps its title at the top of the left column, beside the banner and
// over its buttons, which stand in the columns left and right of the middle.
SceneObject& AddPanel(SceneObject& canvas, const std::string& name, const std::string& title) {
  SceneObject& panel = canvas.AddChild(name);
  auto& backdrop = panel.Add<engine::Image>();
  backdrop.sprite = {"panel"};
  backdrop.rect = RectLayout::Stretch(16.0f);
  backdrop.color = kHudPanelColour;
  AddInputShield(panel, 16.0f);
  panel.Add<engine::FadeIn>();
  // Upright, the top of the screen is free above the ad and the buttons, under the banner; on
  // a taller phone the panel's words keep to the top with it, the buttons to the bottom.
  AddTitle(panel, name + "Title", title, RectLayout::Anchored({0.0f, 1.0f}, {40, -28}, {260, 84}),
           40.0f, kWhite)
      .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -280}, {600, 80});
  panel.SetActive(false);
  return panel;
}

// Button `index` of `count` in the columns beside the middle of a panel: the first half (one
// more when odd) on the left, top down, the rest on the right; one alone on the right.
RectLayout RowSlot(int index, int count) {
  const glm::vec2 size{260.0f, 90.0f};
  const int left = count == 1 ? 0 : (count + 1) / 2;
  const bool on_left = index < left;
  const int in_column = on_left ? left : count - left;
  const int row = on_left ? index : index - left;
  // Two to a column stand a little under the middle, leaving room for the title's column of
  // words above them.
  const float y = (in_column - 1) * 60.0f - row * 120.0f - (in_column > 1 ? 30.0f : 0.0f);
  return on_left ? RectLayout::Anchored({0.0f, 0.5f}, {40.0f, y}, size)
                 : RectLayout::Anchored({1.0f, 0.5f}, {-40.0f, y}, size);
}

// The same on a phone held upright: rows of two from the bottom up (one alone in the middle).
RectLayout UprightRowSlot(int index, int count) {
  const int row = index / 2;
  const bool alone = count % 2 == 1 && index == count - 1;
  const float x = alone ? 0.0f : (index % 2 == 0 ? -145.0f : 145.0f);
  return RectLayout::Anchored({0.5f, 0.0f}, {x, 90.0f + row * 110.0f}, {260.0f, 90.0f});
}

engine::Button& AddRowButton(SceneObject& panel, const std::string& name, const std::string& label,
                             int index, int count, std::string op, std::function<void()> action) {
  engine::Button& b = AddButton(panel, name, label, "button_panel", RowSlot(index, count),
                                std::move(op), std::move(action), kWhite);
  b.portrait_rect = UprightRowSlot(index, count);
  return b;
}

void AddPanelButtons(SceneObject& panel,
                     std::vector<std::pair<std::string, std::function<void()>>> buttons,
                     const std::vector<std::string>& labels) {
  const int count = static_cast<int>(buttons.size());
  for (int i = 0; i < count; ++i) {
    auto& [op, action] = buttons[static_cast<size_t>(i)];
    AddRowButton(panel, op + "Button", labels[static_cast<size_t>(i)], i, count, op,
                 std::move(action));
  }
}

// Tints the player's life bar as health reads: green when full, through yellow, to red as it
// empties.
class LifeBarTint : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> bar;

 protected:
  void OnFrame() override {
    engine::Image* image = bar.get();
    if (image == nullptr) return;
    const float life = image->fill_amount();
    const glm::vec4 red{0.86f, 0.16f, 0.12f, 1.0f};
    const glm::vec4 yellow{0.95f, 0.78f, 0.16f, 1.0f};
    const glm::vec4 green{0.22f, 0.80f, 0.26f, 1.0f};
    image->color = life < 0.5f ? glm::mix(red, yellow, life * 2.0f)
                               : glm::mix(yellow, green, (life - 0.5f) * 2.0f);
  }
};

// The success panel tells the coins the win earned and the balance they make, as it opens: the
// HUD that shows the balance is put away by then. The text is whole at once; on screen the
// numbers count up from nothing and the old balance, with a burst of coins.
class SuccessCoinsLabel : public engine::Behaviour {
 public:
  static constexpr double kCountDelay = 0.3;  // the panel fades in first
  static constexpr float kCountSeconds = 1.2f;
  engine::Ref<GameManager> game;
  engine::Ref<engine::Text> label;

 protected:
  void OnEnabled() override {
    if (!game || !label) return;
    label->text = "+" + std::to_string(game->levelscore) + " coins: you have " +
                  std::to_string(game->totalscore);
    label->count_from = {0, static_cast<long long>(game->totalscore) - game->levelscore};
    label->count_from_time = engine().clock().unscaled_time() + kCountDelay;
    label->count_seconds = kCountSeconds;
    label->burst_sprite = "coin";
  }
};

// An end panel says why the level ended (time up, killed, a villager in the church; every
// target down), under its title, as it opens.
class EndCauseLabel : public engine::Behaviour {
 public:
  engine::Ref<GameManager> game;
  engine::Ref<engine::Text> label;

 protected:
  void OnEnabled() override {
    if (!game || !label) return;
    label->text = std::string(GameManager::EndCauseText(game->end_cause));
  }
};

const engine::Color kCauseColour{1.0f, 0.85f, 0.45f, 1.0f};
constexpr const char* kVillageWarningText =
    "Villages on the way: keep outside their red rings, or their people run to the church "
    "and the hunt is lost.";

// The cause in the left column under the title and above the buttons, clear of the ad in the
// middle (landscape), or under the title (upright, where the middle holds the ad).
void AddEndCause(SceneObject& panel, GameManager& game) {
  engine::Text& text =
      AddText(panel, panel.name() + "Cause", "",
              RectLayout::Anchored({0.0f, 1.0f}, {40, -114}, {270, 54}), 24.0f, kCauseColour);
  text.portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -396}, {640, 44});
  auto& label = panel.Add<EndCauseLabel>();
  label.game = &game;
  label.label = &text;
}

// Beside the mission, a level with villages warns of them, once, as its mission panel opens:
// the mission's own text stays as it is.
class VillageWarning : public engine::Behaviour {
 public:
  engine::Ref<GameManager> game;
  engine::Ref<engine::SceneObject> warning;

 protected:
  void OnEnabled() override {
    if (!game || !warning) return;
    bool villages = false;
    const engine::SceneObject* levels = game->Levels.get();
    const auto n = static_cast<size_t>(game->level_no);
    if (levels != nullptr && game->level_no >= 0 && n < levels->child_count()) {
      const engine::SceneObject& content = *levels->child(n);
      for (size_t i = 0; i < content.child_count() && !villages; ++i) {
        villages = content.child(i)->name() == "Village";
      }
    }
    warning->SetActive(villages);
  }
};

void AddVillageWarning(SceneObject& instruction, GameManager& game) {
  engine::Text& text =
      AddText(instruction, "VillageWarning", kVillageWarningText,
              RectLayout::Anchored({0.5f, 0.0f}, {0, 100}, {900, 70}), 26.0f, kCauseColour);
  // Under the first mission's controls card (landscape), or above it (upright).
  text.portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -735}, {620, 110});
  auto& warn = instruction.Add<VillageWarning>();
  warn.game = &game;
  warn.warning = &text.object();
}

// The timer: below the banner at the top centre; held upright, where the top is narrow, under
// the life bar and clear of the minimap.
const RectLayout kTimerPlace = RectLayout::Anchored({0.5f, 1.0f}, {0, -112}, {260, 64});
const RectLayout kUprightTimerPlace = RectLayout::Anchored({0.0f, 1.0f}, {20, -176}, {260, 64});
// Upright, the banner is at most 100 reference pixels high (on a nearly square screen).
const RectLayout kUprightMinimapPlace =
    RectLayout::Anchored({1.0f, 1.0f}, {-120, -108}, {200, 200});

// HUD: score, timer, life bar and pause button, each sliding off its edge when put away; and
// the camera switch.
void AddHud(SceneObject& canvas, GameManager& game) {
  SceneObject& hud = canvas.AddChild("Maincanvas");
  AddGroup(hud, RectLayout::Stretch());
  game.Maincanvas = &hud;

  SceneObject& score_group = hud.AddChild("ScoreGroup");
  AddGroup(score_group, RectLayout::Anchored({0.0f, 1.0f}, {20, -20}, {240, 60}));
  AddHudStates(score_group, "Score", "Score1", {0, 160});
  AddImage(score_group, "CoinIcon", "coin", RectLayout::Anchored({0.0f, 0.5f}, {0, 0}, {56, 56}));
  game.score = &AddText(score_group, "score", "0",
                        RectLayout::Anchored({0.0f, 0.5f}, {70, 0}, {170, 56}), 40.0f, kWhite);
  game.score->align = engine::Text::Align::kStart;

  SceneObject& timer_group = hud.AddChild("TimerGroup");
  // Below the banner at the top centre.
  AddGroup(timer_group, kTimerPlace).portrait_rect = kUprightTimerPlace;
  AddHudStates(timer_group, "Timer", "Timer1", {0, 240});
  AddImage(timer_group, "TimerBack", "timer_back", RectLayout::Stretch(), kHudPanelColour);
  game.Timer = &AddText(timer_group, "Timer", " 00 : 00", RectLayout::Stretch(4.0f), 44.0f, kWhite);

  SceneObject& life_group = hud.AddChild("LifeGroup");
  AddGroup(life_group, RectLayout::Anchored({0.0f, 1.0f}, {20, -96}, {340, 64}));
  AddHudStates(life_group, "PlayerLife", "PlayerLife1", {0, 240});
  game.playerLife1 = &AddImage(life_group, "playerLife1", "portrait_0",
                               RectLayout::Anchored({0.0f, 0.5f}, {0, 0}, {64, 64}));
  AddImage(life_group, "LifeBack", "bar_back",
           RectLayout::Anchored({0.0f, 0.5f}, {76, 0}, {260, 28}), kHudPanelColour);
  game.playerLife = &AddImage(life_group, "playerLife", "bar_life",
                              RectLayout::Anchored({0.0f, 0.5f}, {76, 0}, {260, 28}),
                              {0.85f, 0.15f, 0.12f, 1.0f});
  game.playerLife->fill_method = engine::Image::Fill::kHorizontal;
  game.playerLife->set_fill_amount(1.0f);
  life_group.Add<LifeBarTint>().bar = game.playerLife;

  SceneObject& pause_button = hud.AddChild("PauseButton");
  {
    auto& button = pause_button.Add<engine::Button>();
    button.sprite = {"button_pause"};
    button.rect = RectLayout::Anchored({1.0f, 1.0f}, {-20, -20}, {80, 80});
    button.Bind("PauseManu", [&game] { game.PauseManu(); });
  }
  AddHudStates(pause_button, "Pause", "Pause1", {200, 0});

  // Camera switch.
  SceneObject& cam_button = canvas.AddChild("camButton");
  {
    auto& button = cam_button.Add<engine::Button>();
    // The camera's distance steps on: a camera.
    button.sprite = {"button_camera"};
    button.rect = RectLayout::Anchored({1.0f, 1.0f}, {-20, -120}, {80, 80});
    button.Bind("DinoCamera", [&game] { game.DinoCamera(); });
  }
  AddHudStates(cam_button, "Cam", "Cam1", {200, 0});
  game.camButton = &cam_button;
  cam_button.SetActive(false);

  // Both show the key that presses them, as the action buttons do.
  auto& captions = hud.Add<game::ActionKeyLabels>();
  for (auto [object, action] : {std::pair{&pause_button, game::PlayerAction::kPause},
                                std::pair{&cam_button, game::PlayerAction::kCamera}}) {
    auto* button = object->Get<engine::Button>();
    button->label_size = 23.0f;  // readable on a 4:3 screen too (18 px at 1024 x 768)
    captions.labelled.push_back({nullptr, button, action});
  }
}

// The minimap and the count of open targets under it.
SceneObject& AddMinimap(SceneObject& canvas, GameManager& game) {
  // Minimap: the overlay shows what the selected character's minimap camera sees; child 0
  // holds the frame and, as its child 1, the player marker drawn on top. It is a layer of the
  // interface of its own, over the HUD and under the ads; it goes with the HUD, so no panel
  // ever lies under it.
  SceneObject& minimap = canvas.AddChild("Minimap");
  minimap.Add<engine::Canvas>().layer = engine::Canvas::Layer::kMinimap;
  {
    auto& overlay = minimap.Add<engine::MinimapOverlay>();
    overlay.rect = RectLayout::Anchored({1.0f, 1.0f}, {-120, -20}, {200, 200});
    // Held upright, the banner spans the middle half of the top: the map goes below it.
    overlay.portrait_rect = kUprightMinimapPlace;
  }
  SceneObject& map_view = minimap.AddChild("MinimapView");
  AddGroup(map_view, RectLayout::Stretch());
  AddImage(map_view, "MinimapFrame", "minimap_frame", RectLayout::Stretch());
  AddImage(map_view, "PlayerMarker", "marker_0",
           RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {24, 24}));
  game.Minimap = &minimap;
  // Under the map, how many of the level's targets are still open ("2 / 3"); the rim arrow
  // points the way to the nearest one the map cannot show.
  {
    SceneObject& count = minimap.AddChild("TargetCountGroup");
    RectLayout under = RectLayout::Anchored({0.5f, 0.0f}, {0, -8}, {150, 46});
    under.pivot = {0.5f, 1.0f};
    AddGroup(count, under);
    AddImage(count, "TargetCountBack", "timer_back", RectLayout::Stretch(), kHudPanelColour);
    AddImage(count, "TargetCountIcon", "marker",
             RectLayout::Anchored({0.0f, 0.5f}, {12, 0}, {22, 22}), {0.9f, 0.2f, 0.15f, 1.0f});
    auto& finder = minimap.Add<game::TargetFinder>();
    finder.count_text =
        &AddText(count, "TargetCount", "", RectLayout::Stretch(4.0f), 34.0f, kWhite);
  }

  return minimap;
}

// The joystick and the five action button groups.
void AddControls(engine::Scene& scene, SceneObject& canvas, GameManager& game, LevelInterface& ui) {
  // Movement controls.
  SceneObject& control = canvas.AddChild("PlayerControl");
  AddGroup(control, RectLayout::Stretch());
  SceneObject& joystick = control.AddChild("Fixed Joystick");
  joystick.Add<engine::Joystick>().rect = RectLayout::Anchored({0.0f, 0.0f}, {60, 60}, {240, 240});
  game.PlayerControl = &control;
  // No input reaches the level before the mission card's OK brings the controls up.
  control.SetActive(false);

  // Action button groups: 0 attack, 1 walk (land), 2 swim (water), 3 creep, 4 eat.
  const game::KeyBindings keys = game::KeyBindings::Current(scene.engine());
  std::vector<SceneObject*> button_groups = AddActionButtons(canvas, {.keys = &keys});
  game.Player_Buttons.assign(button_groups.begin(), button_groups.end());
  game.Player_ButtonsSprite = {{"button_attack_water"}, {"button_swim"}};
  game.Player_ButtonsSprite1 = {{"button_attack"}, {"button_walk"}};

  ui.control = &control;
  ui.joystick = &joystick;
  ui.button_groups = button_groups;
}

// The mission panel (with the first-mission controls card) and the end, pause, skip and video
// panels, and the settings screen over the pause panel.
void AddPanels(SceneObject& canvas, GameManager& game, SceneObject& game_object) {
  // Panels.
  SceneObject& instruction = AddPanel(canvas, "Instruction", "Mission");
  game.Ins_text = &AddText(instruction, "Ins_text", "",
                           RectLayout::Anchored({0.5f, 0.5f}, {0, 30}, {620, 300}), 40.0f, kWhite);
  game.Ins_text->portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -340}, {600, 480});
  AddRowButton(instruction, "OkButton", "OK", 0, 1, "StartOk", [&game] { game.StartOk(); });
  game.Instruction = &instruction;
  AddVillageWarning(instruction, game);
  // The first mission ever comes with the controls card, between the mission and OK.
  {
    SceneObject& card = instruction.AddChild("ControlsCard");
    auto& frame = card.Add<engine::Image>();
    frame.sprite = {"panel"};
    frame.rect = RectLayout::Anchored({0.5f, 0.0f}, {0, 190}, {1120, 84});
    frame.portrait_rect = RectLayout::Anchored({0.5f, 0.0f}, {0, 300}, {660, 130});
    frame.color = {0.15f, 0.18f, 0.20f, 0.95f};
    engine::Text& text =
        AddText(card, "ControlsCardText", "", RectLayout::Stretch(10.0f), 24.0f, kWhite);
    card.SetActive(false);
    auto& first = game_object.Add<game::FirstControlsCard>();
    first.Card = &card;
    first.CardText = &text;
    first.Instruction = &instruction;
  }

  SceneObject& success = AddPanel(canvas, "Success", "Level Complete");
  AddPanelButtons(success,
                  {{"Home", [&game] { game.Home(); }},
                   {"Restart", [&game] { game.Restart(); }},
                   {"Rateus", [&game] { game.Rateus(); }},
                   {"Nextlevel", [&game] { game.Nextlevel(); }}},
                  {"Home", "Restart", "Rate Us", "Next"});
  {
    engine::Text& coins =
        // In the left column under the title, clear of the ad in the middle.
        AddText(success, "SuccessCoins", "",
                RectLayout::Anchored({0.0f, 1.0f}, {40, -170}, {270, 78}), 24.0f,
                {1.0f, 0.85f, 0.3f, 1.0f});
    coins.portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -348}, {600, 44});
    auto& label = success.Add<SuccessCoinsLabel>();
    label.game = &game;
    label.label = &coins;
  }
  AddEndCause(success, game);
  game.Success = &success;

  SceneObject& fail_panel = AddPanel(canvas, "Fail", "Level Failed");
  AddPanelButtons(fail_panel,
                  {{"Home", [&game] { game.Home(); }}, {"Restart", [&game] { game.Restart(); }}},
                  {"Home", "Restart"});
  AddEndCause(fail_panel, game);
  game.Fail = &fail_panel;

  SceneObject& pause_panel = AddPanel(canvas, "Pause", "Paused");
  AddPanelButtons(pause_panel,
                  {{"Home", [&game] { game.Home(); }},
                   {"Restart", [&game] { game.Restart(); }},
                   {"OpenSettings", [] {}},  // bound below, to the settings panel
                   {"Resume", [&game] { game.Resume(); }}},
                  {"Home", "Restart", "Settings", "Resume"});
  game.Pause = &pause_panel;

  SceneObject& skip_panel = AddPanel(canvas, "Skip", "Skip this level?");
  AddPanelButtons(
      skip_panel,
      {{"No_Skip", [&game] { game.No_Skip(); }}, {"Skiplevel", [&game] { game.Skiplevel(); }}},
      {"No", "Skip"});
  AddEndCause(skip_panel, game);
  game.Skip = &skip_panel;

  SceneObject& video_panel = AddPanel(canvas, "Video", "Watch a video to skip");
  AddPanelButtons(video_panel,
                  {{"VideoNotWatched", [&game] { game.VideoNotWatched(); }},
                   {"WatchVideo", [&game] { game.WatchVideo(); }}},
                  {"No", "Watch"});
  game.Video = &video_panel;

  SceneObject& video_not = AddPanel(canvas, "VideoNot", "No video available");
  AddPanelButtons(video_not,
                  {{"No_Rate", [&game] { game.No_Rate(); }},
                   {"VideoNotWatch", [&game] { game.VideoNotWatch(); }}},
                  {"Close", "OK"});
  game.VideoNot = &video_not;

  // The settings screen, over the pause panel; the pause panel's medium rectangle would cover
  // it, so it goes as its close control would take it away.
  game::SettingsMenu* settings = &AddSettingsPanel(canvas);
  pause_panel.FindChild("OpenSettingsButton")
      ->Get<engine::Button>()
      ->Bind("OpenSettings", [settings, &game] {
        game.HideMrecAds();
        settings->OpenSettings();
      });
}

// The left-handed layout swaps the joystick and the action buttons.
void AddHandedLayout(SceneObject& game_object, const LevelInterface& ui) {
  auto& handed = game_object.Add<game::HandedLayout>();
  handed.mirrored.push_back(ui.joystick->Get<engine::Joystick>());
  for (SceneObject* group : ui.button_groups)
    handed.mirrored.push_back(group->Get<engine::UiElement>());
  handed.mirrored.push_back(ui.button_groups[4]->FindChild("EatAction")->Get<engine::Button>());
}

}  // namespace

void AddLevelHud(SceneObject& canvas, GameManager& game) {
  AddHud(canvas, game);
}

std::vector<engine::ScreenRect> TopStripRects(glm::ivec2 screen) {
  const float unit = engine::AdUnit(screen);
  const engine::ScreenRect banner = engine::PlaceAdView(
      {0.5f, 1.0f}, glm::min(glm::vec2(320.0f, 50.0f) * unit, glm::vec2(screen)), screen, 0.0f);
  // The level's canvas turns its 1280 x 720 reference on its side on an upright screen.
  const bool upright = engine::IsPortrait(screen);
  const float to_screen = engine::CanvasScale(
      upright ? glm::vec2(720.0f, 1280.0f) : glm::vec2(1280.0f, 720.0f), screen);
  const engine::ScreenRect in_canvas = engine::PlaceRect(
      upright ? kUprightTimerPlace : kTimerPlace, {{0.0f, 0.0f}, glm::vec2(screen) / to_screen});
  return {banner, {in_canvas.min * to_screen, in_canvas.max * to_screen}};
}

std::vector<engine::ScreenRect> MinimapRects(SceneObject& minimap, glm::ivec2 screen) {
  std::vector<engine::ScreenRect> rects;
  for (const engine::LaidOutElement& e : engine::LayOutCanvas(minimap, screen).elements) {
    if (e.alpha > 0.02f && e.element->BlocksPointer()) rects.push_back(e.rect);
  }
  return rects;
}

HealthBarCoversFn HealthBarCovers(SceneObject& minimap) {
  // Every creature's bar asks in every late frame; the map is laid out once a frame for all of
  // them (the copies of this function share the answer).
  struct Answer {
    uint64_t frame = 0;
    glm::ivec2 screen{0};
    bool known = false;
    std::vector<engine::ScreenRect> covers;
  };
  auto answer = std::make_shared<Answer>();
  return [map = engine::Ref<SceneObject>(&minimap), answer](glm::ivec2 screen) {
    const uint64_t frame = map ? map->scene()->engine().clock().frame() : 0;
    if (answer->known && answer->frame == frame && answer->screen == screen) return answer->covers;
    std::vector<engine::ScreenRect> covers = TopStripRects(screen);
    if (map) {
      const std::vector<engine::ScreenRect> on_map = MinimapRects(*map, screen);
      covers.insert(covers.end(), on_map.begin(), on_map.end());
    }
    *answer = {frame, screen, map.get() != nullptr, covers};
    return covers;
  };
}

LevelInterface BuildLevelInterface(engine::Scene& scene, GameManager& game,
                                   SceneObject& game_object) {
  SceneObject& canvas = scene.Create("Canvas");
  canvas.Add<engine::Canvas>();
  LevelInterface ui;
  ui.canvas = &canvas;
  AddHud(canvas, game);
  ui.minimap = &AddMinimap(canvas, game);
  AddControls(scene, canvas, game, ui);
  AddPanels(canvas, game, game_object);
  AddHandedLayout(game_object, ui);
  // The backdrop of the medium-rectangle ad and its close control, above every panel so the
  // control can always be seen and pressed.
  game.MrecPanel = &AddMrecPanel(canvas, [&game] { game.HideMrecAds(); });
  return ui;
}

}  // namespace scenes
