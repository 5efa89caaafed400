// The device program sleeps through the frames in which nothing would change and lets them pass
// unrun. The whole story must then go exactly as when every frame runs: the same screens,
// objects, lit words, sounds and answers, command by command.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "narrated_pages.h"
#include "platform/scene/clip.h"
#include "platform/scene/text_object.h"
#include "story_world.h"

namespace md {
namespace {

// Everything a script could see: the screen, the sounds, and every object as it stands.
std::string everything(test::StoryWorld& w) {
  std::ostringstream out;
  out << w.rt.frames() << " " << w.h.screen() << " " << w.h.playing() << "\n";
  w.rt.stage().root().forEach([&](DisplayObject& o) {
    out << o.name() << " " << o.x() << " " << o.y() << " " << o.rotation() << " " << o.scaleX()
        << " " << o.scaleY() << " " << o.alpha() << " " << o.visible() << " " << o.index();
    if (o.kind() == Kind::Clip) out << " frame " << static_cast<Clip&>(o).currentFrame();
    if (o.kind() == Kind::Text) out << " word " << static_cast<TextObject&>(o).litWord();
    out << "\n";
  });
  return out.str();
}

// The script's commands; `looks N S` waits N times S seconds, looking after each wait.
std::vector<std::string> lines(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first, seconds;
    int times = 0;
    if (words >> first && first == "looks" && words >> times >> seconds) {
      for (int i = 0; i < times; ++i) out.push_back("wait " + seconds);
    } else if (!line.empty()) {
      out.push_back(line);
    }
  }
  return out;
}

// Two programs from the same store, one running every frame and one letting the quiet frames
// pass, compared after every command.
struct Twins {
  explicit Twins(const MemoryStore& start = {})
      : every(start, test::builtManifest()), skipping(start, test::builtManifest()) {
    skipping.h.skipQuietFrames(true);
    const HandlerKey counter{&ranEvery, 0, Event::FrameEnd};
    every.rt.onFrameEnd(counter, [this] { ++ranEvery; });
    skipping.rt.onFrameEnd(counter, [this] {
      ++ranSkipping;
      skipping.rt.nothingUntil(Runtime::kForever);
    });
  }
  void run(const std::string& script) {
    for (const std::string& line : lines(script)) {
      SCOPED_TRACE(line);
      std::ostringstream a, b;
      ASSERT_TRUE(every.h.execute(line, a)) << a.str();
      skipping.h.execute(line, b);
      ASSERT_EQ(b.str(), a.str());
      ASSERT_EQ(everything(skipping), everything(every));
    }
  }
  // Where the story rests, its frames are slept through.
  void expectRests() const { EXPECT_LT(ranSkipping, ranEvery * 9 / 10); }

  test::StoryWorld every;
  test::StoryWorld skipping;
  int ranEvery = 0, ranSkipping = 0;
};

MemoryStore onTheBoard(std::int64_t page, std::int64_t square) {
  MemoryStore s;
  s.setAll({{"My_CurrentLocation", square},
            {"My_CurrentPage", page},
            {"My_ShirtCount", 3},
            {"My_ShirtSelection", 2},
            {"My_LostPoster", 0}});
  return s;
}

TEST(QuietFrames, TheMenusTheBoardAndAPresentGoAsWhenEveryFrameRuns) {
  Twins twins(onTheBoard(1, 0));
  twins.run(R"(until screen MainMenu 6
looks 8 0.5
tap Title.Spinner
looks 6 0.5
tap ShirtSelect
until screen Page3 1
looks 12 0.25
tap BackArrow
until screen MainMenu 3
tap Title.PlayButton
until screen Page1 12
looks 20 0.25
tap Activate
wait 0.6
random 0.3
swipe SpinnerSwipe 1
until screen Page2 25
looks 12 0.25
until quiet Nar_Page2A 10
tap Ribbon
looks 8 0.5
until quiet Nar_Page2B 10
tap BackArrow
until screen MainMenu 3
looks 4 0.5
)");
  twins.expectRests();
}

TEST(QuietFrames, APageWithAnimationsAndTheBackgroundGoAsWhenEveryFrameRuns) {
  Twins twins(onTheBoard(1700, 14));
  twins.run(R"(until screen MainMenu 6
tap Title.PlayButton
until screen Page1700 10
looks 24 0.25
deactivate
wait 2
activate
until screen Page1700 10
looks 4 0.5
)");
}

// Every narrated page, read, solved and left as a child would, the read-along looked at as the
// voice goes on.
TEST(QuietFrames, EveryPageGoesAsWhenEveryFrameRuns) {
  Twins twins;
  twins.run("until screen MainMenu 6");
  for (const test::NarratedPage& page : test::narratedPages()) {
    SCOPED_TRACE(page.label);
    for (test::StoryWorld* w : {&twins.every, &twins.skipping}) {
      w->game.sounds().KillMusic();
      w->game.router().show(page.label);
      w->h.frame();
    }
    std::string script = "looks 6 0.25\n";
    if (page.label == "Page5") script += "until quiet Nar_ThisIsTheStory 10\n";
    script += "until quiet " + page.narration('A') + " 10\nwait 0.1\n";
    for (const std::string& command : page.solution) script += command + "\n";
    script += "looks 8 0.25\nuntil quiet " + page.narration('B') + " 10\nlooks 3 0.5\n";
    twins.run(script);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace md
