// The window backend drawing real frames offscreen (and once in a real window under Xvfb): every
// kind of widget shows where it must, idle frames do no glyph or texture work, taps land on the
// widget under the finger at any window size, and a run without a display says how to run instead.
#include "platform/sdl/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "render_fixture.h"
#include "tests/common/gl_driver_kept_loaded.h"

#if defined(__SANITIZE_ADDRESS__)
#define TC_SDL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TC_SDL_TEST_ASAN 1
#endif
#endif

namespace sdl_test {
namespace {}  // namespace
}  // namespace sdl_test

#ifdef TC_SDL_TEST_ASAN
// In a real X window SDL talks to the session bus (input methods), and libdbus keeps one buffer
// for the life of the process by design.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace sdl_test {
namespace {

using engine::sdl::CanvasMapping;
using engine::sdl::WindowBackend;

int R(std::uint32_t p) {
  return static_cast<int>(p >> 24);
}
int B(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 255);
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDir("");
    WritePictures(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // An engine on the fixture pictures, the fixture layout, and a started backend.
  void Open(int width, int height, bool offscreen = true) {
    engine::EngineOptions o;
    o.assetDir = dir_;
    o.seed = 1;
    o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    eng_ = std::make_unique<engine::Engine>(o);
    engine::WindowOptions w;
    w.width = width;
    w.height = height;
    w.offscreen = offscreen;
    backend_ = std::make_unique<WindowBackend>(w);
    std::string error;
    ASSERT_TRUE(backend_->Start(*eng_, &error)) << error;
    layout_ = Layout{};
    BuildLayout(*eng_, &layout_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(backend_->Pump(eng_->input()));
      eng_->Frame(backend_->NextFrameSeconds());
      backend_->Present(eng_->scene());
    }
  }
  void PushMouse(Uint32 type, Vec2 window) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(window.x);
    e.button.y = static_cast<Sint32>(window.y);
    e.button.which = 0;
    SDL_PushEvent(&e);
  }
  // A press and a release at a window point, a frame each.
  void Tap(Vec2 window) {
    PushMouse(SDL_MOUSEBUTTONDOWN, window);
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, window);
    Frames(1);
  }
  // The same with a finger; touch positions are fractions of the window.
  void FingerTap(Vec2 window, int w, int h) {
    for (Uint32 type : {Uint32{SDL_FINGERDOWN}, Uint32{SDL_FINGERUP}}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = 7;
      e.tfinger.x = window.x / static_cast<float>(w);
      e.tfinger.y = window.y / static_cast<float>(h);
      SDL_PushEvent(&e);
      Frames(1);
    }
  }
  void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  void TearDownBackend() {
    if (backend_) backend_->Stop();
    backend_.reset();
    eng_.reset();
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
  std::unique_ptr<WindowBackend> backend_;
  Layout layout_;
};

// Checks the fixture frame; shared by the offscreen test and the real-window one.
void ExpectFixturePixels(const Shot& shot) {
  const Vec2 tinted = Rect(kTinted).center();
  EXPECT_EQ(shot.At(tinted), Rgba(Color::Hex(0xFF0000))) << "the colour tints the picture";
  EXPECT_EQ(shot.At(Rect(kUntinted).center()), Rgba(Color::White()));
  EXPECT_EQ(shot.At(Rect(kOverride).center()), Rgba(Color::Hex(0x0000FF)))
      << "the override picture replaces the picture";
  // The bar is filled to its middle.
  EXPECT_EQ(shot.At(kFilled.x + kFilled.width * 0.25f, kFilled.y + kFilled.height / 2),
            Rgba(Color::Hex(0x00FF00)));
  EXPECT_EQ(shot.At(kFilled.x + kFilled.width * 0.75f, kFilled.y + kFilled.height / 2),
            Rgba(kBackground));

  // The 2:1 picture keeps its aspect in the square rect: drawn across, with background above.
  EXPECT_EQ(shot.At(Rect(kAspect).center()), Rgba(Color::Hex(0xFF00FF)));
  EXPECT_EQ(shot.At(kAspect.x + kAspect.width / 2, kAspect.yMax() - 10), Rgba(kBackground));

  // The size and alpha tags: a big glyph, a small one, a big one at half opacity.
  const auto glyphs = shot.InkRuns(
      kSizes, [](int r, int g, int b) { return r > 0x20 + 40 && g > 0x30 + 40 && b > 0x40 + 40; });
  ASSERT_EQ(glyphs.size(), 3u);
  const int big = glyphs[0].y1 - glyphs[0].y0, small = glyphs[1].y1 - glyphs[1].y0;
  EXPECT_GT(big, small * 2) << "<size=34> draws smaller than the label's 100";
  EXPECT_NEAR(glyphs[2].y1 - glyphs[2].y0, big, 2);
  EXPECT_GT(glyphs[0].peak, 240);
  EXPECT_LT(glyphs[2].peak, 170) << "<alpha=#80> blends half way to the background";
  EXPECT_GT(glyphs[2].peak, 120);

  // Rich text: the coloured word on the left, the white one after it, nothing else around.
  const Rect left{kLabel.x, kLabel.y, kLabel.width * 0.42f, kLabel.height};
  const Rect right{kLabel.x + kLabel.width * 0.5f, kLabel.y, kLabel.width * 0.5f, kLabel.height};
  const int red =
      shot.Count(left, [](int r, int g, int b) { return r > 200 && g < 110 && b < 110; });
  const int white =
      shot.Count(right, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  const int whiteLeft =
      shot.Count(left, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  EXPECT_GT(red, 150) << "\"Привет\" drawn in its tag colour";
  EXPECT_GT(white, 100) << "\"мир\" drawn in the label colour";
  EXPECT_EQ(whiteLeft, 0);
  const Rect above{kLabel.x, kLabel.yMax() + 5, kLabel.width, 40};
  EXPECT_EQ(shot.Count(above, [](int r, int g, int b) { return r > 120 || g > 120 || b > 120; }),
            0);

  // The scroll view shows its content inside the mask only.
  const Color yellow = Color::Hex(0xFFFF00);
  EXPECT_EQ(shot.At(Rect(kMask).center()), Rgba(yellow));
  EXPECT_EQ(shot.At(550, 750), Rgba(kBackground)) << "content right of the mask is clipped";
  EXPECT_EQ(shot.At(300, 400), Rgba(kBackground)) << "content below the mask is clipped";

  // The model viewport: its clear colour at the corner, the lit cube, the decal in the middle.
  EXPECT_EQ(shot.At(kViewport.x + 8, kViewport.y + 8), Rgba(kViewportClear));
  const std::uint32_t face = shot.At(kViewport.x + 300, kViewport.y + 200);
  EXPECT_GT(R(face), 120) << std::hex << face;
  EXPECT_GT(R(face), B(face) + 60) << "orange cube face, got " << std::hex << face;
  const std::uint32_t decal = shot.At(Rect(kViewport).center());
  EXPECT_GT(B(decal), R(decal) + 60) << "blue decal on the face, got " << std::hex << decal;
  EXPECT_GT(B(decal), 100);
}

TEST_F(OffscreenTest, FrameShowsPicturesTextClippingAndModel) {
  Open(540, 960);
  Frames(3);
  const auto shot = TakeShot(*backend_, dir_ / "frame.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->picture.width, 540);
  EXPECT_EQ(shot->picture.height, 960);
  ExpectFixturePixels(*shot);
  TearDownBackend();
}

TEST_F(OffscreenTest, HiddenAndMovedWidgetsLeaveNoPixels) {
  Open(540, 960);
  layout_.tinted->gameObject().SetActive(false);
  layout_.viewport->gameObject().SetActive(false);
  // Scrolled right past the mask: nothing of the content is left inside it.
  layout_.scroll->content->rectTransform()->anchoredPosition.x += 1000;
  Frames(2);
  const auto shot = TakeShot(*backend_, dir_ / "hidden.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->At(Rect(kTinted).center()), Rgba(kBackground));
  EXPECT_EQ(shot->At(Rect(kViewport).center()), Rgba(kBackground));
  EXPECT_EQ(shot->At(Rect(kMask).center()), Rgba(kBackground));
  TearDownBackend();
}

// A label whose rect is empty but whose text overflows it, as authored labels often are.
TEST_F(OffscreenTest, OverflowingLabelOfEmptyRectIsDrawn) {
  Open(540, 960);
  {
    engine::BuildScope scope(eng_->scene());
    Object* o = Place(Object::CreateUI("Loose", layout_.canvas), 700, 400, 0, 0);
    auto* t = o->AddComponent<engine::Text>();
    t->fontSize = 80;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t->verticalOverflow = engine::VerticalWrapMode::Overflow;
    t->text = "ЖЖЖ";
  }
  Frames(2);
  const auto shot = TakeShot(*backend_, dir_ / "loose.png");
  ASSERT_TRUE(shot);
  const int white = shot->Count({560, 330, 280, 140},
                                [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  EXPECT_GT(white, 100);
  TearDownBackend();
}

TEST_F(OffscreenTest, IdleFrameRasterisesAndUploadsNothing) {
  Open(540, 960);
  Frames(3);
  // The glyphs of labels not yet shown are rasterised ahead in the first frames; then nothing is.
  for (int i = 0; i < 600 && !backend_->renderer().glyphsWarm(); ++i) Frames(1);
  ASSERT_TRUE(backend_->renderer().glyphsWarm());
  auto& r = backend_->renderer();
  r.ResetStats();
  // Nothing changed: the frames are not drawn at all, the last one stays.
  const long long drawn = backend_->framesDrawn();
  Frames(2);
  EXPECT_EQ(backend_->framesDrawn(), drawn);
  EXPECT_FALSE(backend_->lastPresented().drawn);
  EXPECT_EQ(r.stats().drawCalls, 0);
  // Drawn anyway, an unchanged frame comes wholly from the caches.
  backend_->SetDrawEveryFrame(true);
  Frames(2);
  backend_->SetDrawEveryFrame(false);
  EXPECT_TRUE(backend_->lastPresented().drawn);
  EXPECT_EQ(r.stats().glyphsRasterised, 0);
  EXPECT_EQ(r.stats().textureUploads, 0);
  EXPECT_EQ(r.stats().meshUploads, 0);
  EXPECT_EQ(r.stats().textLayouts, 0);
  EXPECT_GT(r.stats().drawCalls, 0);
  EXPECT_EQ(r.stats().meshesDrawn, 2) << "the model is drawn every frame, from the cache";

  // A new text lays the label out again; its letters were rasterised ahead.
  layout_.label->text = "<color=#FF3030>Привет</color> мир!";
  r.ResetStats();
  Frames(1);
  EXPECT_EQ(r.stats().textLayouts, 1);
  EXPECT_EQ(r.stats().glyphsRasterised, 0);
  // A sign outside the warmed set is rasterised when first drawn, once.
  layout_.label->text = "Привет ☺";
  r.ResetStats();
  Frames(1);
  EXPECT_EQ(r.stats().glyphsRasterised, 1);
  // A pressed tint recolours the glyphs without laying them out again.
  layout_.label->stateTint = Color{0.5f, 0.5f, 0.5f, 1};
  r.ResetStats();
  Frames(1);
  EXPECT_EQ(r.stats().textLayouts, 0);
  EXPECT_EQ(r.stats().glyphsRasterised, 0);
  TearDownBackend();
}

// A frame is skipped exactly when it would draw what is already shown: each change below is
// drawn, the frame after it is skipped, and drawing that skipped frame anyway gives the same
// pixels as the frame kept on screen.
TEST_F(OffscreenTest, SkipsOnlyFramesThatWouldDrawTheSamePixels) {
  Open(540, 960);
  Frames(2);
  Object* cube = layout_.viewport->root->Find("Cube");
  ASSERT_NE(cube, nullptr);
  auto* cubeRenderer = cube->GetComponent<engine::MeshRenderer>();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"label text", [&] { layout_.label->text = "Andere Worte"; }},
      {"image tint", [&] { layout_.tinted->color = Color::Hex(0x00FF00); }},
      {"override picture", [&] { layout_.tinted->overrideSprite = {"Pictures/Blue"}; }},
      {"moved rect",
       [&] {
         auto* rt = layout_.tinted->gameObject().rectTransform();
         rt->anchoredPosition += Vec2{40, 0};
       }},
      {"hidden graphic", [&] { layout_.tinted->gameObject().SetActive(false); }},
      {"scrolled content",
       [&] { layout_.scroll->SetNormalizedPosition(layout_.scroll->normalizedPosition() * 0.5f); }},
      {"model turned",
       [&] {
         cube->transform().SetLocalEulerAngles({0, 30, 0});
       }},
      {"material colour", [&] { cubeRenderer->sharedMaterial()->SetColor(Color::Hex(0x20FF20)); }},
      {"button pressed tint",
       [&] {
         layout_.label->stateTint = Color{0.5f, 0.5f, 0.5f, 1};
       }},
  };
  for (const Change& c : changes) {
    c.apply();
    Frames(1);
    EXPECT_TRUE(backend_->lastPresented().drawn) << c.what;
    Frames(1);
    EXPECT_FALSE(backend_->lastPresented().drawn) << "after " << c.what;
    const auto kept = TakeShot(*backend_, dir_ / "kept.png");
    backend_->RenderOnly(eng_->scene());
    const auto fresh = TakeShot(*backend_, dir_ / "fresh.png");
    ASSERT_TRUE(kept && fresh);
    EXPECT_EQ(kept->picture.pixels, fresh->picture.pixels) << "after " << c.what;
    // RenderOnly drew into the frame: the next one is drawn to the window again.
    Frames(1);
    EXPECT_TRUE(backend_->lastPresented().drawn);
    Frames(1);
  }
  TearDownBackend();
}

// The canvas is fitted into any window: a tap at the button's place on screen reaches it, a tap
// beside it or on the bars does not.
TEST_F(OffscreenTest, TapAtButtonScreenPositionReachesItAtAnyWindowSize) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{540, 960}, Case{900, 600}, Case{400, 1000}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Open(c.w, c.h);
    Frames(2);
    const CanvasMapping window(c.w, c.h);
    Tap(window.CanvasToWindow(Rect(kButton).center()));
    EXPECT_EQ(layout_.clicks, 1);
    FingerTap(window.CanvasToWindow({kButton.x + 20, kButton.yMax() - 20}), c.w, c.h);
    EXPECT_EQ(layout_.clicks, 2) << "a finger near the button's corner";
    Tap(window.CanvasToWindow({kButton.xMax() + 40, kButton.y + kButton.height / 2}));
    EXPECT_EQ(layout_.clicks, 2) << "beside the button";

    const auto shot = TakeShot(*backend_, dir_ / "fit.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(Rect(kButton).center()), Rgba(Color::Hex(0x3070FF)));
    EXPECT_EQ(shot->At(Rect(kTinted).center()), Rgba(Color::Hex(0xFF0000)));
    // The bars around the fitted canvas stay black.
    const Rect& vp = window.viewport();
    if (vp.x >= 2) {
      EXPECT_EQ(shot->picture.GetPixelRGBA(1, c.h / 2), 0x000000FFu);
      Tap({1, static_cast<float>(c.h) / 2.0f});
    } else if (vp.y >= 2) {
      EXPECT_EQ(shot->picture.GetPixelRGBA(c.w / 2, 1), 0x000000FFu);
      Tap({static_cast<float>(c.w) / 2.0f, static_cast<float>(c.h - 2)});
    }
    EXPECT_EQ(layout_.clicks, 2) << "on the bar";
    TearDownBackend();
  }
}

TEST_F(OffscreenTest, KeyboardTextReachesTheFocusedInputAndEscapeIsTheBackKey) {
  Open(540, 960);
  engine::InputField* field = nullptr;
  const Rect at{550, 300, 450, 120};
  {
    engine::BuildScope scope(eng_->scene());
    Object* o = Place(Object::CreateUI("Field", layout_.canvas), at.x, at.y, at.width, at.height);
    o->AddComponent<engine::Image>()->color = Color::Hex(0x101010);
    Object* label = Object::CreateUI("Text", o);
    label->rectTransform()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    field = o->AddComponent<engine::InputField>();
    field->textComponent = text;
  }
  Frames(1);
  Tap(CanvasMapping(540, 960).CanvasToWindow(at.center()));
  ASSERT_TRUE(field->isFocused());

  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "Жук");
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_EQ(field->text(), "Жук");
  PushKey(SDLK_BACKSPACE);
  Frames(1);
  EXPECT_EQ(field->text(), "Жу");

  // The back key of a phone is Escape here.
  PushKey(SDLK_ESCAPE);
  ASSERT_TRUE(backend_->Pump(eng_->input()));
  EXPECT_TRUE(eng_->input().KeyPressed("Escape"));
  eng_->Frame(backend_->NextFrameSeconds());
  TearDownBackend();
}

// SDL either fails to start its video (a driver asked for by name) or falls back to a driver that
// shows nothing; both end with the same message.
TEST(WindowBackend, WithoutDisplayNamesTheWaysToRunWithoutOne) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  for (const char* driver : {static_cast<const char*>(nullptr), "x11"}) {
    SCOPED_TRACE(driver ? driver : "any driver");
    ScopedEnv video("SDL_VIDEODRIVER", driver);
    engine::Engine eng;
    auto backend = engine::MakeWindowBackend({});
    std::string error;
    EXPECT_FALSE(backend->Start(eng, &error));
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
    backend->Stop();
  }
}

// ---- the real window path, under a virtual X server started here

bool InXvfbChild() {
  return std::getenv("TC_SDL_XVFB_CHILD") != nullptr;
}

// Registered only in the copy of this program that WindowOnXvfb starts inside Xvfb.
class XvfbChild : public OffscreenTest {
 public:
  void TestBody() override {
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    Open(540, 960, /*offscreen=*/false);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_FALSE(backend_->fixedStep());
    EXPECT_TRUE(backend_->audio().open()) << "the dummy driver stands in for a sound device";
    Frames(3);
    const CanvasMapping window(540, 960);
    Tap(window.CanvasToWindow(Rect(kButton).center()));
    EXPECT_EQ(layout_.clicks, 1);
    const auto shot = TakeShot(*backend_, dir_ / "window.png");
    ASSERT_TRUE(shot);
    ExpectFixturePixels(*shot);

    // The player makes the window wide and low: the canvas fits again, taps follow.
    SDL_SetWindowSize(backend_->window().window(), 800, 600);
    for (int i = 0; i < 50; ++i) {
      int w = 0, h = 0;
      backend_->window().WindowSize(&w, &h);
      if (w == 800 && h == 600) break;
      Frames(1);
    }
    Frames(2);
    const CanvasMapping wide(800, 600);
    Tap(wide.CanvasToWindow(Rect(kButton).center()));
    EXPECT_EQ(layout_.clicks, 2);
    const auto resized = TakeShot(*backend_, dir_ / "resized.png");
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->picture.width, 800);
    EXPECT_EQ(resized->picture.height, 600);
    EXPECT_EQ(resized->At(Rect(kTinted).center()), Rgba(Color::Hex(0xFF0000)));
    EXPECT_EQ(resized->picture.GetPixelRGBA(5, 300), 0x000000FFu) << "bar beside the canvas";
    TearDownBackend();
  }
};

const bool kXvfbChildRegistered = [] {
  if (!InXvfbChild()) return false;
  testing::RegisterTest("XvfbChild", "DrawsAndTapsInARealWindow", nullptr, nullptr, __FILE__,
                        __LINE__, []() -> OffscreenTest* { return new XvfbChild; });
  return true;
}();

TEST(WindowOnXvfb, DrawsAndTapsInARealWindow) {
  if (InXvfbChild()) GTEST_SKIP() << "already inside Xvfb";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb), so the real window path "
                    "cannot be tried here";
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string log =
      (std::filesystem::temp_directory_path() / ("tc_xvfb_" + std::to_string(getpid()) + ".log"))
          .string();
  const std::string command = "TC_SDL_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1024x1024x24' '" +
                              self + "' --gtest_filter=XvfbChild.* > '" + log + "' 2>&1";
  const int rc = std::system(command.c_str());
  std::string output;
  if (std::FILE* f = std::fopen(log.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) output.append(buf, n);
    std::fclose(f);
  }
  std::filesystem::remove(log);
  EXPECT_EQ(rc, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
}  // namespace sdl_test
