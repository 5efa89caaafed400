// The renderer and its art cache, drawn by SDL's software renderer and, where the machine has
// one, by accelerated renderers on SDL's offscreen video driver: every renderer must show the
// same picture.
#include "platform/display/renderer.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../game/story_world.h"
#include "platform/display/art_cache.h"
#include "platform/display/offscreen.h"
#include "platform/display/text_layout.h"
#include "platform/scene/clip.h"
#include "platform/scene/drawing.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/stage.h"
#include "platform/scene/text_object.h"

namespace md {
namespace {

constexpr int kW = static_cast<int>(Stage::kWidth);
constexpr int kH = static_cast<int>(Stage::kHeight);

struct Rgb {
  int r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{204, 0, 0};
constexpr Rgb kBlue{32, 64, 208};
constexpr Rgb kGreen{32, 160, 64};
constexpr Rgb kOrange{240, 128, 32};
constexpr Rgb kPurple{128, 32, 144};

// `c` at `alpha` over `under`.
constexpr Rgb over(Rgb c, double alpha, Rgb under) {
  auto mix = [alpha](int v, int u) { return static_cast<int>(v * alpha + u * (1 - alpha) + 0.5); };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b)};
}
constexpr Rgb overWhite(Rgb c, double alpha) { return over(c, alpha, kWhite); }

Rgb channels(std::uint32_t p) {
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
          static_cast<int>(p & 0xff)};
}

testing::AssertionResult near(std::uint32_t actual, Rgb want, int tolerance = 12) {
  const Rgb got = channels(actual);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

std::string hex(Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}

std::shared_ptr<const Drawing> svg(const std::string& viewBox, const std::string& body) {
  return Drawing::fromSvg(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='" + viewBox + "'>" + body + "</svg>",
      "fixture");
}

std::string rect(double x, double y, double w, double h, Rgb c) {
  return "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='" +
         std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + hex(c) + "'/>";
}

// Where a test draws: the stage over white, read back pixel by pixel.
class Target {
 public:
  virtual ~Target() = default;
  virtual ArtCache& art() = 0;
  virtual Renderer& renderer() = 0;
  virtual void draw(const Stage& stage) = 0;
  // Whether the renderer would draw anything other than its last picture into this target.
  virtual bool changed(const Stage& stage) { return renderer().changed(stage); }
  // Paints one frame of a window that shows the stage, as the device's window does, and reads
  // back what the window shows.
  virtual void frame(const Stage& stage, bool whole = false) = 0;
  virtual std::uint32_t pixel(int x, int y) const = 0;
};

class SoftwareTarget : public Target {
 public:
  SoftwareTarget(int w, int h) : off_(w, h) {}
  ArtCache& art() override { return off_.art(); }
  Renderer& renderer() override { return off_.renderer(); }
  void draw(const Stage& stage) override { off_.draw(stage, {255, 255, 255, 255}); }
  // The surface stands for the window's own pixels, which stay from frame to frame.
  void frame(const Stage& stage, bool whole) override {
    off_.renderer().drawFrame(stage, whole);
    SDL_RenderFlush(off_.sdl());
  }
  std::uint32_t pixel(int x, int y) const override { return off_.pixel(x, y); }
  OffscreenRenderer& offscreen() { return off_; }

 private:
  OffscreenRenderer off_;
};

// An accelerated renderer of a hidden window of the size asked, drawing into a target texture of
// that size, or as a window's frame into the window itself.
class GpuTarget : public Target {
 public:
  static std::unique_ptr<GpuTarget> make(const char* driver, AlphaMode mode, int w, int h) {
    // The offscreen video driver renders through EGL without a display.
    static const bool video = [] {
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    if (!video) return nullptr;
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == driver) index = i;
    }
    if (index < 0) return nullptr;
    auto t = std::unique_ptr<GpuTarget>(new GpuTarget());
    t->window_ = SDL_CreateWindow("renderer_test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!t->window_) return nullptr;
    t->sdl_ = SDL_CreateRenderer(t->window_, index,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!t->sdl_) return nullptr;
    t->frame_ =
        SDL_CreateTexture(t->sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t->frame_) return nullptr;
    t->w_ = w;
    t->h_ = h;
    t->art_ = std::make_unique<ArtCache>(t->sdl_, mode);
    t->renderer_ = std::make_unique<Renderer>(*t->art_);
    return t;
  }
  ~GpuTarget() override {
    renderer_.reset();
    art_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
  }
  ArtCache& art() override { return *art_; }
  Renderer& renderer() override { return *renderer_; }
  void draw(const Stage& stage) override {
    SDL_SetRenderTarget(sdl_, frame_);
    SDL_SetRenderDrawColor(sdl_, 255, 255, 255, 255);
    SDL_RenderClear(sdl_);
    renderer_->draw(stage);
    pixels_.resize(static_cast<size_t>(w_) * h_);
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w_ * 4);
    SDL_SetRenderTarget(sdl_, nullptr);
  }
  // Read before the present, after which a window's pixels are undefined.
  void frame(const Stage& stage, bool whole) override {
    renderer_->drawFrame(stage, whole);
    pixels_.resize(static_cast<size_t>(w_) * h_);
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w_ * 4);
    SDL_RenderPresent(sdl_);
  }
  bool changed(const Stage& stage) override {
    SDL_SetRenderTarget(sdl_, frame_);
    const bool c = renderer_->changed(stage);
    SDL_SetRenderTarget(sdl_, nullptr);
    return c;
  }
  std::uint32_t pixel(int x, int y) const override {
    return pixels_[static_cast<size_t>(y) * w_ + x];
  }

 private:
  GpuTarget() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  int w_ = 0, h_ = 0;
  std::unique_ptr<ArtCache> art_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint32_t> pixels_;
};

struct Backend {
  const char* name;
  const char* driver;  // null: the software renderer
  AlphaMode asked;
  AlphaMode expected;
};

// The software renderer first: the others are compared with it.
const Backend kBackends[] = {
    {"software", nullptr, AlphaMode::Premultiplied, AlphaMode::Straight},
    {"opengl", "opengl", AlphaMode::Premultiplied, AlphaMode::Premultiplied},
    {"opengl_straight", "opengl", AlphaMode::Straight, AlphaMode::Straight},
    {"opengles2", "opengles2", AlphaMode::Premultiplied, AlphaMode::Premultiplied},
};

void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

std::unique_ptr<Target> makeTarget(const Backend& b, int w, int h) {
  if (!b.driver) return std::make_unique<SoftwareTarget>(w, h);
  return GpuTarget::make(b.driver, b.asked, w, h);
}

template <class T>
T& add(DisplayObject& parent, std::unique_ptr<T> child, double x = 0, double y = 0) {
  T& c = static_cast<T&>(parent.addChild(std::move(child)));
  c.setPosition({x, y});
  return c;
}

Clip& addClip(DisplayObject& parent, const std::string& name, std::shared_ptr<const Drawing> art,
              double x = 0, double y = 0) {
  auto c = std::make_unique<Clip>(name);
  c->addFrame(std::move(art));
  return add(parent, std::move(c), x, y);
}

// Small cases side by side on the canvas, each with points whose colour its transform decides.
// Magenta is the colour of masks and hidden art: it must never show.
struct Fixture {
  Stage stage;
  TextObject* text = nullptr;

  Fixture() {
    DisplayObject& s = stage.setScreen(std::make_unique<DisplayObject>("Cases"));

    Clip& bar = addClip(s, "Bar", svg("-100 -20 200 40", rect(-100, -20, 200, 40, kRed)), 150, 150);
    bar.setRotation(30);

    const auto halves =
        svg("0 0 100 100", rect(0, 0, 50, 100, kBlue) + rect(50, 0, 50, 100, kGreen));
    addClip(s, "Mirrored", halves, 400, 100).setScaleX(-1);

    auto& outer = add(s, std::make_unique<DisplayObject>("Outer"), 600, 100);
    outer.setScale(2);
    auto& inner = add(outer, std::make_unique<DisplayObject>("Inner"), 20, 10);
    inner.setRotation(90);
    addClip(inner, "Tag",
            svg("0 0 60 20", rect(0, 0, 60, 20, kOrange) + rect(0, 0, 10, 10, kPurple)));

    auto& faded = add(s, std::make_unique<DisplayObject>("Faded"), 800, 100);
    faded.setAlpha(0.5);
    const auto square = svg("0 0 100 100", rect(0, 0, 100, 100, kRed));
    addClip(faded, "Half", square);
    addClip(faded, "Quarter", square, 0, 110).setAlpha(0.5);
    const auto magenta = svg("0 0 100 100", rect(0, 0, 100, 100, {255, 0, 255}));
    addClip(faded, "Hidden", magenta, 0, 220).setVisible(false);
    addClip(s, "Clear", magenta, 1000, 100).setAlpha(0);
    addClip(s, "Tinted",
            svg("0 0 100 100", "<rect width='100' height='100' fill='#2040d0' opacity='0.5'/>"),
            1000, 250);

    // A mask of two circles, one its child; and a rotated slot masking a half-alpha square.
    Clip& panel = addClip(s, "Panel", svg("0 0 200 200", rect(0, 0, 200, 200, kGreen)), 100, 400);
    Clip& hole =
        addClip(s, "Hole", svg("-50 -50 100 100", "<circle r='50' fill='#ff00ff'/>"), 200, 500);
    addClip(hole, "Dot", svg("-20 -20 40 40", "<circle r='20' fill='#ff00ff'/>"), 70, 0);
    panel.setMask(&hole);
    Clip& glass = addClip(s, "Glass", svg("0 0 150 150", rect(0, 0, 150, 150, kBlue)), 350, 400);
    glass.setAlpha(0.5);
    Clip& slot =
        addClip(s, "Slot", svg("-50 -10 100 20", rect(-50, -10, 100, 20, {255, 0, 255})), 425, 475);
    slot.setRotation(90);
    glass.setMask(&slot);

    auto words = std::make_unique<TextObject>("Words");
    words->setText("Picture book words");
    words->setBox(400, 120);
    words->setFontSize(40);
    words->setColour(0x202020);
    text = &add(s, std::move(words), 600, 420);
  }
};

struct PointCase {
  const char* what;
  int x, y;
  Rgb colour;
};

const PointCase kPoints[] = {
    {"rotated bar, centre", 150, 150, kRed},
    {"rotated bar, 80 units along 30 degrees", 219, 190, kRed},
    {"rotated bar, where the unrotated end would be", 235, 150, kWhite},
    {"mirrored: the right half lands on the left", 325, 150, kGreen},
    {"mirrored: the left half lands on the right", 375, 150, kBlue},
    {"mirrored: nothing where the unmirrored art would be", 450, 150, kWhite},
    {"nested: the corner mark", 630, 130, kPurple},
    {"nested: the body", 620, 200, kOrange},
    {"nested: nothing along the unrotated body", 700, 130, kWhite},
    {"half alpha from the parent", 850, 150, overWhite(kRed, 0.5)},
    {"alpha multiplies down", 850, 260, overWhite(kRed, 0.25)},
    {"hidden art", 850, 370, kWhite},
    {"alpha 0 art", 1050, 150, kWhite},
    {"translucent art", 1050, 300, overWhite(kBlue, 0.5)},
    {"mask: inside the circle", 200, 500, kGreen},
    {"mask: inside the mask's child", 270, 500, kGreen},
    {"mask: outside the mask's art", 110, 410, kWhite},
    {"mask: between the circles", 240, 560, kWhite},
    {"mask: a corner of its box, off its art", 160, 460, kWhite},
    {"mask: beside its child, within its box", 280, 460, kWhite},
    {"rotated mask: inside the slot", 425, 440, overWhite(kBlue, 0.5)},
    {"rotated mask: where the unrotated slot would be", 465, 475, kWhite},
};

class RendererTest : public testing::TestWithParam<Backend> {
 protected:
  std::unique_ptr<Target> target(int w = kW, int h = kH) {
    auto t = makeTarget(GetParam(), w, h);
    if (t) {
      EXPECT_EQ(t->art().alphaMode(), GetParam().expected);
    }
    return t;
  }
};

TEST_P(RendererTest, DrawsEachCaseWhereItsTransformPutsIt) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  Fixture f;
  t->draw(f.stage);
  for (const auto& c : kPoints) {
    EXPECT_TRUE(near(t->pixel(c.x, c.y), c.colour)) << c.what << " at " << c.x << ", " << c.y;
  }
}

TEST_P(RendererTest, TextInksInsideItsBoxOnly) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  Fixture f;
  t->draw(f.stage);
  const Rect box{f.text->x(), f.text->y(), f.text->width(), f.text->height()};
  int inside = 0, outside = 0;
  for (int y = static_cast<int>(box.y) - 30; y < box.bottom() + 30; ++y) {
    for (int x = static_cast<int>(box.x) - 30; x < box.right() + 30; ++x) {
      const Rgb c = channels(t->pixel(x, y));
      if (std::max({c.r, c.g, c.b}) > 120) continue;
      ++(box.contains({x + 0.5, y + 0.5}) ? inside : outside);
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_P(RendererTest, StretchesTheCanvasOverTheWholeOutput) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1152, 768}, Size{576, 384}, Size{2304, 768}, Size{800, 1200}}) {
    auto t = target(size.w, size.h);
    if (!t) {
      GTEST_SKIP() << GetParam().name << " renderer not available";
    }
    Stage stage;
    addClip(stage.screenLayer(), "Marker", svg("0 0 40 40", rect(0, 0, 40, 40, kRed)), 500, 300);
    t->draw(stage);
    const double sx = size.w / Stage::kWidth, sy = size.h / Stage::kHeight;
    auto at = [&](double x, double y) {
      return t->pixel(static_cast<int>(x * sx), static_cast<int>(y * sy));
    };
    const std::string where = std::to_string(size.w) + " x " + std::to_string(size.h);
    EXPECT_TRUE(near(at(520, 320), kRed)) << where;
    EXPECT_TRUE(near(at(503, 303), kRed)) << where;
    EXPECT_TRUE(near(at(537, 337), kRed)) << where;
    EXPECT_TRUE(near(at(490, 320), kWhite)) << where;
    EXPECT_TRUE(near(at(520, 350), kWhite)) << where;
    EXPECT_TRUE(near(at(550, 290), kWhite)) << where;
  }
}

// A scene file may nest an object inside the mask it is masked by: drawing it must end.
TEST_P(RendererTest, AnObjectInsideItsOwnMaskEnds) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  Stage stage;
  DisplayObject& s = stage.screenLayer();
  Clip& panel = addClip(s, "Panel", svg("0 0 200 200", rect(0, 0, 200, 200, kGreen)), 100, 100);
  Clip& hole =
      addClip(s, "Hole", svg("0 0 100 100", rect(0, 0, 100, 100, {255, 0, 255})), 100, 100);
  Clip& inner = addClip(hole, "Inner", svg("0 0 50 50", rect(0, 0, 50, 50, {255, 0, 255})), 100, 0);
  panel.setMask(&hole);
  inner.setMask(&hole);
  t->renderer().prepare(stage);
  t->draw(stage);
  EXPECT_TRUE(near(t->pixel(150, 150), kGreen));
  EXPECT_TRUE(near(t->pixel(250, 250), kWhite));
}

// A masked object is drawn offscreen in layers only as large as what it covers, wherever it
// stands (at the edge too, partly off the output) and with a mask inside its own content.
TEST_P(RendererTest, MasksInsideMasksShowWhereverTheyStand) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  // One set of drawings for every case: the cache knows drawings by address.
  const auto green = svg("0 0 200 200", rect(0, 0, 200, 200, kGreen));
  const auto blue = svg("0 0 100 100", rect(0, 0, 100, 100, kBlue));
  const auto holeArt = svg("0 0 100 100", rect(0, 0, 100, 100, {255, 0, 255}));
  const auto dotArt = svg("0 0 40 40", rect(0, 0, 40, 40, {255, 0, 255}));
  for (const Point at : {Point{0, 0}, Point{610, 330}, Point{kW - 150.0, kH - 150.0}}) {
    Stage stage;
    DisplayObject& s = stage.screenLayer();
    // A green panel seen through a hole; a blue spot on it seen through a dot within the hole.
    Clip& panel = addClip(s, "Panel", green, at.x, at.y);
    Clip& hole = addClip(s, "Hole", holeArt, at.x + 20, at.y + 20);
    Clip& spot = addClip(panel, "Spot", blue, 20, 20);
    Clip& dot = addClip(s, "Dot", dotArt, at.x + 70, at.y + 70);
    panel.setMask(&hole);
    spot.setMask(&dot);
    t->renderer().prepare(stage);
    t->draw(stage);
    const std::string where = "at " + std::to_string(at.x) + ", " + std::to_string(at.y);
    auto px = [&](double x, double y) { return t->pixel(int(at.x + x), int(at.y + y)); };
    EXPECT_TRUE(near(px(30, 30), kGreen)) << where << ": the panel inside the hole";
    EXPECT_TRUE(near(px(90, 90), kBlue)) << where << ": the spot inside the dot";
    EXPECT_TRUE(near(px(115, 115), kGreen)) << where << ": the panel beyond the dot";
    EXPECT_TRUE(near(px(10, 10), kWhite)) << where << ": the panel outside the hole";
    EXPECT_TRUE(near(px(130, 60), kWhite)) << where << ": the panel outside the hole";
    EXPECT_LT(t->renderer().layerPixels(), 3 * 110 * 110 * 2) << where;
  }
  // A picture without masks keeps no layers.
  Stage plain;
  addClip(plain.screenLayer(), "Panel", green, 0, 0);
  t->draw(plain);
  EXPECT_EQ(t->renderer().layerPixels(), 0);
}

// Mirrors and quarter turns take whole pixels to whole pixels, so the art must match its upright
// self pixel for pixel (SDL's software renderer shifted mirrored quads by up to a texel). Its
// translucent part is one that librsvg cannot draw under some of these maps by itself.
TEST_P(RendererTest, MirrorsAndQuarterTurnsMatchTheUprightArtPixelForPixel) {
  struct Case {
    const char* what;
    double rotation, scaleX, scaleY;
  };
  const Case cases[] = {
      {"mirrored", 0, -1, 1},        {"upside down", 0, 1, -1},
      {"a quarter turn", 90, 1, 1},  {"a half turn", 180, 1, 1},
      {"three quarters", 270, 1, 1}, {"a quarter turn of the mirror image", 90, -1, 1},
  };
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  const int w = 60, h = 40;
  const auto art = svg("0 0 60 40",
                       "<circle cx='15' cy='14' r='9.5' fill='#2040d0'/>"
                       "<path d='M30 4 L57 37 L31 37 Z' fill='#20a040'/>"
                       "<rect x='4' y='28' width='20' height='9' fill='#cc0000' opacity='0.5'/>");
  const int ux = 100, uy = 100;
  const double mx = 400, my = 400;
  for (const auto& c : cases) {
    Stage stage;
    addClip(stage.screenLayer(), "Upright", art, ux, uy);
    Clip& moved = addClip(stage.screenLayer(), "Moved", art, mx, my);
    moved.setRotation(c.rotation);
    moved.setScaleX(c.scaleX);
    moved.setScaleY(c.scaleY);
    t->draw(stage);
    const Affine m = Affine::compose(mx, my, c.rotation, c.scaleX, c.scaleY);
    int worst = 0, inked = 0;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const Point p = m.apply({i + 0.5, j + 0.5});
        const Rgb want = channels(t->pixel(ux + i, uy + j));
        const Rgb got = channels(
            t->pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))));
        worst = std::max(
            {worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
        if (std::min({want.r, want.g, want.b}) < 200) ++inked;
      }
    }
    EXPECT_GT(inked, 600) << c.what;
    EXPECT_LE(worst, 24) << c.what;
  }
}

TEST_P(RendererTest, TranslucentPartsShowUnderEveryTurnAndMirror) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  const auto glass = svg("-50 -50 100 100",
                         "<rect x='-30' y='-30' width='60' height='60' fill='#cc0000' "
                         "opacity='0.5'/>");
  Stage stage;
  std::vector<Point> centres;
  for (int i = 0; i < 24; ++i) {
    const Point at{80.0 + (i % 8) * 130, 100.0 + (i / 8) * 200};
    Clip& c = addClip(stage.screenLayer(), "Glass", glass, at.x, at.y);
    c.setRotation((i % 12) * 30);
    if (i >= 12) c.setScaleX(-1);
    centres.push_back(at);
  }
  t->draw(stage);
  for (size_t i = 0; i < centres.size(); ++i) {
    EXPECT_TRUE(near(t->pixel(static_cast<int>(centres[i].x), static_cast<int>(centres[i].y)),
                     overWhite(kRed, 0.5)))
        << (i % 12) * 30 << " degrees" << (i >= 12 ? ", mirrored" : "");
  }
}

// Opaque art is copied without blending where that shows the same: never where it is seen
// through, and never over what its transparent pixels leave showing.
TEST_P(RendererTest, OpaqueArtHidesOnlyWhatItCovers) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  const auto square = svg("-50 -50 100 100", rect(-50, -50, 100, 100, kGreen));
  Stage stage;
  DisplayObject& s = stage.screenLayer();
  addClip(s, "Under", svg("0 0 400 300", rect(0, 0, 400, 300, kRed)), 100, 100);
  addClip(s, "Dot", svg("0 0 100 100", "<circle cx='50' cy='50' r='50' fill='#2040d0'/>"), 100,
          100);
  addClip(s, "Faded", square, 300, 150).setAlpha(0.5);
  addClip(s, "Diamond", square, 420, 320).setRotation(45);
  t->draw(stage);
  const PointCase points[] = {
      {"a corner of the circle's box, off its ink", 104, 104, kRed},
      {"the circle", 150, 150, kBlue},
      {"opaque art at half alpha", 300, 150, over(kGreen, 0.5, kRed)},
      {"a corner of the turned square's box, off its ink", 420 - 62, 320 - 62, kRed},
      {"the turned square", 420, 320, kGreen},
  };
  for (const auto& c : points) {
    EXPECT_TRUE(near(t->pixel(c.x, c.y), c.colour)) << c.what;
  }
}

// The picture softened by a 3 x 3 box: channels of every pixel, row by row.
std::vector<int> softened(const Target& t) {
  std::vector<int> out(static_cast<size_t>(kW) * kH * 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Rgb c =
              channels(t.pixel(std::clamp(x + dx, 0, kW - 1), std::clamp(y + dy, 0, kH - 1)));
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
      }
      for (int i = 0; i < 3; ++i) out[(static_cast<size_t>(y) * kW + x) * 3 + i] = sum[i] / 9;
    }
  }
  return out;
}

// Gradients, strokes, translucency, rotation, mirroring, a mask and text, compared with the
// software renderer's picture. The software renderer copies art rasterised under each transform
// to whole pixels and the others sample upright art, so edges differ by a pixel or so; softened,
// the pictures must agree.
class SameAsSoftwareTest : public RendererTest {};

TEST_P(SameAsSoftwareTest, ShowsTheSamePicture) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  DrawingLibrary drawings(std::filesystem::path(MD_FIXTURE_DIR) / "render");
  SceneLoader scenes(std::filesystem::path(MD_FIXTURE_DIR) / "render" / "scenes", drawings);
  Stage stage;
  stage.setScreen(scenes.load("Showcase.json"));
  SoftwareTarget reference(kW, kH);
  reference.draw(stage);
  t->draw(stage);
  const auto a = softened(*t), b = softened(reference);
  long total = 0;
  int far = 0;
  for (size_t i = 0; i < a.size(); i += 3) {
    const int d = std::max(
        {std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
    total += d;
    if (d > 64) ++far;
  }
  EXPECT_LT(static_cast<double>(total) / (kW * kH), 1.0);
  EXPECT_LT(far, kW * kH / 4000);
}

// The story's masked views, posed by the pages themselves on their real scenes: the spyglass
// held with its lens window over the meadow and over the skunk's grass, showing `DragMovie`
// through `DragMask`; the flashlight held below the bush, its beam (`Mask`, `SoftMask`) lifting
// the dark off the garden and the raccoon.
struct PageView {
  const char* what;
  const char* page;
  const char* item;                // what the finger holds
  Point to;                        // where it holds it
  std::vector<std::string> shown;  // the masked objects that make the view
  std::vector<std::string> masks;
};

const PageView kPageViews[] = {
    {"the spyglass over the meadow",
     "Page1600",
     "Spyglass",
     {700, 450},
     {"DragMovie"},
     {"DragMask"}},
    {"the spyglass over the grass",
     "Page1600",
     "Spyglass",
     {1017, 565},
     {"DragMovie"},
     {"DragMask"}},
    {"the flashlight below the bush",
     "Page2100",
     "Flashlight",
     {600, 760},
     {"Racoon", "Lamplight"},
     {"Mask", "SoftMask"}},
};

// The program on the view's page, its item held where the view says, and every fade done.
std::unique_ptr<test::StoryWorld> holdView(const PageView& v) {
  auto w = std::make_unique<test::StoryWorld>();
  w->holdOnPage(v.page, v.item, v.to);
  return w;
}

// The box of the view's masks in whole pixels, grown by a pixel for their soft edges.
Rect maskBox(const test::StoryWorld& w, const PageView& v) {
  std::optional<Rect> box;
  for (const auto& m : v.masks) {
    const auto b = w.h.object(m).bounds();
    if (b) box = box ? box->united(*b) : *b;
  }
  if (!box) return {};
  const double x = std::floor(box->x) - 1, y = std::floor(box->y) - 1;
  return {x, y, std::ceil(box->right()) + 1 - x, std::ceil(box->bottom()) + 1 - y};
}

// Whether the art of one of the view's masks covers the canvas point, or lies within two pixels
// of it (its antialiased edge).
bool nearMaskArt(const test::StoryWorld& w, const PageView& v, Point p) {
  for (const auto& name : v.masks) {
    const DisplayObject& m = w.h.object(name);
    const auto toLocal = m.canvasMatrix().inverted();
    if (!toLocal) continue;
    for (const double dy : {-2.0, 0.0, 2.0}) {
      for (const double dx : {-2.0, 0.0, 2.0}) {
        if (m.artHitLocal(toLocal->apply({p.x + dx, p.y + dy}))) return true;
      }
    }
  }
  return false;
}

// Pixels of `shown` and `hidden` that differ by more than `by` in a channel, on the masks' art
// and off it.
struct Split {
  int on = 0, off = 0;
};
Split differing(const Target& shown, const Target& hidden, const test::StoryWorld& w,
                const PageView& v, int by) {
  Split n;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Rgb a = channels(shown.pixel(x, y)), b = channels(hidden.pixel(x, y));
      if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= by) continue;
      ++(nearMaskArt(w, v, {x + 0.5, y + 0.5}) ? n.on : n.off);
    }
  }
  return n;
}

// Each renderer shows the masked view where its masks have art and nothing of it anywhere else,
// not even elsewhere in the masks' box: the frame with the view, against the same frame with the
// view's objects hidden. (The second target is made after the first has drawn: a renderer made
// while another's first frame is still to come loses that frame on some GL drivers.)
TEST_P(RendererTest, ShowsThePagesMaskedViewsOnlyInsideTheirMasks) {
  for (const auto& v : kPageViews) {
    auto w = holdView(v);
    const Rect box = maskBox(*w, v);
    ASSERT_GT(box.width, 100) << v.what;
    auto with = target();
    if (!with) {
      GTEST_SKIP() << GetParam().name << " renderer not available";
    }
    with->draw(w->rt.stage());
    for (const auto& o : v.shown) w->h.object(o).setVisible(false);
    auto without = target();
    without->draw(w->rt.stage());
    const Split n = differing(*with, *without, *w, v, 24);
    EXPECT_GT(n.on, box.width * box.height / 25) << v.what << ": the view shows too little";
    EXPECT_EQ(n.off, 0) << v.what << ": the view shows outside its masks";
  }
}

// The same views, compared with the software renderer's picture as the showcase is. Real page
// art has more edges than the showcase, so the whole picture may differ a little more; within
// the masks' box an accelerated renderer differs from the software one by about 2.3 on average,
// and a view left out altogether by 6.7 (the lens over the meadow, the closest call).
TEST_P(SameAsSoftwareTest, ShowsThePagesMaskedViewsAlike) {
  for (const auto& v : kPageViews) {
    auto t = target();
    if (!t) {
      GTEST_SKIP() << GetParam().name << " renderer not available";
    }
    auto w = holdView(v);
    SoftwareTarget reference(kW, kH);
    reference.draw(w->rt.stage());
    t->draw(w->rt.stage());
    const auto a = softened(*t), b = softened(reference);
    const Rect box = maskBox(*w, v);
    long total = 0, inBox = 0;
    int far = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
      const int d = std::max(
          {std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
      const auto px = static_cast<int>(i / 3);
      total += d;
      if (box.contains({px % kW + 0.5, px / kW + 0.5})) inBox += d;
      if (d > 64) ++far;
    }
    EXPECT_LT(static_cast<double>(total) / (kW * kH), 1.5) << v.what;
    EXPECT_LT(static_cast<double>(inBox) / (box.width * box.height), 4.0) << v.what;
    EXPECT_LT(far, kW * kH / 4000) << v.what;
  }
}

// Dark pixels in [x0, x1) x [y0, y1).
int ink(const Target& t, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb c = channels(t.pixel(x, y));
      if (std::max({c.r, c.g, c.b}) < 120) ++n;
    }
  }
  return n;
}

TEST(TextTest, PlacesWordsByAlignmentAndWrapsThemInTheBox) {
  struct Case {
    const char* what;
    std::string words;
    TextAlign align;
    Rect inked;  // canvas, the box being 600 x 300 at (100, 100)
    Rect blank;
  };
  const Case cases[] = {
      {"left", "Hello", TextAlign::Left, {100, 100, 150, 60}, {450, 100, 250, 300}},
      {"right", "Hello", TextAlign::Right, {550, 100, 150, 60}, {100, 100, 250, 300}},
      {"centre", "Hello", TextAlign::Centre, {330, 100, 140, 60}, {100, 100, 150, 300}},
      {"wrapped at the box's width",
       "one two three four five six seven eight nine ten eleven",
       TextAlign::Left,
       {100, 160, 600, 60},
       {100, 260, 600, 140}},
  };
  for (const auto& c : cases) {
    SoftwareTarget t(kW, kH);
    Stage stage;
    auto words = std::make_unique<TextObject>("Words");
    words->setText(c.words);
    words->setBox(600, 300);
    words->setFontSize(40);
    words->setAlign(c.align);
    add(stage.screenLayer(), std::move(words), 100, 100);
    t.draw(stage);
    auto count = [&](const Rect& r) {
      return ink(t, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.right()),
                 static_cast<int>(r.bottom()));
    };
    EXPECT_GT(count(c.inked), 50) << c.what;
    EXPECT_EQ(count(c.blank), 0) << c.what;
  }
}

// The cache, on the software renderer.

struct Screen {
  std::shared_ptr<const Drawing> ball = svg("-50 -50 100 100", "<circle r='48' fill='#e8594a'/>");
  std::shared_ptr<const Drawing> box = svg("0 0 80 60", rect(0, 0, 80, 60, kBlue));

  // Two balls share one drawing; a text.
  std::unique_ptr<DisplayObject> build() const {
    auto root = std::make_unique<DisplayObject>("Screen");
    addClip(*root, "Ball1", ball, 200, 200);
    addClip(*root, "Ball2", ball, 400, 200).setRotation(45);
    addClip(*root, "Box", box, 600, 200);
    auto t = std::make_unique<TextObject>("Label");
    t->setText("A ball");
    add(*root, std::move(t), 100, 400);
    return root;
  }
};

TEST(ArtCacheTest, ASecondVisitRasterisesNothing) {
  SoftwareTarget t(kW, kH);
  Screen a;
  Stage stage;
  stage.setScreen(a.build());
  t.draw(stage);
  const auto first = t.art().rasterisations();
  EXPECT_EQ(first, 4u);  // the ball upright and turned, the box, the text
  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), first);

  Screen b;
  stage.setScreen(b.build());
  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), first + 3);  // the text is the same text

  stage.setScreen(a.build());
  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), first + 3);
  EXPECT_TRUE(near(t.pixel(200, 200), {232, 89, 74}));
}

// A new screen's art can be made a little a frame: at least one picture a call, the rest once
// its time is up, until the whole screen is made and its first picture costs no rasterising.
TEST(ArtCacheTest, ReadyMakesAScreensArtAPieceAtATime) {
  SoftwareTarget t(kW, kH);
  Screen a;
  Stage stage;
  stage.setScreen(a.build());
  std::vector<bool> answers;
  for (int call = 1; call <= 4; ++call) {
    answers.push_back(t.renderer().ready(stage, 0));
    EXPECT_EQ(t.art().rasterisations(), static_cast<unsigned>(call));
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), 4u);
  EXPECT_TRUE(near(t.pixel(200, 200), {232, 89, 74}));

  Screen b;
  stage.setScreen(b.build());
  EXPECT_TRUE(t.renderer().ready(stage, 10));  // all in one call when time allows
  EXPECT_EQ(t.art().rasterisations(), 7u);
}

// A window's first picture keeps nothing up while its art is made: all of it comes at once, though
// it takes longer than a frame's share.
TEST(ArtCacheTest, TheFirstPictureIsMadeWholeAtOnce) {
  SoftwareTarget t(kW, kH);
  Stage stage;
  DisplayObject& s = stage.setScreen(std::make_unique<DisplayObject>("Busy"));
  constexpr int kDrawings = 20;
  for (int i = 0; i < kDrawings; ++i) {
    // Each its own drawing, as large as the canvas.
    addClip(
        s, "Wash" + std::to_string(i),
        svg("0 0 1152 768", "<rect x='40' y='40' width='1000' height='600' fill='#" +
                                std::string(i % 2 ? "e8594a" : "2040d0") + "' opacity='0.02'/>"));
  }
  EXPECT_TRUE(t.renderer().newPicture(stage));
  EXPECT_EQ(t.art().rasterisations(), static_cast<unsigned>(kDrawings));
}

// The software renderer rasterises art under its whole on-screen transform; accelerated ones
// at powers of two of its scale.
class ArtCacheRuleTest : public RendererTest {};

TEST_P(ArtCacheRuleTest, RasterisesAgainOnlyForWhatChangesThePicture) {
  struct Change {
    const char* what;
    std::function<void(DisplayObject&)> apply;
    unsigned copied, quads;  // pictures made on the software renderer, and on the others
  };
  auto text = [](DisplayObject& s) -> TextObject& {
    return static_cast<TextObject&>(*s.find("Label"));
  };
  auto box = [](DisplayObject& s) { return s.find("Box"); };
  const Change changes[] = {
      {"nothing", [](DisplayObject&) {}, 0, 0},
      {"moved",
       [&](DisplayObject& s) {
         box(s)->setPosition({10, 10});
       },
       0, 0},
      {"moved by a fraction of a pixel", [&](DisplayObject& s) { box(s)->setX(600.4); }, 0, 0},
      {"turned", [&](DisplayObject& s) { box(s)->setRotation(30); }, 1, 0},
      {"turned by a thousandth of a degree",
       [](DisplayObject& s) { s.find("Ball2")->setRotation(45.001); }, 0, 0},
      {"alpha", [&](DisplayObject& s) { box(s)->setAlpha(0.3); }, 0, 0},
      {"scaled a little", [&](DisplayObject& s) { box(s)->setScale(1.1); }, 1, 0},
      {"mirrored", [&](DisplayObject& s) { box(s)->setScaleX(-1); }, 1, 0},
      {"scaled to twice its size", [&](DisplayObject& s) { box(s)->setScale(2); }, 1, 1},
      {"its parent scaled to a quarter", [](DisplayObject& s) { s.setScale(0.25); }, 4, 3},
      {"hidden", [&](DisplayObject& s) { box(s)->setVisible(false); }, 0, 0},
      {"new words", [&](DisplayObject& s) { text(s).setText("A red ball"); }, 1, 1},
      {"new colour", [&](DisplayObject& s) { text(s).setColour(0xff0000); }, 1, 1},
      {"new box", [&](DisplayObject& s) { text(s).setBox(300, 50); }, 1, 1},
      {"new alignment", [&](DisplayObject& s) { text(s).setAlign(TextAlign::Right); }, 1, 1},
  };
  for (const auto& c : changes) {
    auto t = target();
    if (!t) {
      GTEST_SKIP() << GetParam().name << " renderer not available";
    }
    Screen s;
    Stage stage;
    DisplayObject& root = stage.setScreen(s.build());
    t->draw(stage);
    const auto before = t->art().rasterisations();
    c.apply(root);
    t->draw(stage);
    EXPECT_EQ(t->art().rasterisations() - before, GetParam().driver ? c.quads : c.copied) << c.what;
  }
}

// A window keeps its last picture while nothing on the screen changes: only what would draw
// differently counts as a change.
TEST_P(RendererTest, ChangedOnlyWhenThePictureWouldDiffer) {
  struct Change {
    const char* what;
    std::function<void(DisplayObject&)> apply;
    bool changed;
  };
  auto clip = [](DisplayObject& s, const char* name) -> Clip& {
    return static_cast<Clip&>(*s.find(name));
  };
  auto text = [](DisplayObject& s) -> TextObject& {
    return static_cast<TextObject&>(*s.find("Label"));
  };
  const Change changes[] = {
      {"nothing", [](DisplayObject&) {}, false},
      {"moved by a fraction of a pixel", [&](DisplayObject& s) { clip(s, "Box").setX(600.4); },
       true},
      {"turned", [&](DisplayObject& s) { clip(s, "Ball2").setRotation(46); }, true},
      {"scaled", [&](DisplayObject& s) { clip(s, "Box").setScaleY(1.01); }, true},
      {"alpha", [&](DisplayObject& s) { clip(s, "Box").setAlpha(0.99); }, true},
      {"hidden", [&](DisplayObject& s) { clip(s, "Box").setVisible(false); }, true},
      {"another frame",
       [&](DisplayObject& s) {
         clip(s, "Box").addFrame(svg("0 0 80 60", rect(0, 0, 80, 60, kRed)));
         clip(s, "Box").gotoAndStop(2);
       },
       true},
      {"restacked", [&](DisplayObject& s) { clip(s, "Ball1").toTop(); }, true},
      {"its parent moved", [](DisplayObject& s) { s.setY(1); }, true},
      {"new words", [&](DisplayObject& s) { text(s).setText("A red ball"); }, true},
      {"new colour", [&](DisplayObject& s) { text(s).setColour(0xff0000); }, true},
      {"a word lit", [&](DisplayObject& s) { text(s).setLitWord(2); }, true},
      {"a frame added, not shown", [&](DisplayObject& s) { clip(s, "Box").addFrame(nullptr); },
       false},
  };
  for (const auto& c : changes) {
    auto t = target();
    if (!t) {
      GTEST_SKIP() << GetParam().name << " renderer not available";
    }
    Screen s;
    Stage stage;
    DisplayObject& root = stage.setScreen(s.build());
    EXPECT_TRUE(t->changed(stage)) << "before the first picture";
    t->draw(stage);
    EXPECT_FALSE(t->changed(stage)) << c.what;
    c.apply(root);
    EXPECT_EQ(t->changed(stage), c.changed) << c.what;
    t->draw(stage);
    EXPECT_FALSE(t->changed(stage)) << c.what << ", once drawn";
  }
}

// What is hidden, clear or wholly outside the window shows nothing, however it moves: an arrow
// bobbing below the window asks for no picture until some of it comes in, and for one when the
// last of it leaves.
TEST_P(RendererTest, MovingWhatShowsNothingChangesNothing) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  Screen s;
  Stage stage;
  DisplayObject& root = stage.setScreen(s.build());
  root.find("Ball1")->setVisible(false);
  root.find("Box")->setAlpha(0);
  DisplayObject& ball = *root.find("Ball2");  // 100 x 100 about its centre
  ball.setPosition({600, kH + 100});
  t->draw(stage);
  root.find("Ball1")->setPosition({10, 10});
  root.find("Box")->setRotation(90);
  EXPECT_FALSE(t->changed(stage)) << "hidden and clear";
  struct Move {
    Point to;
    bool changed;
  };
  const Move moves[] = {
      {{600, kH + 120}, false}, {{-300, 300}, false}, {{kW + 100, 300}, false},
      {{300, -200}, false},     {{300, -30}, true},   {{300, -200}, true},
  };
  for (const Move& m : moves) {
    ball.setPosition(m.to);
    ball.setRotation(ball.rotation() + 7);
    EXPECT_EQ(t->changed(stage), m.changed) << m.to.x << ", " << m.to.y;
    t->draw(stage);
    EXPECT_FALSE(t->changed(stage)) << m.to.x << ", " << m.to.y << ", once drawn";
  }
}

TEST(ArtCacheTest, ALargerOutputRasterisesSharperArtOnce) {
  SoftwareTarget t(kW, kH);
  Screen s;
  Stage stage;
  stage.setScreen(s.build());
  t.draw(stage);
  const auto base = t.art().rasterisations();

  SDL_Renderer* sdl = t.offscreen().sdl();
  SDL_Texture* big =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 2 * kW, 2 * kH);
  ASSERT_NE(big, nullptr);
  SDL_SetRenderTarget(sdl, big);
  t.offscreen().renderer().draw(stage);
  t.offscreen().renderer().draw(stage);
  SDL_SetRenderTarget(sdl, nullptr);
  EXPECT_EQ(t.art().rasterisations(), 2 * base);
  const Art* art = t.art().drawing(*s.box, 2);
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->width, 160);
  EXPECT_EQ(art->height, 120);
  EXPECT_EQ(t.art().rasterisations(), 2 * base);

  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), 2 * base);
  SDL_DestroyTexture(big);
}

TEST(ArtCacheTest, ClampsHugeDrawingsToTheLargestTexture) {
  SoftwareTarget t(64, 64);
  const auto wide = svg("0 0 20000 100", rect(0, 0, 20000, 100, kRed));
  const Art* art = t.art().drawing(*wide, 1);
  ASSERT_NE(art, nullptr);
  EXPECT_LE(art->width, 8192);
  EXPECT_TRUE(art->reduced);
  // The texture's corners still land on the drawing's, within a texel.
  const auto toLocal = art->toLocal();
  ASSERT_TRUE(toLocal);
  const Point first = toLocal->apply({0, 0});
  const Point last = toLocal->apply({double(art->width), double(art->height)});
  EXPECT_NEAR(first.x, 0, 20000.0 / art->width);
  EXPECT_NEAR(last.x, 20000, 20000.0 / art->width);
  EXPECT_NEAR(last.y, 100, 100.0 / art->height);

  SoftwareTarget shown(kW, kH);
  Stage stage;
  addClip(stage.screenLayer(), "Wide", wide, -1000, 300);
  shown.draw(stage);
  EXPECT_TRUE(near(shown.pixel(500, 350), kRed));
  EXPECT_TRUE(near(shown.pixel(500, 410), kWhite));
}

TEST(ArtCacheTest, TellsWhichPicturesAreOpaque) {
  struct Case {
    const char* what;
    std::shared_ptr<const Drawing> drawing;
    Affine linear;
    bool opaque;
  };
  const auto square = svg("0 0 100 100", rect(0, 0, 100, 100, kGreen));
  const Case cases[] = {
      {"a square filling its box", square, {1, 0, 0, 1}, true},
      {"half as large again: whole pixels", square, {1.5, 0, 0, 1.5}, true},
      {"a part-covered last column", square, {1.005, 0, 0, 1}, false},
      {"mirrored", square, {-1, 0, 0, 1}, true},
      {"turned", square, Affine::compose(0, 0, 30, 1, 1), false},
      {"a circle", svg("0 0 100 100", "<circle cx='50' cy='50' r='50'/>"), {1, 0, 0, 1}, false},
      {"a translucent square",
       svg("0 0 100 100", "<rect width='100' height='100' opacity='0.9'/>"),
       {1, 0, 0, 1},
       false},
  };
  SoftwareTarget t(64, 64);
  for (const auto& c : cases) {
    const Art* art = t.art().drawing(*c.drawing, c.linear);
    ASSERT_NE(art, nullptr) << c.what;
    EXPECT_EQ(art->opaque, c.opaque) << c.what;
  }
}

// Each new angle of a turning object is one picture; the budget drops the oldest, and an angle
// still cached is not drawn again.
TEST(ArtCacheTest, ATurningObjectStaysWithinTheBudgetAndReusesPictures) {
  SoftwareTarget t(kW, kH);
  const std::size_t budget = 8 * 100 * 100 * 4;  // at least four pictures at any angle
  t.art().setBudget(budget);
  Stage stage;
  Clip& spinner = addClip(stage.screenLayer(), "Spinner",
                          svg("-50 -50 100 100", rect(-50, -50, 100, 100, kBlue)), 300, 300);
  for (int degrees = 0; degrees < 360; ++degrees) {
    spinner.setRotation(degrees);
    t.draw(stage);
    ASSERT_LE(t.art().bytes(), budget) << degrees;
  }
  EXPECT_EQ(t.art().rasterisations(), 360u);
  spinner.setRotation(358);
  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), 360u);
  spinner.setRotation(0);
  t.draw(stage);
  EXPECT_EQ(t.art().rasterisations(), 361u);
  EXPECT_TRUE(near(t.pixel(300, 300), kBlue));
}

// Unless set, the budget is a few screens of pixels at the output's size, so what a turning
// drawing leaves behind fills it and goes no further, at any size.
TEST(ArtCacheTest, UnlessSetTheBudgetIsAFewScreensAtTheOutputsSize) {
  for (const int w : {288, 576}) {
    const int h = w * 2 / 3;
    SoftwareTarget t(w, h);
    Stage stage;
    Clip& spinner = addClip(stage.screenLayer(), "Spinner",
                            svg("-300 -300 600 600", rect(-300, -300, 600, 600, kBlue)), 576, 384);
    const std::size_t budget = std::size_t{ArtCache::kScreensOfArt} * w * h * 4;
    std::size_t most = 0;
    for (int degrees = 0; degrees < 360; ++degrees) {
      spinner.setRotation(degrees);
      t.draw(stage);
      most = std::max(most, t.art().bytes());
    }
    EXPECT_LE(most, budget) << w;
    EXPECT_GT(most, budget / 2) << w;
  }
}

// The layers a window-sized mask is drawn in, and their copies on the CPU, take their share of the
// same budget: a screen with masks holds no more than one without.
TEST(ArtCacheTest, MaskLayersTakeTheirShareOfTheBudget) {
  const int w = 288, h = 192;
  SoftwareTarget t(w, h);
  const std::size_t screen = std::size_t{4} * w * h;
  const std::size_t budget = std::size_t{ArtCache::kScreensOfArt} * screen;
  Stage stage;
  DisplayObject& s = stage.screenLayer();
  Clip& panel = addClip(s, "Panel", svg("0 0 1152 768", rect(0, 0, 1152, 768, kGreen)), 0, 0);
  Clip& hole =
      addClip(s, "Hole", svg("0 0 1152 768", rect(100, 100, 952, 568, {255, 0, 255})), 0, 0);
  panel.setMask(&hole);
  Clip& spinner =
      addClip(s, "Spinner", svg("-300 -300 600 600", rect(-300, -300, 600, 600, kBlue)), 576, 384);
  std::size_t most = 0;
  for (int degrees = 0; degrees < 180; ++degrees) {
    spinner.setRotation(degrees);
    t.draw(stage);
    const long layers = t.renderer().layerPixels();
    ASSERT_GT(layers, 0);
    // The layer, and the mask's alpha, a byte for each of its pixels, that a software window
    // multiplies the content by.
    const std::size_t beside = std::size_t(layers) * 4 + std::size_t(layers);
    EXPECT_LE(t.art().bytes() + beside, budget) << degrees;
    most = std::max(most, t.art().bytes());
  }
  EXPECT_GT(most, budget / 2);
  // Without the mask the whole budget is the art's again.
  panel.setMask(nullptr);
  for (int degrees = 180; degrees < 360; ++degrees) {
    spinner.setRotation(degrees);
    t.draw(stage);
  }
  EXPECT_EQ(t.renderer().layerPixels(), 0);
  EXPECT_EQ(t.art().budget(), budget);
}

// A software window keeps a mask's alpha from one picture to the next while the mask looks the
// same, and then needs none of its art: each picture is still the one a renderer drawing it
// afresh shows, whatever changed since the last.
TEST(MaskTest, AMaskKeptBetweenPicturesShowsWhatAFreshRendererShows) {
  Stage stage;
  DisplayObject& s = stage.screenLayer();
  Clip& panel = addClip(s, "Panel",
                        svg("0 0 400 300", rect(0, 0, 400, 300, kGreen) +
                                               "<circle cx='200' cy='150' r='90' fill='#3050e0'/>"),
                        100, 100);
  Clip& hole =
      addClip(s, "Hole", svg("0 0 200 200", rect(0, 0, 200, 200, {255, 0, 255})), 150, 150);
  Clip& notch =
      addClip(hole, "Notch", svg("0 0 60 60", rect(0, 0, 60, 60, {255, 0, 255})), 180, 20);
  panel.setMask(&hole);
  SoftwareTarget kept(kW, kH);
  kept.draw(stage);
  const std::size_t withMask = kept.art().bytesThisFrame();
  const struct {
    const char* what;
    std::function<void()> change;
    bool maskDrawn;
  } cases[] = {
      {"nothing changes", [] {}, false},
      {"the content moves", [&] { panel.setX(130); }, false},
      {"the mask moves", [&] { hole.setX(210); }, true},
      {"a part of the mask hides", [&] { notch.setVisible(false); }, true},
      {"the mask turns", [&] { hole.setRotation(20); }, true},
      {"the mask goes back as it was",
       [&] {
         hole.setRotation(0);
         hole.setX(150);
         notch.setVisible(true);
       },
       true},
      {"the content moves back", [&] { panel.setX(100); }, false},
  };
  for (const auto& c : cases) {
    c.change();
    kept.draw(stage);
    SoftwareTarget fresh(kW, kH);
    fresh.draw(stage);
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) differ += kept.pixel(x, y) != fresh.pixel(x, y);
    }
    EXPECT_EQ(differ, 0) << c.what;
    if (c.maskDrawn) {
      EXPECT_EQ(kept.art().bytesThisFrame(), fresh.art().bytesThisFrame()) << c.what;
    } else {
      EXPECT_LT(kept.art().bytesThisFrame(), withMask) << c.what << ": the mask's art is drawn";
    }
  }
}

// In a window, a turning drawing is drawn from one picture while it turns, then rasterised
// sharp when it rests: exactly the picture a renderer drawing it only at rest shows.
TEST(ArtCacheTest, ATurningDrawingIsResampledWhileItTurnsAndSharpOnceItRests) {
  SoftwareTarget moving(kW, kH);
  moving.renderer().setResampleMoving(true);
  Stage stage;
  Clip& spinner =
      addClip(stage.screenLayer(), "Spinner",
              svg("-50 -50 100 100", rect(-50, -50, 100, 100, kBlue) +
                                         "<circle cx='30' cy='0' r='12' fill='#e8594a'/>"),
              300, 300);
  moving.draw(stage);
  const auto first = moving.art().rasterisations();
  for (int degrees = 1; degrees <= 90; ++degrees) {
    spinner.setRotation(degrees);
    moving.draw(stage);
    EXPECT_TRUE(near(moving.pixel(300, 300), kBlue)) << degrees;
    EXPECT_TRUE(moving.changed(stage)) << "a resampled picture is followed by a sharp one";
  }
  EXPECT_LE(moving.art().rasterisations() - first, 1u) << "one picture serves the whole turn";

  moving.draw(stage);  // at rest
  EXPECT_FALSE(moving.changed(stage));
  // Turning outside the window, it asks for no sharp picture after it.
  spinner.setPosition({-200, 300});
  moving.draw(stage);
  spinner.setRotation(120);
  EXPECT_FALSE(moving.changed(stage));
  moving.draw(stage);
  EXPECT_FALSE(moving.changed(stage));
  spinner.setPosition({300, 300});
  spinner.setRotation(90);
  moving.draw(stage);
  EXPECT_TRUE(moving.changed(stage)) << "back in the window, it turned";
  moving.draw(stage);  // at rest again
  SoftwareTarget still(kW, kH);
  still.draw(stage);
  for (int y = 230; y < 370; y += 3) {
    for (int x = 230; x < 370; x += 3) {
      ASSERT_EQ(moving.pixel(x, y), still.pixel(x, y)) << x << " " << y;
    }
  }
}

// A window is painted again only where art changed, and ends with the very picture a whole
// painting gives, whatever changed: moves, turns (resampled, then sharp at rest), alpha, hiding,
// restacking, masks, texts. Accelerated windows lose their pixels at every present; their
// picture must come whole all the same.
TEST_P(RendererTest, PaintingOnlyWhatChangedEndsWithTheWholePicture) {
  struct Change {
    const char* what;
    std::function<void(DisplayObject&)> apply;
  };
  auto at = [](DisplayObject& s, const char* name) -> DisplayObject& { return *s.find(name); };
  const Change changes[] = {
      {"moved", [&](DisplayObject& s) { at(s, "Bar").setX(163.5); }},
      {"turned", [&](DisplayObject& s) { at(s, "Bar").setRotation(41); }},
      {"scaled", [&](DisplayObject& s) { at(s, "Outer").setScale(2.2); }},
      {"faded", [&](DisplayObject& s) { at(s, "Faded").setAlpha(0.8); }},
      {"hidden", [&](DisplayObject& s) { at(s, "Mirrored").setVisible(false); }},
      {"restacked", [&](DisplayObject& s) { at(s, "Bar").toTop(); }},
      {"a mask moved", [&](DisplayObject& s) { at(s, "Hole").setX(230); }},
      {"a masked object moved", [&](DisplayObject& s) { at(s, "Glass").setY(380); }},
      {"new words",
       [&](DisplayObject& s) { static_cast<TextObject&>(at(s, "Words")).setText("Big words"); }},
      {"a word lit",
       [&](DisplayObject& s) { static_cast<TextObject&>(at(s, "Words")).setLitWord(3); }},
  };
  for (const auto& c : changes) {
    auto window = target();
    auto whole = target();
    if (!window || !whole) GTEST_SKIP() << GetParam().name << " renderer not available";
    window->renderer().setResampleMoving(true);
    window->renderer().setRedrawChangesOnly(true);
    Fixture f;
    DisplayObject& root = f.stage.screenLayer().childAt(0);
    window->frame(f.stage);
    c.apply(root);
    window->frame(f.stage);
    window->frame(f.stage);  // at rest
    whole->frame(f.stage, true);
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) differ += window->pixel(x, y) != whole->pixel(x, y);
    }
    EXPECT_EQ(differ, 0) << c.what;
  }
}

// The read-along's marker: under the lit word only, the words still dark on it, and gone again
// without a trace when the word goes dark, also where only changes are painted.
TEST_P(RendererTest, TheLitWordHasAMarkerUnderItAndNowhereElse) {
  auto t = target();
  if (!t) {
    GTEST_SKIP() << GetParam().name << " renderer not available";
  }
  Fixture f;
  const Rect box{f.text->x(), f.text->y(), f.text->width(), f.text->height()};
  t->draw(f.stage);
  std::vector<std::uint32_t> dark;
  for (int y = static_cast<int>(box.y); y < box.bottom(); ++y) {
    for (int x = static_cast<int>(box.x); x < box.right(); ++x) dark.push_back(t->pixel(x, y));
  }
  f.text->setLitWord(2);
  t->draw(f.stage);
  const auto word = textWordBox(*f.text, 2);
  ASSERT_TRUE(word);
  // The marker may reach a little past the letters, never into the next word.
  const Rect near{box.x + word->x - 8, box.y + word->y - 4, word->width + 16, word->height + 10};
  int marked = 0, elsewhere = 0, inkOnMarker = 0;
  std::size_t i = 0;
  for (int y = static_cast<int>(box.y); y < box.bottom(); ++y) {
    for (int x = static_cast<int>(box.x); x < box.right(); ++x) {
      const std::uint32_t before = dark[i++], after = t->pixel(x, y);
      if (before == after) continue;
      ++(near.contains({x + 0.5, y + 0.5}) ? marked : elsewhere);
      const Rgb c = channels(after);
      inkOnMarker += std::max({c.r, c.g, c.b}) < 100;
    }
  }
  EXPECT_GT(marked, 1000);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_GT(inkOnMarker, 50) << "the word's letters stay dark on the marker";
}

TEST(WindowFrames, AWordGoingDarkLeavesNoMarkerBehind) {
  OffscreenRenderer window(kW, kH);
  window.renderer().setRedrawChangesOnly(true);
  Fixture f;
  for (int word : {1, 3, 2, 0}) {
    f.text->setLitWord(word);
    window.renderer().drawFrame(f.stage);
  }
  SDL_RenderFlush(window.sdl());
  OffscreenRenderer whole(kW, kH);
  whole.draw(f.stage);
  int differ = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) differ += window.pixel(x, y) != whole.pixel(x, y);
  }
  EXPECT_EQ(differ, 0);
}

// Every renderer paints only what changed, and still shows the whole picture: an accelerated
// window, which loses its pixels at every present, as much as one that keeps them.
TEST_P(RendererTest, OnlyThePartThatChangedIsPaintedUnlessThePictureWasLost) {
  auto window = target();
  if (!window) GTEST_SKIP() << GetParam().name << " renderer not available";
  window->renderer().setRedrawChangesOnly(true);
  Fixture f;
  const long all = static_cast<long>(kW) * kH;
  window->frame(f.stage);
  EXPECT_EQ(window->renderer().paintedPixels(), all) << "the first picture is painted whole";

  window->frame(f.stage);
  EXPECT_EQ(window->renderer().paintedPixels(), 0) << "nothing changed";
  EXPECT_TRUE(near(window->pixel(375, 150), kBlue)) << "and the picture is still shown";

  f.stage.screenLayer().find("Bar")->setX(170);
  window->frame(f.stage);
  EXPECT_GT(window->renderer().paintedPixels(), 0);
  EXPECT_LT(window->renderer().paintedPixels(), all / 8) << "only around the bar";
  EXPECT_TRUE(near(window->pixel(170, 150), kRed));
  EXPECT_TRUE(near(window->pixel(375, 150), kBlue)) << "far from the bar, the picture stays";

  window->frame(f.stage, true);
  EXPECT_EQ(window->renderer().paintedPixels(), all) << "a lost picture is painted whole";
}

// A window hands the display only the part painted: every pixel that differs from the last
// picture lies in it, through moves, turns, fades and the sharp picture after a resampled one.
TEST_P(RendererTest, EveryPixelThatChangedLiesInThePaintedPart) {
  auto window = target();
  if (!window) GTEST_SKIP() << GetParam().name << " renderer not available";
  window->renderer().setRedrawChangesOnly(true);
  window->renderer().setResampleMoving(true);
  Screen s;
  Stage stage;
  DisplayObject& root = stage.setScreen(s.build());
  auto picture = [&] {
    std::vector<std::uint32_t> p(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) p[static_cast<size_t>(y) * kW + x] = window->pixel(x, y);
    }
    return p;
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a ball moved",
       [&] {
         root.find("Ball1")->setPosition({260, 230});
       }},
      {"a ball turned", [&] { root.find("Ball2")->setRotation(80); }},
      {"the box grown", [&] { root.find("Box")->setScale(1.3); }},
      {"the box faded", [&] { root.find("Box")->setAlpha(0.5); }},
      {"new words", [&] { static_cast<TextObject&>(*root.find("Label")).setText("A red ball"); }},
      {"a ball hidden", [&] { root.find("Ball1")->setVisible(false); }},
  };
  window->frame(stage);
  for (const Change& c : changes) {
    c.apply();
    // The change, then the sharp picture of what came to rest.
    for (const char* when : {"", ", at rest"}) {
      const auto before = picture();
      window->frame(stage);
      const auto after = picture();
      const SDL_Rect part = window->renderer().paintedPart();
      long outside = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const size_t i = static_cast<size_t>(y) * kW + x;
          const bool in = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
          if (before[i] != after[i] && !in) ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << c.what << when;
    }
  }
}

// In pixels that stay from frame to frame, what is far from a change is not touched at all.
TEST(WindowFrames, PixelsFarFromAChangeAreNotTouched) {
  OffscreenRenderer window(kW, kH);
  window.renderer().setRedrawChangesOnly(true);
  Fixture f;
  window.renderer().drawFrame(f.stage);
  auto poke = [&] {
    SDL_SetRenderDrawColor(window.sdl(), 255, 0, 255, 255);
    SDL_RenderDrawPoint(window.sdl(), 1100, 700);
    SDL_RenderFlush(window.sdl());
  };
  poke();
  f.stage.screenLayer().find("Bar")->setX(170);
  window.renderer().drawFrame(f.stage);
  SDL_RenderFlush(window.sdl());
  EXPECT_EQ(window.pixel(1100, 700), 0xffff00ffu) << "far from the bar, nothing was painted";
  EXPECT_TRUE(near(window.pixel(170, 150), kRed));
  EXPECT_EQ(window.pixel(72, 105), 0xff000000u) << "where the bar's end was: black again";

  window.renderer().drawFrame(f.stage, true);
  SDL_RenderFlush(window.sdl());
  EXPECT_EQ(window.pixel(1100, 700), 0xff000000u) << "a lost picture is painted whole";
}

TEST(ArtCacheTest, EvictsPastItsBudgetButNeverWhatTheFrameShows) {
  SoftwareTarget t(kW, kH);
  t.art().setBudget(1);
  Screen a, b;
  Stage stage;
  stage.setScreen(a.build());
  t.draw(stage);
  EXPECT_EQ(t.art().size(), 4u);
  EXPECT_TRUE(near(t.pixel(200, 200), {232, 89, 74}));
  stage.setScreen(b.build());
  t.draw(stage);
  EXPECT_TRUE(near(t.pixel(200, 200), {232, 89, 74}));
  EXPECT_EQ(t.art().size(), 4u);
  t.art().forget(*b.ball);  // upright and turned
  EXPECT_EQ(t.art().size(), 2u);
}

// Room for a picture is made before it is rasterised: the picture let go and the one made in its
// place are never held together.
TEST(ArtCacheTest, MakesRoomBeforeRasterising) {
  SoftwareTarget t(kW, kH);
  const auto red = svg("0 0 100 100", rect(0, 0, 100, 100, kRed));
  const auto blue = svg("0 0 100 100", rect(0, 0, 100, 100, kBlue));
  constexpr std::size_t kPicture = 100 * 100 * 4;
  t.art().setBudget(kPicture);
  for (const auto& art : {red, blue}) {
    Stage stage;
    addClip(stage.screenLayer(), "Card", art, 200, 200);
    t.draw(stage);
    EXPECT_TRUE(near(t.pixel(250, 250), art == red ? kRed : kBlue));
  }
  EXPECT_EQ(t.art().bytes(), kPicture);
  EXPECT_EQ(t.art().mostBytes(), kPicture);
}

// Memory is handed back once a new screen's art is made and the old screen's was let go, not for
// every picture dropped.
TEST(ArtCacheTest, AScreenOfArtLetGoIsToldOnceTheNewPictureIsMade) {
  SoftwareTarget t(kW, kH);
  t.art().setBudget(static_cast<std::size_t>(kW) * kH * 4);
  int told = 0;
  t.renderer().afterArtLetGo([&] { ++told; });
  const auto red = svg("0 0 1152 768", rect(0, 0, 1152, 768, kRed));
  const auto blue = svg("0 0 1152 768", rect(0, 0, 1152, 768, kBlue));
  const struct {
    std::shared_ptr<const Drawing> art;
    int told;  // after the screen is shown
  } screens[] = {{red, 0}, {blue, 1}, {red, 2}};
  for (const auto& screen : screens) {
    Stage stage;
    addClip(stage.screenLayer(), "Backdrop", screen.art, 0, 0);
    ASSERT_TRUE(t.renderer().newPicture(stage));
    t.draw(stage);
    EXPECT_FALSE(t.renderer().newPicture(stage)) << "nothing changed";
    EXPECT_EQ(told, screen.told);
  }
}

// Premultiplied colour in cairo's PNG writer must come back as the colour drawn.
TEST(OffscreenTest, WritesThePictureAsAPng) {
  OffscreenRenderer off(kW, kH);
  Stage stage;
  addClip(stage.screenLayer(), "Solid", svg("0 0 400 768", rect(0, 0, 400, 768, kRed)));
  addClip(stage.screenLayer(), "Faint", svg("0 0 400 768", rect(0, 0, 400, 768, kBlue)), 600, 0)
      .setAlpha(0.5);
  off.draw(stage, {0, 0, 0, 0});
  const auto file = std::filesystem::path(testing::TempDir()) / "renderer_test.png";
  off.writePng(file);

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), kW);
  EXPECT_EQ(cairo_image_surface_get_height(png), kH);
  const auto* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  auto at = [&](int x, int y) {
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  };
  EXPECT_EQ(at(200, 400), 0xff000000u | (204u << 16));
  EXPECT_NEAR(at(800, 400) >> 24, 128, 2);
  EXPECT_TRUE(near(at(800, 400), {16, 32, 104}, 2));  // premultiplied by one half
  EXPECT_EQ(at(500, 400), 0u);
  cairo_surface_destroy(png);
  std::filesystem::remove(file);

  EXPECT_THROW(off.writePng("/nonexistent-folder/shot.png"), std::runtime_error);
}

auto backendName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Renderers, RendererTest, testing::ValuesIn(kBackends), backendName);
INSTANTIATE_TEST_SUITE_P(Renderers, ArtCacheRuleTest, testing::ValuesIn(kBackends), backendName);
INSTANTIATE_TEST_SUITE_P(Accelerated, SameAsSoftwareTest,
                         testing::ValuesIn(std::begin(kBackends) + 1, std::end(kBackends)),
                         backendName);

}  // namespace
}  // namespace md
