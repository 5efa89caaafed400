// The shirts the build makes: drawings the game can load, all in the template's box, and the
// mirrored token's shirts the true mirror images of the others.
#include <gtest/gtest.h>

#include <memory>

#include "made_shirts.h"
#include "platform/scene/drawing.h"
#include "shirt_maker.h"
#include "svg_text.h"

namespace md::shirts {
namespace {

namespace fs = std::filesystem;

// Made once for the whole program: every test reads the same files.
const auto* const kMade = ::testing::AddGlobalTestEnvironment(new MadeShirts);

std::string made(const ShirtSet& set, int designIndex) {
  return madeFile(shirtFile(set, designIndex));
}

const ShirtSet& pageSet() { return shirtSets()[0]; }
const ShirtSet& boardSet() { return shirtSets()[1]; }
const ShirtSet& mirroredSet() { return shirtSets()[2]; }

TEST(ShirtFilesTest, NamedAsTheClipsNumberTheirFrames) {
  EXPECT_EQ(shirtFile(pageSet(), 0), fs::path("kit/shirts/page/shirt01.svg"));
  EXPECT_EQ(shirtFile(boardSet(), 29), fs::path("kit/shirts/board/shirt30.svg"));
  EXPECT_EQ(shirtFile(mirroredSet(), 0), fs::path("kit/shirts/board/shirt31.svg"));
  EXPECT_EQ(shirtFile(mirroredSet(), 29), fs::path("kit/shirts/board/shirt60.svg"));
}

TEST(ShirtFilesTest, EveryShirtIsADrawingInTheTemplatesBox) {
  const DesignTable table = loadDesignTable(MD_SHIRT_TEMPLATE_DIR);
  const Box box = loadTemplate(table).viewBox;
  for (const ShirtSet& set : shirtSets()) {
    for (int i = 0; i < kShirtCount; ++i) {
      const fs::path file = shirtFile(set, i);
      std::shared_ptr<const Drawing> d;
      ASSERT_NO_THROW(d = Drawing::fromSvg(made(set, i), file.string())) << file;
      EXPECT_DOUBLE_EQ(d->box().x, box.x) << file;
      EXPECT_DOUBLE_EQ(d->box().y, box.y) << file;
      EXPECT_DOUBLE_EQ(d->box().width, box.width) << file;
      EXPECT_DOUBLE_EQ(d->box().height, box.height) << file;
      EXPECT_TRUE(d->inkBox().has_value()) << file << " is blank";
    }
  }
}

// Pixels that disagree along anti-aliased edges, out of every pixel compared.
constexpr double kEdgeNoise = 0.005;

class MirroredShirtTest : public ::testing::TestWithParam<int> {};

// The outline: wherever the shirt has cloth, its mirrored twin has cloth at the mirrored place.
TEST_P(MirroredShirtTest, HasTheMirroredOutline) {
  const int i = GetParam();
  const auto plain = Drawing::fromSvg(made(boardSet(), i), "plain");
  const auto mirrored = Drawing::fromSvg(made(mirroredSet(), i), "mirrored");
  const Rect& b = plain->box();
  int compared = 0, differ = 0, cloth = 0;
  for (double y = b.y + 0.5; y < b.bottom(); y += 1) {
    for (double x = b.x + 0.5; x < b.right(); x += 1) {
      const bool here = plain->opaqueAt({x, y});
      cloth += here;
      differ += here != mirrored->opaqueAt({-x, y});
      ++compared;
    }
  }
  EXPECT_GT(cloth, compared / 4) << "too little shirt to compare";
  EXPECT_LE(differ, compared * kEdgeNoise) << differ << " of " << compared << " pixels";
}

// The motifs: the token mirrored on the board shows its mirrored shirt turned back, which must
// look just like the shirt it wears facing right, a fish still swimming and a seven still a seven.
TEST_P(MirroredShirtTest, ReadsTheRightWayRoundOnTheMirroredToken) {
  const int i = GetParam();
  const Box box = loadTemplate(loadDesignTable(MD_SHIRT_TEMPLATE_DIR)).viewBox;
  const Picture plain = render(made(boardSet(), i), box);
  const Picture mirrored = render(made(mirroredSet(), i), box);
  int differ = 0;
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      differ += !near(plain.argb[static_cast<size_t>(y * plain.width + x)],
                      mirrored.argb[static_cast<size_t>(y * plain.width + plain.width - 1 - x)]);
    }
  }
  EXPECT_LE(differ, plain.width * plain.height * kEdgeNoise)
      << differ << " of " << plain.width * plain.height << " pixels";
}

INSTANTIATE_TEST_SUITE_P(AllShirts, MirroredShirtTest, ::testing::Range(0, kShirtCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Shirt" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace md::shirts
