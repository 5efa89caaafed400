#include "platform/scene/scene_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/common/errors.h"

namespace md {
namespace {

struct SceneFiles : ::testing::Test {
  DrawingLibrary drawings{std::string(MD_FIXTURE_DIR) + "/art"};
  SceneLoader loader{std::string(MD_FIXTURE_DIR) + "/scenes", drawings,
                     [](std::string_view key) -> std::optional<std::string> {
                       if (key == "Nar_Page100A") return "Can you lift the bucket?";
                       return std::nullopt;
                     }};

  // The error a scene text raises, or "" when it loads.
  std::string errorOf(const std::string& json) {
    try {
      loader.parse(json, "Bad.json");
    } catch (const AssetError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SceneFiles, BuildTheTreeAsDrawn) {
  auto root = loader.load("Page.json");
  Clip& bucket = requireClip(*root, "Bucket", "Page.json");
  EXPECT_EQ(bucket.totalFrames(), 3);
  EXPECT_EQ(bucket.currentFrame(), 2);
  EXPECT_EQ(bucket.art(), nullptr);  // an empty frame
  EXPECT_TRUE(bucket.playing());
  EXPECT_DOUBLE_EQ(bucket.rate(), 12);
  EXPECT_DOUBLE_EQ(bucket.x(), 684);
  EXPECT_DOUBLE_EQ(bucket.rotation(), -10);
  EXPECT_DOUBLE_EQ(bucket.alpha(), 0.5);
  EXPECT_FALSE(require(*root, "Background", "Page.json").inputEnabled());
  EXPECT_FALSE(require(*root, "Head", "Page.json").childrenInputEnabled());

  TextObject& text = requireText(*root, "Text1", "Page.json");
  EXPECT_EQ(text.text(), "Can you lift the bucket?");
  EXPECT_EQ(text.colour(), 0x224466u);
  EXPECT_EQ(text.align(), TextAlign::Centre);
  EXPECT_DOUBLE_EQ(text.width(), 500);

  EXPECT_EQ(require(*root, "Lens", "Page.json").mask(), &require(*root, "Hole", "Page.json"));
}

// A text taken from the story is read aloud by that narration; a glow drawn behind it can
// say that it does not light its words.
TEST_F(SceneFiles, AStoryTextKnowsTheVoiceThatReadsIt) {
  auto root = loader.parse(R"({"name": "Page", "children": [
      {"name": "Text1", "kind": "text", "story": "Nar_Page100A"},
      {"name": "Glow", "kind": "text", "story": "Nar_Page100A", "readAlong": false},
      {"name": "Label", "kind": "text", "text": "Hello"}]})",
                           "Story.json");
  const TextObject& text = requireText(*root, "Text1", "Story.json");
  EXPECT_EQ(text.voice(), "Nar_Page100A");
  EXPECT_TRUE(text.readsAlong());
  EXPECT_EQ(text.litWord(), 0);
  EXPECT_FALSE(requireText(*root, "Glow", "Story.json").readsAlong());
  EXPECT_EQ(requireText(*root, "Label", "Story.json").voice(), "");
  EXPECT_NE(errorOf(R"({"name": "P", "children": [{"name": "T", "kind": "text",
                        "readAlong": "yes"}]})"),
            "");
}

TEST_F(SceneFiles, PrefabsAreLaidInWithTheValuesOfTheirUse) {
  auto root = loader.load("Page.json");
  DisplayObject& eyes = require(*root, "Head.DorranEyes", "Page.json");
  EXPECT_DOUBLE_EQ(eyes.x(), 5);
  EXPECT_FALSE(eyes.visible());
  Clip& pupils = requireClip(*root, "DorranEyes.Pupils", "Page.json");
  EXPECT_EQ(pupils.frameOf("Wide"), 2);
  EXPECT_DOUBLE_EQ(pupils.x(), 20);
  EXPECT_EQ(findPath(*root, "Eyes"), nullptr);  // renamed by its use
}

TEST_F(SceneFiles, OverridesSetValuesInsideAPrefab) {
  auto root = loader.parse(
      R"({"name": "Sheet", "children": [{"prefab": "eyes", "name": "A",
          "overrides": {"Pupils": {"frame": "Wide", "x": 7}, "EyeColor": {"visible": false,
                                                                      "name": "Iris"}}}]})",
      "Sheet.json");
  EXPECT_EQ(requireClip(*root, "A.Pupils", "Sheet.json").currentFrame(), 2);
  EXPECT_DOUBLE_EQ(require(*root, "A.Pupils", "Sheet.json").x(), 7);
  EXPECT_FALSE(require(*root, "A.Iris", "Sheet.json").visible());
  EXPECT_EQ(findPath(*root, "A.EyeColor"), nullptr);
  EXPECT_NE(errorOf(R"({"name":"S","children":[{"prefab":"eyes","overrides":{"Nose":{"x":1}}}]})")
                .find("no object Nose"),
            std::string::npos);
  EXPECT_NE(
      errorOf(R"({"name":"S","children":[{"prefab":"eyes","overrides":{"Pupils":{"frames":[]}}}]})")
          .find("cannot override"),
      std::string::npos);
}

TEST_F(SceneFiles, APathGoesOnToTheNextMatchWhenTheFirstLacksTheRest) {
  // The upper figure has a `Head` without eyes; the path still finds the lower one's.
  auto root = loader.parse(R"({"name": "S", "children": [
      {"name": "Dorran", "children": [{"name": "Head", "children": [
        {"prefab": "eyes", "name": "DorranEyes"}]}]},
      {"name": "Cat", "children": [{"name": "Head", "children": [{"name": "Nose"}]}]}]})",
                           "S.json");
  EXPECT_EQ(&require(*root, "Head", "S.json"), &require(*root, "Cat.Head", "S.json"));
  EXPECT_EQ(require(*root, "Head.DorranEyes.Pupils", "S.json").parent()->name(), "DorranEyes");
  EXPECT_EQ(findPath(*root, "Head.Tail"), nullptr);
}

TEST_F(SceneFiles, ADrawingIsLoadedOnceForAllItsUses) {
  auto a = loader.load("Page.json");
  auto b = loader.load("Page.json");
  EXPECT_EQ(requireClip(*a, "Background", "Page.json").art(),
            requireClip(*b, "Lens", "Page.json").art());
}

TEST_F(SceneFiles, FaultsNameTheFileAndTheObject) {
  struct Case {
    const char* name;
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {"bad json", "{\"name\": ", "Bad.json"},
      {"missing drawing", R"({"name":"P","children":[{"name":"Ball","frames":["nope.svg"]}]})",
       "object P.Ball: frame 1: drawing"},
      {"broken drawing", R"({"name":"P","children":[{"name":"Ball","frames":["broken.svg"]}]})",
       "object P.Ball"},
      {"bad number", R"({"name":"P","x":"left"})", "object P: x must be a number"},
      {"unknown key", R"({"name":"P","colr":"#fff"})", "unknown key \"colr\""},
      {"no name", R"({"name":"P","children":[{"x":1}]})", "without a name"},
      {"label past the frames", R"({"name":"C","frames":["dot.svg"],"labels":{"Happy":2}})",
       "label Happy"},
      {"frame of a group", R"({"name":"G","frame":2})", "only a clip has frames"},
      {"unknown frame label", R"({"name":"C","frames":["dot.svg"],"frame":"Sad"})",
       "no frame labelled Sad"},
      {"missing prefab", R"({"name":"P","children":[{"prefab":"nobody"}]})", "prefabs/nobody.json"},
      {"prefab in itself", R"({"name":"P","children":[{"prefab":"loop"}]})", "contains itself"},
      {"missing story text", R"({"name":"T","kind":"text","story":"Nar_Nothing"})",
       "no printed text for Nar_Nothing"},
      {"unknown mask", R"({"name":"P","children":[{"name":"A","frames":["dot.svg"],"mask":"Z"}]})",
       "no object Z"},
      {"bad kind", R"({"name":"P","kind":"sprite"})", "kind must be"},
  };
  for (const Case& c : cases) {
    const std::string error = errorOf(c.json);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
  EXPECT_EQ(errorOf(R"({"name":"T","kind":"text","story":"Nar_Page100A"})"), "");
}

// Objects nested deeper than any picture are refused with an error naming the file and the
// object that went too deep, instead of the loader running out of stack.
TEST_F(SceneFiles, NestingPastSixtyFourIsAClearError) {
  const auto nested = [](int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i)
      json += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
    json += R"({"name":"Leaf"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json;
  };
  EXPECT_EQ(errorOf(nested(63)), "");
  const std::string error = errorOf(nested(64));
  EXPECT_NE(error.find("scene Bad.json: object N0.N1."), std::string::npos) << error;
  EXPECT_NE(error.find(".N63: objects nested more than 64 deep"), std::string::npos) << error;

  const auto dir =
      std::filesystem::temp_directory_path() / ("md-deep-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Deep.json") << nested(10000);
  const SceneLoader deep(dir, drawings);
  std::string said;
  try {
    deep.load("Deep.json");
  } catch (const AssetError& e) {
    said = e.what();
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(said.rfind("scene Deep.json: object N0.", 0), 0u) << said.substr(0, 200);
  EXPECT_NE(said.find("nested more than 64 deep"), std::string::npos) << said.substr(0, 200);
}

TEST_F(SceneFiles, AMissingFileOrObjectIsAClearError) {
  try {
    loader.load("Nowhere.json");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere.json: file not found"), std::string::npos);
  }
  auto root = loader.load("Page.json");
  try {
    requireClip(*root, "Head", "Page.json");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(), "scene Page.json: object Head is not a clip");
  }
  EXPECT_THROW(require(*root, "DorranEyes.Nose", "Page.json"), AssetError);
}

}  // namespace
}  // namespace md

namespace md {
namespace {

TEST(DrawingLibraries, LookInEachFolderInTurnAndStayInsideThem) {
  const std::string fixtures = MD_FIXTURE_DIR;
  DrawingLibrary lib(std::vector<std::filesystem::path>{fixtures + "/nowhere", fixtures + "/art"});
  EXPECT_NE(lib.get("dot.svg"), nullptr);
  EXPECT_EQ(lib.get("dot.svg"), lib.get("./dot.svg"));
  for (const char* escape : {"../scenes/Page.json", "/etc/passwd", "a/../../x.svg", ""}) {
    EXPECT_THROW(lib.get(escape), AssetError) << escape;
  }
}

}  // namespace
}  // namespace md
