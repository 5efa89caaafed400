/*
 * Checks how a Clip selects, advances and halts its frames. The frames clipOf builds differ only
 * in width, so the first test can tell them apart by their art, while the other two put a
 * four-frame clip on the screen of a World, let its time run and read back the frame number.
 */
#include <gtest/gtest.h>

#include "support.h"

namespace md {
namespace {

std::unique_ptr<Clip> clipOf(int frames) {
  auto c = std::make_unique<Clip>("clip");
  for (int i = 0; i < frames; ++i) c->addFrame(test::rectDrawing(0, 0, 10 + i, 10));
  return c;
}

TEST(Clips, ShowFramesByNumberOrLabel) {
  auto c = clipOf(3);
  c->setLabel("Scared", 3);
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_TRUE(c->gotoAndStop("Scared"));
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_FALSE(c->gotoAndStop("Happy"));  // an unknown label changes nothing
  EXPECT_EQ(c->currentFrame(), 3);
  // Numbers outside the clip's range land on its nearest end: with three frames, 9 gives frame 3
  // and 0 gives frame 1.
  c->gotoAndStop(9);
  EXPECT_EQ(c->currentFrame(), 3);
  c->gotoAndStop(0);
  EXPECT_EQ(c->currentFrame(), 1);
  // Each frame's art is the clip's own.
  EXPECT_DOUBLE_EQ(c->art()->box().width, 10);
  c->gotoAndStop(2);
  EXPECT_DOUBLE_EQ(c->art()->box().width, 11);
}

TEST(Clips, AnimateAtTheirOwnRate) {
  struct Case {
    const char* name;
    double rate;
    bool loop;
    int startFrame;
    double seconds;
    int expected;
    bool stillPlaying;
  };
  // A looping clip wraps modulo its four frames: 10 steps from frame 1 leave 10 % 4 = 2, so frame
  // 3. Part steps don't show: 12 fps for 0.2 s is 2.4 steps, also frame 3.
  const Case cases[] = {
      {"30 fps for a third of a second", 30, true, 1, 1.0 / 3, 1 + 10 % 4, true},
      {"wraps round", 24, true, 1, 0.5, 1 + 12 % 4, true},
      {"stops on the last frame", 24, false, 2, 1, 4, false},
      {"12 fps, one frame a fifth of a second", 12, true, 1, 0.2, 3, true},
  };
  for (const Case& c : cases) {
    test::World w;
    Clip& clip = test::add(w.screen(), clipOf(4));
    clip.setRate(c.rate);
    clip.setLooping(c.loop);
    clip.gotoAndPlay(c.startFrame);
    w.seconds(c.seconds);
    EXPECT_EQ(clip.currentFrame(), c.expected) << c.name;
    EXPECT_EQ(clip.playing(), c.stillPlaying) << c.name;
  }
}

TEST(Clips, AStoppedClipStaysAndHiddenClipsStillRun) {
  test::World w;
  Clip& clip = test::add(w.screen(), clipOf(4));
  clip.setRate(60);
  clip.play();
  clip.setVisible(false);
  w.frames(2);
  EXPECT_EQ(clip.currentFrame(), 3);
  clip.stop();
  w.frames(5);
  EXPECT_EQ(clip.currentFrame(), 3);
}

}  // namespace
}  // namespace md
