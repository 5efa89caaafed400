// The shirts shown on something of their own: the present box's big reveal and the wardrobe's
// picker cards. Each must be a drawing centred on its origin, at the size its screen lays out
// for, showing its own shirt and no other.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "made_shirts.h"
#include "platform/scene/drawing.h"
#include "shirt_maker.h"

namespace md::shirts {
namespace {

namespace fs = std::filesystem;

const ShirtShowcase& showcaseIn(const std::string& folder) {
  for (const ShirtShowcase& s : showcases()) {
    if (s.folder == folder) return s;
  }
  throw std::runtime_error("no showcase in " + folder);
}

TEST(ShowcaseFilesTest, NamedAsTheClipsNumberTheirFrames) {
  EXPECT_EQ(showcaseFile(showcaseIn("present"), 0), fs::path("kit/shirts/present/shirt01.svg"));
  EXPECT_EQ(showcaseFile(showcaseIn("present"), 29), fs::path("kit/shirts/present/shirt30.svg"));
  EXPECT_EQ(showcaseFile(showcaseIn("picker"), 0), fs::path("kit/shirts/picker/picker01.svg"));
  EXPECT_EQ(showcaseFile(showcaseIn("picker"), 29), fs::path("kit/shirts/picker/picker30.svg"));
}

// How each showcase is laid out on its screen.
struct Layout {
  const char* folder;
  double maxSide;                       // of the drawing's box: picker cards stand 101 apart
  double minShirtScale, maxShirtScale;  // the shirt's width over the page shirt's
};

constexpr std::array kLayouts = {
    Layout{"present", 1e9, 1.6, 2.0},
    Layout{"picker", 94, 0.35, 0.5},
};

// Every showcase drawing at about 300 pixels across, whatever its size in units, so that shirts
// seen small still show their patterns.
struct Shown {
  double pixelsPerUnit;
  Box box;
  std::vector<Picture> pictures;  // in shirt order
};

Shown show(const ShirtShowcase& s) {
  Shown shown{300 / s.viewBox.width, s.viewBox, {}};
  for (int i = 0; i < kShirtCount; ++i) {
    shown.pictures.push_back(render(madeFile(showcaseFile(s, i)), s.viewBox, shown.pixelsPerUnit));
  }
  return shown;
}

// Where the pictures differ from one another: the shirt, as what lies around it is the same for
// every shirt.
std::vector<bool> shirtPixels(const Shown& shown) {
  const Picture& first = shown.pictures.front();
  std::vector<bool> shirt(first.argb.size(), false);
  for (const Picture& p : shown.pictures) {
    for (size_t k = 0; k < shirt.size(); ++k)
      shirt[k] = shirt[k] || !near(p.argb[k], first.argb[k]);
  }
  return shirt;
}

// The share of opaque pixels in each of 512 colour bins.
using Histogram = std::array<double, 512>;

Histogram coloursOf(const Picture& p, const std::vector<bool>* only = nullptr) {
  Histogram h{};
  double count = 0;
  for (size_t k = 0; k < p.argb.size(); ++k) {
    const std::uint32_t c = p.argb[k];
    if ((c >> 24) < 250 || (only && !(*only)[k])) continue;
    h[((c >> 21) & 0x7) << 6 | ((c >> 13) & 0x7) << 3 | ((c >> 5) & 0x7)] += 1;
    ++count;
  }
  for (double& v : h) v /= count > 0 ? count : 1;
  return h;
}

double distance(const Histogram& a, const Histogram& b) {
  double d = 0;
  for (size_t k = 0; k < a.size(); ++k) d += std::abs(a[k] - b[k]);
  return d;
}

class ShowcaseTest : public ::testing::TestWithParam<Layout> {
 protected:
  const ShirtShowcase& showcase = showcaseIn(GetParam().folder);
};

TEST_P(ShowcaseTest, EveryFileIsADrawingCentredOnItsOrigin) {
  for (int i = 0; i < kShirtCount; ++i) {
    const fs::path file = showcaseFile(showcase, i);
    std::shared_ptr<const Drawing> d;
    ASSERT_NO_THROW(d = Drawing::fromSvg(madeFile(file), file.string())) << file;
    EXPECT_DOUBLE_EQ(d->box().x + d->box().width / 2, 0) << file;
    EXPECT_DOUBLE_EQ(d->box().y + d->box().height / 2, 0) << file;
    EXPECT_LE(d->box().width, GetParam().maxSide) << file;
    EXPECT_LE(d->box().height, GetParam().maxSide) << file;
    EXPECT_TRUE(d->inkBox().has_value()) << file << " is blank";
  }
}

TEST_P(ShowcaseTest, TheShirtIsNearTheMiddleAtItsSize) {
  const Shown shown = show(showcase);
  const std::vector<bool> shirt = shirtPixels(shown);
  const int w = shown.pictures.front().width;
  int left = w, right = -1, top = shown.pictures.front().height, bottom = -1;
  for (size_t k = 0; k < shirt.size(); ++k) {
    if (!shirt[k]) continue;
    const int x = static_cast<int>(k) % w, y = static_cast<int>(k) / w;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  ASSERT_GE(right, left) << "every shirt looks the same";
  const double u = shown.pixelsPerUnit;
  const double width = (right + 1 - left) / u;
  const double centreX = shown.box.x + (left + right + 1) / 2.0 / u;
  const double centreY = shown.box.y + (top + bottom + 1) / 2.0 / u;
  const auto page = Drawing::fromSvg(madeFile(shirtFile(shirtSets()[0], 0)), "page shirt");
  ASSERT_TRUE(page->inkBox().has_value());
  EXPECT_GE(width / page->inkBox()->width, GetParam().minShirtScale);
  EXPECT_LE(width / page->inkBox()->width, GetParam().maxShirtScale);
  EXPECT_LE(std::abs(centreX), 3);
  EXPECT_LE(std::abs(centreY), 0.1 * shown.box.height);
}

// Each picture looks more like its own page shirt than like any other, and no two are alike.
TEST_P(ShowcaseTest, ShowsItsOwnShirtAndNoOther) {
  const Shown shown = show(showcase);
  const std::vector<bool> shirt = shirtPixels(shown);
  const Box pageBox = loadTemplate(loadDesignTable(MD_SHIRT_TEMPLATE_DIR)).viewBox;
  std::vector<Histogram> pages;
  for (int i = 0; i < kShirtCount; ++i) {
    pages.push_back(coloursOf(render(madeFile(shirtFile(shirtSets()[0], i)), pageBox, 1.5)));
  }
  std::vector<Histogram> shownColours;
  for (const Picture& p : shown.pictures) shownColours.push_back(coloursOf(p, &shirt));
  for (int i = 0; i < kShirtCount; ++i) {
    int nearest = 0;
    for (int j = 1; j < kShirtCount; ++j) {
      if (distance(shownColours[i], pages[j]) < distance(shownColours[i], pages[nearest])) {
        nearest = j;
      }
    }
    EXPECT_EQ(nearest, i) << showcaseFile(showcase, i) << " looks like shirt " << nearest + 1;
  }
  const Picture& any = shown.pictures.front();
  for (int a = 0; a < kShirtCount; ++a) {
    for (int b = a + 1; b < kShirtCount; ++b) {
      int differ = 0, area = 0;
      for (size_t k = 0; k < any.argb.size(); ++k) {
        if (!shirt[k]) continue;
        ++area;
        differ += !near(shown.pictures[a].argb[k], shown.pictures[b].argb[k]);
      }
      EXPECT_GE(differ, area / 10) << "pictures " << a + 1 << " and " << b + 1 << " look alike";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Showcases, ShowcaseTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.folder);
                         });

}  // namespace
}  // namespace md::shirts
