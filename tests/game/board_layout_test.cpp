/*
 * Checks how BoardLayout poses the board: where Dorran stands, which way he faces and in which
 * shirt frame, which props are faded or hidden, and how the layers stack. The fixture builds a
 * tree of plain box clips under the names the layout looks for and lays a BoardLayout over it. A
 * test then calls ResetBoard, SortLayers or LayerOrderSpin and reads the tree back. ResetBoard
 * also hands back the square's region through its last argument. Tests that place Dorran on
 * several squares rebuild the tree in between, so that no case is judged on changes left by the
 * one before.
 */
#include "board/board_layout.h"

#include <gtest/gtest.h>

#include "platform/scene/drawing.h"
#include "platform/scene/scene_file.h"

namespace md {
namespace {

std::unique_ptr<Clip> clip(const std::string& name, int frames = 1) {
  auto c = std::make_unique<Clip>(name);
  auto art = Drawing::fromSvg(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' "
      "height='10'/></svg>",
      "box");
  // The frames share one drawing, because the tests read frame numbers and not what is drawn.
  for (int i = 0; i < frames; ++i) c->addFrame(art);
  return c;
}

// A board with every object the layout drives, in authored order.
struct Board : ::testing::Test {
  DisplayObject root{"GameBoard"};
  std::unique_ptr<BoardLayout> layout;
  int layerOrder = 1;

  void SetUp() override {
    // SetUp also runs in the middle of a test, so the old layout goes first, before the tree it
    // was built on is emptied.
    layout.reset();
    root.clearChildren();  // each case starts from the authored board
    for (const char* n :
         {"Blackout", "Background", "Present1", "Bell", "Present2", "Present3", "Gate", "Fog",
          "BigBuilding", "Alley", "LogSlide", "RainCloud", "BigSpinner", "Activate", "FirstRun"}) {
      root.addChild(clip(n));
    }
    DisplayObject& boy = root.addChild(std::make_unique<DisplayObject>("MapBoy"));
    boy.setPosition({50, 50});
    DisplayObject& figure = boy.addChild(std::make_unique<DisplayObject>("Figure"));
    // Long enough for the left-facing shirts, which lie 30 frames after the right-facing ones.
    figure.addChild(clip("MyShirt", 60));
    figure.addChild(clip("Arm", 3));
    DisplayObject& top = root.addChild(std::make_unique<DisplayObject>("TopStuff"));
    top.addChild(clip("Thorns"));
    DisplayObject& fence = root.addChild(std::make_unique<DisplayObject>("Fence"));
    fence.addChild(clip("Poster")).setAlpha(0.2);
    DisplayObject& boards = root.addChild(std::make_unique<DisplayObject>("Boards"));
    boards.addChild(clip("Board1")).setPosition({0, -10});
    boards.addChild(clip("Board2")).setPosition({0, 10});
    layout = std::make_unique<BoardLayout>(root, "Board.json");
  }
  // A path may skip a level: MapBoy.MyShirt finds the shirt although it sits under Figure. The
  // name must exist in the tree, as the result is dereferenced at once.
  DisplayObject& at(const char* path) { return *findPath(root, path); }
  // Gives the last n children from bottom to top, since later children lie over earlier ones. n
  // must not exceed the child count, or the unsigned subtraction wraps.
  std::vector<std::string> topmost(size_t n) {
    std::vector<std::string> out;
    for (size_t i = root.childCount() - n; i < root.childCount(); ++i)
      out.push_back(root.childAt(i).name());
    return out;
  }
};

TEST_F(Board, DorranRestsOnTheStoredSquareFacingItsWayInTheRightShirt) {
  struct Case {
    int square;
    Point at;
    double scaleX;
    int shirtFrame;  // with shirt 7 selected
    int group;
  };
  // Facing right, the shirt frame is the selection itself; facing left it is the selection plus
  // 30, so shirt 7 gives 37 on squares 11 and 21. Squares 10 and 22 belong to region 2 but face
  // right.
  const Case cases[] = {{0, {215, 525}, 1, 7, 1},    {10, {933, 461}, 1, 7, 2},
                        {11, {848, 418}, -1, 37, 2}, {21, {158, 201}, -1, 37, 2},
                        {22, {225, 121}, 1, 7, 2},   {28, {770, 298}, 1, 7, 3}};
  for (const Case& c : cases) {
    SetUp();
    layout->ResetBoard(c.square, 7, false, layerOrder);
    EXPECT_EQ(at("MapBoy").x(), c.at.x) << c.square;
    EXPECT_EQ(at("MapBoy").y(), c.at.y) << c.square;
    EXPECT_EQ(at("MapBoy").scaleX(), c.scaleX) << c.square;
    EXPECT_EQ(static_cast<Clip&>(at("MapBoy.MyShirt")).currentFrame(), c.shirtFrame) << c.square;
    EXPECT_EQ(layerOrder, c.group) << c.square;
  }
}

TEST_F(Board, EachSquaresPropsLookAsTheyShouldAtRest) {
  layout->ResetBoard(4, 1, false, layerOrder);
  EXPECT_EQ(at("Bell").alpha(), 0);
  EXPECT_TRUE(at("Bell").visible());  // faded, so the next step can bring it back
  EXPECT_EQ(static_cast<Clip&>(at("MapBoy.Arm")).currentFrame(), 3);
  SetUp();
  layout->ResetBoard(24, 1, false, layerOrder);
  EXPECT_EQ(at("Boards.Board1").x(), 25);
  EXPECT_EQ(at("Boards.Board2").y(), 44);
  for (const auto& [square, hidden] :
       std::vector<std::pair<int, const char*>>{{3, "Present1"},
                                                {13, "Present2"},
                                                {27, "Present3"},
                                                {14, "Fog"},
                                                {23, "TopStuff.Thorns"},
                                                {30, "Gate"}}) {
    SetUp();
    layout->ResetBoard(square, 1, false, layerOrder);
    EXPECT_FALSE(at(hidden).visible()) << square;
    EXPECT_EQ(static_cast<Clip&>(at("MapBoy.Arm")).currentFrame(), 1) << square;
  }
}

TEST_F(Board, ASquareWithoutARestingPlaceChangesOnlyThePoster) {
  for (int square : {9, 29, 31, -1}) {
    SetUp();
    // Starts from 2 and not the fixture's 1, so that writing region 1 for square 9 would show.
    layerOrder = 2;
    layout->ResetBoard(square, 5, true, layerOrder);
    EXPECT_EQ(at("Fence.Poster").alpha(), 1) << square;
    EXPECT_EQ(at("MapBoy").x(), 50) << square;
    EXPECT_EQ(layerOrder, 2) << square;
  }
  SetUp();
  layout->ResetBoard(0, 1, false, layerOrder);
  EXPECT_EQ(at("Fence.Poster").alpha(), 0.2);  // as drawn until the poster is up
}

TEST_F(Board, EachRegionStacksItsForegroundAboveDorran) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {1, {"BigSpinner", "Activate", "MapBoy", "TopStuff", "FirstRun"}},
      {2,
       {"BigSpinner", "Activate", "MapBoy", "BigBuilding", "Alley", "Fog", "TopStuff", "FirstRun"}},
      {3, {"BigSpinner", "Activate", "MapBoy", "LogSlide", "Fence", "TopStuff", "RainCloud"}},
  };
  for (const auto& [group, order] : cases) {
    // There is no SetUp between these cases: each sort starts from the order the last one left and
    // must still give the full stack.
    layout->SortLayers(group);
    EXPECT_EQ(topmost(order.size()), order) << group;
    EXPECT_EQ(at("Blackout").index(), 0) << group;
  }
  layout->LayerOrderSpin();
  EXPECT_EQ(topmost(2), (std::vector<std::string>{"Blackout", "BigSpinner"}));
  // Takes the order of all the children, so that a move anywhere in the stack would show.
  const auto before = topmost(root.childCount());
  layout->SortLayers(4);  // no such region: nothing changes
  EXPECT_EQ(topmost(root.childCount()), before);
}

}  // namespace
}  // namespace md
