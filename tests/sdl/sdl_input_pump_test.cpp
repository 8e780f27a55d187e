// SDL events into the engine's input, frame by frame: the mouse as pointer and as touch 0, touch
// screen fingers with stable ids, phases and per-frame deltas in drawable pixels (y up), presses
// shorter than a frame, focus loss, keys and typed text. Events are built by hand: no display needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/sdl/sdl_input_pump.h"

namespace lull {
namespace {

// A window of 400 × 300 points drawn at 800 × 600 pixels (a high-DPI screen).
class InputPumpTest : public ::testing::Test {
 protected:
  InputPumpTest() { pump.SetSurface(400, 300, 800, 600); }

  // One frame with these events.
  void Frame(std::vector<SDL_Event> events = {}) {
    pump.BeginFrame(in);
    for (const SDL_Event& e : events) pump.Handle(e, in);
    pump.EndFrame(in);
  }
  static SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyEvent(bool down, SDL_Keycode k) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  const Touch* Find(int fingerId) const {
    for (const Touch& t : in.touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }

  SdlInputPump pump;
  Input in;
};

TEST_F(InputPumpTest, MouseIsThePointerAndTouchZeroThroughItsPhases) {
  // Points (100, 50) from the top-left are pixels (200, 600 - 100) from the bottom-left.
  Frame({MouseButton(true, 100, 50)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{200, 500}));
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{}));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.mousePosition(), (Vec3{200, 500, 0}));

  // Two motion events in one frame: one delta for the frame, y growing upward.
  Frame({MouseMove(105, 45), MouseMove(110, 40)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{20, 20}));
  EXPECT_FALSE(in.GetMouseButtonDown(0));

  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{}));

  Frame({MouseButton(false, 112, 40)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{224, 520}));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));

  Frame();
  EXPECT_EQ(in.touchCount(), 0);
  // Moving without a button moves the pointer but makes no touch; the right button makes none either.
  Frame({MouseMove(10, 10), MouseButton(true, 10, 10, SDL_BUTTON_RIGHT)});
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_EQ(in.mousePosition(), (Vec3{20, 580, 0}));
}

TEST_F(InputPumpTest, PressesShorterThanAFrameAreSeen) {
  // Mouse: down and up within one frame reports Began (with down and up) and then Ended.
  Frame({MouseButton(true, 10, 10), MouseButton(false, 10, 10)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(in.touchCount(), 0);

  // A finger the same way.
  Frame({Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), Finger(SDL_FINGERUP, 42, 0.5f, 0.5f)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(in.touchCount(), 0);

  // Keys: down and up in one frame count as both.
  Frame({KeyEvent(true, SDLK_SPACE), KeyEvent(false, SDLK_SPACE)});
  EXPECT_TRUE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
  EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST_F(InputPumpTest, FingersGetStableIdsFromOneAndPixelPositions) {
  const SDL_FingerID a = 0x7000001, b = 0x7000002, c = 0x7000003;
  Frame({Finger(SDL_FINGERDOWN, a, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, b, 0.75f, 0.5f)});
  ASSERT_EQ(in.touchCount(), 2);
  ASSERT_NE(Find(1), nullptr);
  ASSERT_NE(Find(2), nullptr);
  EXPECT_EQ(Find(1)->position, (Vec2{200, 450}));  // a quarter down from the top is 3/4 up
  EXPECT_EQ(Find(2)->position, (Vec2{600, 300}));
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);  // ascending ids: the first touch is the primary pointer

  Frame({Finger(SDL_FINGERMOTION, b, 0.80f, 0.45f)});
  EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);
  EXPECT_EQ(Find(2)->phase, TouchPhase::Moved);
  EXPECT_NEAR(Find(2)->deltaPosition.x, 40, 1e-3f);
  EXPECT_NEAR(Find(2)->deltaPosition.y, 30, 1e-3f);

  Frame({Finger(SDL_FINGERUP, a, 0.25f, 0.25f)});
  EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(Find(2)->phase, TouchPhase::Stationary);

  // The freed id is given to the next finger; the other keeps its own.
  Frame({Finger(SDL_FINGERDOWN, c, 0.1f, 0.1f)});
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
  EXPECT_EQ(Find(1)->position, (Vec2{80, 540}));
  EXPECT_EQ(Find(2)->phase, TouchPhase::Stationary);
}

TEST_F(InputPumpTest, SyntheticEventsAreNotCountedTwice) {
  // SDL mirrors a finger as mouse events (which = SDL_TOUCH_MOUSEID) and the mouse as a finger
  // (touchId = SDL_MOUSE_TOUCHID): each is taken from its own kind only.
  Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), MouseButton(true, 200, 150, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         MouseMove(210, 150, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
  EXPECT_FALSE(in.GetMouseButton(0));

  Frame({Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), MouseButton(true, 20, 20),
         Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
}

// Losing focus and being hidden (a minimised window, a browser tab in the background) both end
// every touch: the fingers lifted meanwhile are never reported.
TEST_F(InputPumpTest, LosingFocusOrBeingHiddenCancelsEveryTouchAndReleasesTheMouse) {
  for (SDL_WindowEventID event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN}) {
    SCOPED_TRACE(event == SDL_WINDOWEVENT_HIDDEN ? "hidden" : "focus lost");
    Frame({MouseButton(true, 10, 10), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    ASSERT_EQ(in.touchCount(), 2);
    Frame({WindowEvent(event)});
    ASSERT_EQ(in.touchCount(), 2);
    for (const Touch& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << "finger " << t.fingerId;
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.pointerHeld());
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(pump.activeTouchCount(), 0);
  }
}

TEST_F(InputPumpTest, MoreFingersThanTheEngineReportsAreIgnored) {
  std::vector<SDL_Event> down;
  for (int i = 0; i < Input::kMaxTouches + 4; ++i) down.push_back(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f));
  Frame(down);
  EXPECT_EQ(in.touchCount(), Input::kMaxTouches);
  std::vector<SDL_Event> up;
  for (int i = 0; i < Input::kMaxTouches + 4; ++i) up.push_back(Finger(SDL_FINGERUP, 100 + i, 0.5f, 0.5f));
  Frame();
  Frame(up);
  for (const Touch& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputPumpTest, KeysTextQuitAndFullscreen) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  const Case keys[] = {{SDLK_ESCAPE, Key::Escape},   {SDLK_AC_BACK, Key::Escape},      {SDLK_RETURN, Key::Return},
                       {SDLK_KP_ENTER, Key::Return}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},
                       {SDLK_LEFT, Key::Left},       {SDLK_RIGHT, Key::Right},         {SDLK_HOME, Key::Home},
                       {SDLK_END, Key::End},         {SDLK_SPACE, Key::Space},         {SDLK_F3, Key::F3}};
  for (const Case& c : keys) {
    Frame({KeyEvent(true, c.sdl)});
    EXPECT_TRUE(in.GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
    EXPECT_TRUE(in.GetKey(c.key)) << SDL_GetKeyName(c.sdl);
    Frame({KeyEvent(false, c.sdl)});
    EXPECT_TRUE(in.GetKeyUp(c.key)) << SDL_GetKeyName(c.sdl);
  }
  EXPECT_FALSE(SdlInputPump::MapKey(SDLK_a).has_value());

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "д");
  SDL_Event more = text;
  std::strcpy(more.text.text, "a");
  Frame({text, more});
  EXPECT_EQ(in.inputString(), "дa");
  Frame();
  EXPECT_EQ(in.inputString(), "");

  Frame({KeyEvent(true, SDLK_F11)});
  EXPECT_TRUE(pump.TakeFullscreenToggle());
  EXPECT_FALSE(pump.TakeFullscreenToggle());
  EXPECT_FALSE(pump.TakeQuitRequest());
  Frame({WindowEvent(SDL_WINDOWEVENT_CLOSE)});
  EXPECT_TRUE(pump.TakeQuitRequest());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Frame({quit});
  EXPECT_TRUE(pump.TakeQuitRequest());
}

}  // namespace
}  // namespace lull
