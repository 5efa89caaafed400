// The device program sleeps through the frames in which nothing would change and lets them pass
// unrun. The whole story must then go exactly as when every frame runs: the same screens,
// objects, lit words, sounds and answers, command by command.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

// Runs the script on two programs from the same store, one running every frame and one letting
// the quiet frames pass, and compares them after every command; how many frames the second ran.
void expectTheSame(const MemoryStore& start, const std::string& script) {
  test::StoryWorld every{start, test::builtManifest()};
  test::StoryWorld skipping{start, test::builtManifest()};
  skipping.h.skipQuietFrames(true);
  int ranEvery = 0, ranSkipping = 0;
  const HandlerKey counter{&ranEvery, 0, Event::FrameEnd};
  every.rt.onFrameEnd(counter, [&] { ++ranEvery; });
  skipping.rt.onFrameEnd(counter, [&] {
    ++ranSkipping;
    skipping.rt.nothingUntil(Runtime::kForever);
  });
  for (const std::string& line : lines(script)) {
    SCOPED_TRACE(line);
    std::ostringstream a, b;
    ASSERT_TRUE(every.h.execute(line, a)) << a.str();
    skipping.h.execute(line, b);
    ASSERT_EQ(b.str(), a.str());
    ASSERT_EQ(everything(skipping), everything(every));
  }
  // Where the story rests, its frames are slept through.
  EXPECT_LT(ranSkipping, ranEvery * 9 / 10);
}

MemoryStore onTheBoard(std::int64_t page, std::int64_t square) {
  MemoryStore s;
  s.setAll({{"My_CurrentLocation", square},
            {"My_CurrentPage", page},
            {"My_ShirtCount", 3},
            {"My_ShirtSelection", 2},
            {"My_LostPoster", 0}});
  return s;
}

TEST(QuietFrames, TheOpeningPagesAndAFirstSpinGoAsWhenEveryFrameRuns) {
  expectTheSame({}, R"(until screen MainMenu 6
wait 4
tap Title.Spinner
wait 3
tap Title.PlayButton
until screen Page5 1
looks 8 0.25
until quiet Nar_ThisIsTheStory 10
wait 0.1
until quiet Nar_Page5A 10
wait 0.1
tap Highlighter
wait 0.1
until quiet Nar_Page5B 10
wait 1.2
tap NextArrow
until screen Page6 1
until quiet Nar_Page6A 10
wait 0.1
tap Butterfly1
wait 2.9
until quiet Nar_Page6B 10
wait 1.2
tap NextArrow
until screen Page7 1
until quiet Nar_Page7A 10
wait 3.2
tap Mibbet
wait 3.1
until quiet Nar_Page7B 10
wait 1.2
tap NextArrow
until screen Page1 1
looks 20 0.25
tap Activate
wait 0.6
random 0.3
swipe SpinnerSwipe 1
until screen Page2 20
until quiet Nar_Page2A 10
wait 0.1
tap Ribbon
wait 1
until quiet Nar_Page2B 10
wait 1.2
tap NextArrow
until screen Page1 1
wait 3
tap BackButton
until screen MainMenu 2
tap ShirtSelect
until screen Page3 1
looks 16 0.25
)");
}

TEST(QuietFrames, PagesWithAnimationsAndTheBackgroundGoAsWhenEveryFrameRuns) {
  expectTheSame(onTheBoard(1700, 14), R"(until screen MainMenu 6
tap Title.PlayButton
until screen Page1700 10
looks 24 0.25
deactivate
wait 2
activate
until screen Page1700 10
wait 3
)");
  expectTheSame(onTheBoard(3000, 30), R"(until screen MainMenu 6
tap Title.PlayButton
until screen Page3000 10
until quiet Nar_Page3000A 10
wait 0.1
tap MibbetButton
wait 0.1
until quiet Nar_Page3000B 10
wait 1.2
tap NextArrow
until screen Page3100 1
until quiet Nar_Page3100A 10
wait 1.5
tap Highlighter
wait 0.1
until quiet Laughter 10
wait 0.1
until quiet Nar_Page3100B 10
wait 1.2
tap NextArrow
until screen Page3200 1
until quiet Nar_Page3200A 10
wait 1.6
drag PullString1 576 600 0.5
wait 0.1
until quiet Nar_Page3200B 10
wait 0.1
until quiet Nar_TheEnd 10
wait 1.2
tap NextArrow
until screen MainMenu 1
wait 5
)");
}

}  // namespace
}  // namespace md
