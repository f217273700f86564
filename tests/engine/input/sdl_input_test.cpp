// Input through SDL's real event queue: events are pushed with SDL_PushEvent (a virtual
// gamepad through SDL_JoystickAttachVirtual), read back with SDL_PollEvent and handed to
// SdlInput, which drives engine::Input and the controls of a small interface.
#include "engine/input/sdl_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/joystick.h"

namespace {

using engine::RectLayout;

// SDL without video: the event queue and the game controllers are all these tests need.
class SdlEvents : public ::testing::Environment {
 public:
  void SetUp() override {
    // Has to come before SDL_Init; the last argument 1 replaces a driver already named in the
    // environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL can drop pad events while the application is in the background, and these tests have no
    // window to hold the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A fatal failure here makes googletest skip the tests, rather than let each one fail on a
    // missing event queue.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};
// The initialiser does the work: it registers the environment before main starts the tests.
// Googletest takes ownership of the object, so nothing here deletes it.
const auto* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlEvents);

// A 1280x720 screen with a button, a hold button, a second hold button, an eat button and a
// joystick; every operation counts its calls.
struct Rig {
  engine::Engine engine;
  engine::Input input;
  // Built from engine, so it must stay declared after it.
  engine::InterfaceStack stack{engine};
  // Operation names in the order they ran. Tests compare the whole list, so an extra, missing or
  // misplaced call fails as well.
  std::vector<std::string> calls;
  // These four pointers are filled in while the scene is built and point at components the scene
  // owns. They are null before that, and stick stays null in a rig without a joystick.
  engine::Button* tap = nullptr;
  engine::HoldButton* attack = nullptr;
  engine::HoldButton* walk = nullptr;
  engine::Joystick* stick = nullptr;

  // Registers the scene, loads it at once and runs one frame, so a test starts with its controls
  // in place. The callbacks capture this, so a Rig must stay at the address where it was built.
  explicit Rig(bool with_joystick = true) {
    engine.services().input = &input;
    engine.AddModule(&input);
    engine.registry().Register("Controls", [this, with_joystick](engine::Scene& s) {
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      auto add_button = [&](const char* name, glm::vec2 at, const char* op) {
        auto& b = canvas.AddChild(name).Add<engine::Button>();
        // The position is the lower left corner and the size is 100 by 100: Tap at (600, 500)
        // covers 600 to 700 across and 500 to 600 up, which is why tests press it at (650, 550).
        b.rect = RectLayout::Anchored({0, 0}, at, {100, 100});
        // op is captured as a bare pointer, which works because the callers pass string literals
        // that live as long as the program.
        b.Bind(op, [this, op] { calls.push_back(op); });
        return &b;
      };
      tap = add_button("Tap", {600, 500}, "Tap");
      add_button("EatAction", {800, 500}, "Eating");
      auto add_hold = [&](const char* name, glm::vec2 at, const char* press, const char* release) {
        auto& h = canvas.AddChild(name).Add<engine::HoldButton>();
        h.rect = RectLayout::Anchored({0, 0}, at, {100, 100});
        // The name in the press operation is what BindHold refers to: binding J to Start_Attack
        // makes that key hold this control, and letting go runs the release operation.
        h.press = {press, std::nullopt, [this, press] { calls.push_back(press); }};
        h.release = {release, std::nullopt, [this, release] { calls.push_back(release); }};
        return &h;
      };
      attack = add_hold("Attack", {1100, 100}, "Start_Attack", "Stop_Attack");
      walk = add_hold("Walk", {950, 100}, "Start_Walk", "Stop_Walk");
      if (with_joystick) {
        stick = &canvas.AddChild("Fixed Joystick").Add<engine::Joystick>();
        stick->rect = RectLayout::Anchored({0, 0}, {100, 100}, {200, 200});  // centre (200, 200)
      }
    });
    engine.LoadNow("Controls");
    engine.RunFrame(1.0 / 60);
  }
};

// Drains the queue in the order it was pushed and hands each event to SdlInput. It runs no engine
// frame, so what a test checks straight after it was changed by the handling alone. SDL_PumpEvents
// also collects the state set on a virtual pad, which is not pushed as events.
void Pump(engine::SdlInput& input) {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) input.Handle(e);
}

// Takes the keycode and the scancode apart, so that a test can pair them as a foreign keyboard
// layout would. A failed ASSERT leaves only this helper, not the test that called it.
void PushKey(SDL_Keycode sym, SDL_Scancode scan, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scan;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Mouse positions are window coordinates, y down; our layout has y up on a 720 high screen.
void PushMouse(Uint32 type, int x, int y_up, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the member filled in has to match the type: motion and button events
  // keep their coordinates in different structs.
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    // A y_up of 550 becomes window row 170.
    e.motion.y = 720 - y_up;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = 720 - y_up;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// SDL gives finger positions as fractions of the window with y down. The point (200, 150) becomes
// x = 0.156 and y = 1 - 0.208 = 0.792. The finger id is what ties later motion and release to the
// same touch.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y_up) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x / 1280.0f;
  e.tfinger.y = 1.0f - y_up / 720.0f;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Sets the screen and the bindings the tests share, then returns the object it was given. Both
// sizes are the same, so pushed coordinates match layout units one to one.
engine::SdlInput& Bound(engine::SdlInput& sdl) {
  sdl.set_screen({1280, 720}, {1280, 720});
  sdl.BindHold("J", {"Start_Attack"});
  sdl.BindHold("GamepadX", {"Start_Attack"});
  sdl.BindHold("K", {"Start_Walk"});
  // Eating is the operation's name, not the object's, which is EatAction.
  sdl.BindClick("L", {"Eating"});
  return sdl;
}

TEST(SdlInputKeyboard, BoundKeysHoldAndClickTheirControls) {
  Rig rig;
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  PushKey(SDLK_j, SDL_SCANCODE_J, true);
  PushKey(SDLK_j, SDL_SCANCODE_J, true, /*repeat=*/true);  // auto-repeat is not a new press
  PushKey(SDLK_k, SDL_SCANCODE_K, true);
  Pump(sdl);
  // No frame has run yet: a hold starts as soon as its key event is handled.
  EXPECT_TRUE(rig.attack->held());
  EXPECT_TRUE(rig.walk->held());
  // Letting go of J must end only the attack; K is still down and keeps its own hold.
  PushKey(SDLK_j, SDL_SCANCODE_J, false);
  PushKey(SDLK_l, SDL_SCANCODE_L, true);
  PushKey(SDLK_l, SDL_SCANCODE_L, false);
  Pump(sdl);
  EXPECT_FALSE(rig.attack->held());
  EXPECT_TRUE(rig.walk->held());
  // Start_Attack appears once although two key-down events came for J, which shows that the repeat
  // was dropped.
  EXPECT_EQ(rig.calls,
            (std::vector<std::string>{"Start_Attack", "Start_Walk", "Stop_Attack", "Eating"}));
}

TEST(SdlInputKeyboard, ArrowsAndWasdDriveTheJoystickAndKeysReachInputByName) {
  Rig rig;
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
  PushKey(SDLK_w, SDL_SCANCODE_W, true);
  PushKey(SDLK_t, SDL_SCANCODE_T, true);
  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
  Pump(sdl);
  // The joystick axes from keys and the pressed state are checked after a frame, unlike the holds
  // in the test above.
  rig.engine.RunFrame(1.0 / 60);
  // Right and up together give 1 on both axes: the diagonal is not scaled back to a length of 1.
  EXPECT_FLOAT_EQ(rig.stick->horizontal(), 1.0f);
  EXPECT_FLOAT_EQ(rig.stick->vertical(), 1.0f);
  EXPECT_TRUE(rig.input.KeyPressed("T"));
  EXPECT_TRUE(rig.input.KeyPressed("Escape"));

  // A layout that puts other letters where W is still moves: keys go by their place.
  PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, false);
  PushKey(SDLK_w, SDL_SCANCODE_W, false);
  // The keycode says Z but the scancode is that of A, as on a French keyboard, so the stick must
  // go left.
  PushKey(SDLK_z, SDL_SCANCODE_A, true);
  Pump(sdl);
  rig.engine.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(rig.stick->horizontal(), -1.0f);
  EXPECT_FLOAT_EQ(rig.stick->vertical(), 0.0f);
  // T was never released, so it stays held in the second frame while its pressed state is over.
  EXPECT_TRUE(rig.input.KeyHeld("T"));
  EXPECT_FALSE(rig.input.KeyPressed("T"));  // held, not pressed again
}

TEST(SdlInputMouse, ButtonsClickOnReleaseOverThemHoldButtonsHoldAndTheStickFollows) {
  Rig rig;
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  // Click: down and up over the button.
  PushMouse(SDL_MOUSEBUTTONDOWN, 650, 550);
  Pump(sdl);
  EXPECT_TRUE(rig.tap->pressed_look);
  // A press alone changes only the look; the operation waits for the release.
  EXPECT_TRUE(rig.calls.empty());
  // Five units away from the press but still inside the button, so it counts as a click.
  PushMouse(SDL_MOUSEBUTTONUP, 655, 545);
  Pump(sdl);
  EXPECT_FALSE(rig.tap->pressed_look);
  EXPECT_EQ(rig.calls, std::vector<std::string>{"Tap"});
  // Dragged off before the release: no click.
  PushMouse(SDL_MOUSEBUTTONDOWN, 650, 550);
  // The point (300, 300) lies well outside the button, which starts at x = 600.
  PushMouse(SDL_MOUSEMOTION, 300, 300);
  PushMouse(SDL_MOUSEBUTTONUP, 300, 300);
  Pump(sdl);
  EXPECT_EQ(rig.calls.size(), 1u);

  // Hold button.
  PushMouse(SDL_MOUSEBUTTONDOWN, 1150, 150);
  Pump(sdl);
  EXPECT_TRUE(rig.attack->held());
  PushMouse(SDL_MOUSEBUTTONUP, 1150, 150);
  Pump(sdl);
  EXPECT_FALSE(rig.attack->held());

  // Joystick: the pointer's offset from the centre over the radius (100).
  PushMouse(SDL_MOUSEBUTTONDOWN, 250, 200);
  Pump(sdl);
  // (250 - 200) / 100 gives 0.5 across, and no offset in height gives 0.
  EXPECT_NEAR(rig.stick->horizontal(), 0.5f, 0.02f);
  EXPECT_NEAR(rig.stick->vertical(), 0.0f, 0.02f);
  PushMouse(SDL_MOUSEMOTION, 200, 400);  // far above: clamped to the rim
  Pump(sdl);
  // The offset (0, 200) is twice the radius, so it is cut to length 1 and gives (0, 1).
  EXPECT_NEAR(rig.stick->horizontal(), 0.0f, 0.02f);
  EXPECT_NEAR(rig.stick->vertical(), 1.0f, 0.02f);
  PushMouse(SDL_MOUSEBUTTONUP, 200, 400);
  Pump(sdl);
  // The release puts the stick back to exactly zero, so no tolerance is needed.
  EXPECT_EQ(rig.stick->axes(), glm::vec2(0.0f));
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"Tap", "Start_Attack", "Stop_Attack"}));
}

TEST(SdlInputMouse, MouseEventsMadeFromTouchesAreIgnored) {
  Rig rig;
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  // SDL marks mouse events it makes from a touch with this id. Since the finger events arrive too,
  // taking both would turn one tap into two clicks.
  PushMouse(SDL_MOUSEBUTTONDOWN, 650, 550, SDL_TOUCH_MOUSEID);
  PushMouse(SDL_MOUSEBUTTONUP, 650, 550, SDL_TOUCH_MOUSEID);
  Pump(sdl);
  EXPECT_TRUE(rig.calls.empty());
}

TEST(SdlInputTouch, TwoFingersSteerAndAttackAtOnce) {
  Rig rig;
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  PushFinger(SDL_FINGERDOWN, 1, 200, 150);   // stick, pulled down
  PushFinger(SDL_FINGERDOWN, 2, 1150, 150);  // attack
  Pump(sdl);
  // (150 - 200) / 100 gives -0.5. The second finger's press must not take the stick away from the
  // first.
  EXPECT_NEAR(rig.stick->vertical(), -0.5f, 0.02f);
  EXPECT_TRUE(rig.attack->held());
  PushFinger(SDL_FINGERMOTION, 1, 280, 200);
  PushFinger(SDL_FINGERUP, 2, 1150, 150);
  Pump(sdl);
  // Finger 1 has moved to (280 - 200) / 100 = 0.8, while the release of finger 2 in the same batch
  // ends only the attack.
  EXPECT_NEAR(rig.stick->horizontal(), 0.8f, 0.02f);
  EXPECT_FALSE(rig.attack->held());
  PushFinger(SDL_FINGERUP, 1, 280, 200);
  // A new id pressed after both others have lifted: the stick is let go and the tap still lands as
  // a plain click.
  PushFinger(SDL_FINGERDOWN, 3, 650, 550);  // a tap on the button
  PushFinger(SDL_FINGERUP, 3, 650, 550);
  Pump(sdl);
  EXPECT_EQ(rig.stick->axes(), glm::vec2(0.0f));
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"Start_Attack", "Stop_Attack", "Tap"}));
}

TEST(SdlInputGamepad, AVirtualPadIsOpenedAndDrivesStickAndActions) {
  Rig rig;
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  // Returns a device index, or a negative number on failure. Attaching also queues the event that
  // tells SdlInput of a new pad, so the next Pump is what opens it.
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump(sdl);
  ASSERT_EQ(sdl.controller_count(), 1u);
  // The calls that set virtual axes and buttons need a joystick handle. SDL counts the opens of a
  // device, so closing this one later leaves the one held by SdlInput alone.
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr);

  // These calls only store the new state; it turns into events when Pump makes SDL update its
  // joysticks. 32767 is the axis pushed fully right.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  Pump(sdl);
  rig.engine.RunFrame(1.0 / 60);
  EXPECT_NEAR(rig.stick->horizontal(), 1.0f, 0.01f);
  EXPECT_NEAR(rig.stick->vertical(), 0.0f, 0.01f);
  EXPECT_TRUE(rig.attack->held());
  EXPECT_TRUE(rig.input.KeyPressed("Escape"));  // B is the back key
  EXPECT_TRUE(rig.input.KeyPressed("GamepadB"));

  // Up on the stick is up on the joystick; inside the dead zone is nothing.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
  // SDL's y axis points down, so -32768 is fully up and must read as +1 on the joystick.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_RELEASED);
  Pump(sdl);
  rig.engine.RunFrame(1.0 / 60);
  EXPECT_NEAR(rig.stick->vertical(), 1.0f, 0.01f);
  EXPECT_NEAR(rig.stick->horizontal(), 0.0f, 0.1f);
  EXPECT_FALSE(rig.attack->held());

  SDL_JoystickClose(pad);
  // The pad goes away with B still down and the stick still up, so no release events can be
  // counted on. Handling the removal has to clear both.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  Pump(sdl);
  rig.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(sdl.controller_count(), 0u);
  EXPECT_EQ(rig.stick->axes(), glm::vec2(0.0f));
  EXPECT_FALSE(rig.input.KeyHeld("Escape"));  // B was still down when it went
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"Start_Attack", "Stop_Attack"}));
}

TEST(SdlInputAds, AFullScreenAdTakesEveryPointerAndTheBackKeyClosesIt) {
  Rig rig;
  engine::LocalAdNetwork ads(rig.engine.trace(), rig.engine.clock(),
                             engine::LocalAdNetwork::Mode::kOnline, 0.0);
  // As a module the network takes part in RunFrame. Each ad test runs one frame between the load
  // and the show.
  rig.engine.AddModule(&ads);
  ads.Initialise();
  ads.LoadInterstitial("unit");
  rig.engine.RunFrame(1.0 / 60);
  ads.ShowInterstitial("unit");
  // Without an ad on the screen the checks below would say nothing about input being held back, so
  // the test stops here if it did not come up.
  ASSERT_TRUE(ads.covers_screen());
  engine::AdOverlayLayer ad_layer(ads);
  // Goes on the same stack that SdlInput is given, which is how the ad comes between the events
  // and the controls underneath.
  rig.stack.Add(ad_layer);
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  PushMouse(SDL_MOUSEBUTTONDOWN, 650, 550);
  PushMouse(SDL_MOUSEBUTTONUP, 650, 550);
  // The key bound to the attack is tried as well as the pointer: neither may reach the game while
  // the ad is up.
  PushKey(SDLK_j, SDL_SCANCODE_J, true);
  PushKey(SDLK_j, SDL_SCANCODE_J, false);
  Pump(sdl);
  EXPECT_TRUE(rig.calls.empty());
  EXPECT_TRUE(ads.covers_screen());
  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
  Pump(sdl);
  EXPECT_FALSE(ads.covers_screen());
  // A frame has to run before the check, since that is when a key passed on to Input would show as
  // pressed.
  rig.engine.RunFrame(1.0 / 60);
  EXPECT_FALSE(rig.input.KeyPressed("Escape"));  // the ad took it
}

TEST(SdlInputAds, TheCloseControlClosesTheAd) {
  Rig rig;
  engine::LocalAdNetwork ads(rig.engine.trace(), rig.engine.clock(),
                             engine::LocalAdNetwork::Mode::kOnline, 0.0);
  rig.engine.AddModule(&ads);
  ads.Initialise();
  ads.LoadInterstitial("unit");
  rig.engine.RunFrame(1.0 / 60);
  ads.ShowInterstitial("unit");
  ASSERT_TRUE(ads.covers_screen());
  engine::AdOverlayLayer ad_layer(ads);
  rig.stack.Add(ad_layer);
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  // A press beside the close control leaves the ad up; the control in the corner closes it.
  PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
  Pump(sdl);
  EXPECT_TRUE(ads.covers_screen());
  // Thirty units in from the right and top edges, with y up. The press alone closes the ad; no
  // release is pushed.
  PushMouse(SDL_MOUSEBUTTONDOWN, 1280 - 30, 720 - 30);
  Pump(sdl);
  EXPECT_FALSE(ads.covers_screen());
}

TEST(SdlInputFocus, ArrowsMoveTheFocusAndReturnClicksWhereThereIsNoJoystick) {
  Rig rig(/*with_joystick=*/false);
  engine::SdlInput sdl(rig.engine, rig.input, rig.stack);
  Bound(sdl);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);  // no focus yet: takes the first button
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
  Pump(sdl);
  // The first Return only gives the focus to a button and does not click it, so Tap shows up once
  // in the final list although Return was pressed twice on it.
  ASSERT_EQ(sdl.focused(), rig.tap);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
  // Tap and EatAction stand at the same height, with x at 600 and 800, while the hold buttons sit
  // lower down at y = 100.
  PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);  // to the eat button on its right
  PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, false);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
  Pump(sdl);
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"Tap", "Eating"}));
}

TEST(SdlInputNames, KeysAndPadButtonsHaveThePlainNames) {
  // Both codes are filled in because KeyName takes a whole SDL_Keysym. Escape and the Android back
  // key share one name, so a single check in the game covers both.
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    const char* name;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"},
      {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "Escape"},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"},
      {SDLK_t, SDL_SCANCODE_T, "T"},
      {SDLK_w, SDL_SCANCODE_W, "W"},
      {SDLK_F11, SDL_SCANCODE_F11, "F11"},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
      {SDLK_1, SDL_SCANCODE_1, "1"},
  };
  for (const Case& c : cases) {
    SDL_Keysym k{};
    k.sym = c.sym;
    k.scancode = c.scan;
    EXPECT_EQ(engine::SdlInput::KeyName(k), c.name);
  }
  // The result is a C string, so STREQ compares the text rather than the pointers.
  EXPECT_STREQ(engine::SdlInput::GamepadButtonName(SDL_CONTROLLER_BUTTON_A), "GamepadA");
  EXPECT_STREQ(engine::SdlInput::GamepadButtonName(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
               "GamepadRB");
}

}  // namespace
