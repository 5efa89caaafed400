#include "platform/display/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/story_texts.h"
#include "platform/scene/drawing.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/text_object.h"

namespace md {
namespace {

int words(const std::string& line) {
  std::istringstream in(line);
  int n = 0;
  for (std::string w; in >> w;) ++n;
  return n;
}

std::vector<std::string> linesOf(const std::string& words, double width, double size) {
  TextObject t("Words");
  t.setText(words);
  t.setBox(width, 150);
  t.setFontSize(size);
  t.setAlign(TextAlign::Centre);
  return textLines(t);
}

// Where a greedy wrap would leave one word alone, the lines are balanced; what fits on one line
// stays on one line, and no word is lost or moved to a further line.
TEST(TextLayout, LinesAreBalancedWithoutAddingALine) {
  const struct {
    const char* words;
    double width;
    size_t lines;
  } cases[] = {
      {"Mibbet spots a pretty butterfly. Can you tap the butterfly?", 940, 2},
      {"Where did Mibbet go? Can you tap Mibbet when she comes back?", 940, 2},
      {"Here is the gate.", 940, 1},
      {"A present for Dorran! Can you pull off the ribbon?", 700, 2},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = linesOf(c.words, c.width, 42);
    ASSERT_EQ(lines.size(), c.lines) << c.words;
    std::string joined;
    for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, c.words);
    if (lines.size() > 1) {
      EXPECT_GT(words(lines.back()), 2) << c.words << ": " << lines.back();
    }
  }
}

// Every printed text of every screen, with the words it is given, leaves no word alone on a line
// and fits its box.
TEST(TextLayout, NoScreenLeavesAWordAloneOnALineOrCutsItsLinesOff) {
  const StoryTexts texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
  DrawingLibrary drawings{
      std::vector<std::filesystem::path>{MD_ASSET_DIR "/art", MD_GENERATED_DIR "/art"}};
  SceneLoader scenes{MD_ASSET_DIR "/scenes", drawings,
                     [&](std::string_view k) { return texts.find(k); }};
  for (const auto& entry : std::filesystem::directory_iterator(MD_ASSET_DIR "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    const std::string file = entry.path().filename().string();
    const auto root = scenes.load(file);
    std::function<void(const DisplayObject&)> walk = [&](const DisplayObject& o) {
      if (const auto* t = dynamic_cast<const TextObject*>(&o); t && !t->text().empty()) {
        const std::vector<std::string> lines = textLines(*t);
        EXPECT_LE(textHeight(*t), t->height()) << file << " " << o.name() << ": " << t->text();
        for (const auto& line : lines) {
          if (lines.size() > 1) {
            EXPECT_GT(words(line), 1) << file << " " << o.name() << ": " << line;
          }
        }
      }
      for (size_t i = 0; i < o.childCount(); ++i) walk(o.childAt(i));
    };
    walk(*root);
  }
}

}  // namespace
}  // namespace md
