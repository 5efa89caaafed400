#include "recipe_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace md::synth {
namespace {

std::string errorOf(const std::string& text) {
  try {
    parseRecipes(text);
  } catch (const RecipeError& e) {
    return e.what();
  }
  return "";
}

// One recipe named Boom around the given layer.
std::string withLayer(const std::string& layer) {
  return R"({"sounds": [{"name": "Boom", "layers": [)" + layer + "]}]}";
}

TEST(RecipeFile, FaultsAreErrorsNamingTheRecipeAndThePlace) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> message;
  };
  const std::string tone = R"("type": "tone", "freq": 440, "length": 0.1)";
  const std::vector<Case> cases = {
      {"broken JSON", R"({"sounds": [)", {"not valid JSON"}},
      {"no sounds", R"({"voices": {}})", {"missing 'sounds'"}},
      {"a recipe without a name", R"({"sounds": [{"layers": []}]})", {"sounds[0]", "'name'"}},
      {"a name given twice",
       R"({"sounds": [{"name": "Boom", "layers": []}, {"name": "Boom", "layers": []}]})",
       {"'Boom' is given twice"}},
      {"an unknown block",
       withLayer(R"({"type": "bel", "length": 1})"),
       {"recipe 'Boom'", "layers[0]", "unknown block type 'bel'"}},
      {"a block without a type",
       withLayer(R"({"length": 1})"),
       {"recipe 'Boom'", "missing 'type'"}},
      {"an unknown effect",
       withLayer("{" + tone + R"(, "fx": [{"type": "lowpas", "freq": 100}]})"),
       {"recipe 'Boom'", "layers[0].fx[0]", "unknown effect type 'lowpas'"}},
      {"a misspelt key",
       withLayer("{" + tone + R"(, "lenght": 2})"),
       {"recipe 'Boom'", "layers[0]", "unknown key 'lenght'"}},
      {"an unknown wave",
       withLayer("{" + tone + R"(, "wave": "sawtooth"})"),
       {"recipe 'Boom'", "unknown wave \"sawtooth\""}},
      {"an unknown voice",
       withLayer(R"({"use": "harp"})"),
       {"recipe 'Boom'", "layers[0]", "unknown voice \"harp\""}},
      {"a tone without a length",
       withLayer(R"({"type": "tone", "freq": 440})"),
       {"recipe 'Boom'", "missing 'length'"}},
      {"a negative length",
       withLayer(R"({"type": "tone", "freq": 440, "length": -1})"),
       {"recipe 'Boom'", "'length' is -1"}},
      {"a number given as text",
       withLayer(R"({"type": "tone", "freq": 440, "length": "long"})"),
       {"recipe 'Boom'", "'length' must be a number"}},
      {"an unknown pitch",
       withLayer(R"({"type": "tone", "freq": "H4", "length": 1})"),
       {"recipe 'Boom'", "unknown pitch \"H4\""}},
      {"a sweep missing its end",
       withLayer(R"({"type": "tone", "freq": {"from": 1}, "length": 1})"),
       {"recipe 'Boom'", "layers[0].freq", "missing 'to'"}},
      {"points out of order",
       withLayer(R"({"type": "noise", "length": 1, "env": {"points": [[0.5, 1], [0.1, 0]]}})"),
       {"recipe 'Boom'", "layers[0].env", "time order"}},
      {"a bad mode",
       withLayer(R"({"type": "modes", "freq": 440, "modes": [[1, 1]]})"),
       {"recipe 'Boom'", "[ratio, gain, decay]"}},
      {"dust without a density",
       withLayer(R"({"type": "noise", "color": "dust", "length": 1})"),
       {"recipe 'Boom'", "missing 'density'"}},
      {"a repeat without a body",
       withLayer(R"({"type": "repeat", "count": 2, "interval": 1})"),
       {"recipe 'Boom'", "missing 'layer'"}},
      {"a repeat without a timing",
       withLayer(R"({"type": "repeat", "layer": {)" + tone + "}}"),
       {"recipe 'Boom'", "missing 'count'"}},
      {"a bad note in a melody",
       withLayer(R"({"type": "notes", "tempo": 100, "melody": "C4:1 X9:1", "voice": {)" + tone +
                 "}}"),
       {"recipe 'Boom'", "unknown pitch 'X9'"}},
      {"a bad note length",
       withLayer(R"({"type": "notes", "tempo": 100, "melody": "C4:0", "voice": {)" + tone + "}}"),
       {"recipe 'Boom'", "bad length in note 'C4:0'"}},
      {"a loop without a length",
       R"({"sounds": [{"name": "Boom", "loop": true, "layers": []}]})",
       {"recipe 'Boom'", "a loop needs its 'length'"}},
      {"a level of neither kind",
       R"({"sounds": [{"name": "Boom", "level": {"loud": 1}, "layers": []}]})",
       {"recipe 'Boom'", "'peak', 'rms' or 'loudness'"}},
      {"three channels",
       R"({"sounds": [{"name": "Boom", "channels": 3, "layers": []}]})",
       {"recipe 'Boom'", "'channels' is 3"}},
      {"voices in a circle",
       R"({"voices": {"a": {"use": "b"}, "b": {"use": "a"}}, "sounds": [{"name": "Boom", "layers": [{"use": "a"}]}]})",
       {"recipe 'Boom'", "circle"}},
      {"a fault inside a voice",
       R"({"voices": {"v": {"type": "tone", "freq": 440, "length": 1, "wobble": 1}}, "sounds": [{"name": "Boom", "layers": [{"use": "v"}]}]})",
       {"recipe 'Boom'", "unknown key 'wobble'"}},
  };
  for (const Case& c : cases) {
    const std::string message = errorOf(c.text);
    ASSERT_FALSE(message.empty()) << c.what << ": accepted";
    for (const std::string& part : c.message) {
      EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(RecipeFile, VoicesAreOverriddenByTheBlocksThatUseThem) {
  const RecipeBook book = parseRecipes(R"({
    "voices": {"beep": {"type": "tone", "freq": 440, "length": 0.5, "gain": 0.5}},
    "sounds": [{"name": "Boom", "layers": [{"use": "beep", "freq": "A5", "start": 0.25}]}]})");
  const Recipe* r = book.find("Boom");
  ASSERT_NE(r, nullptr);
  const Node& layer = *std::get<GroupBlock>(r->root->block).layers.at(0);
  const auto& tone = std::get<ToneBlock>(layer.block);
  EXPECT_DOUBLE_EQ(tone.freq.first(), 880);  // overridden
  EXPECT_DOUBLE_EQ(tone.length, 0.5);        // kept from the voice
  EXPECT_DOUBLE_EQ(layer.gain, 0.5);
  EXPECT_DOUBLE_EQ(layer.start, 0.25);
}

}  // namespace
}  // namespace md::synth
