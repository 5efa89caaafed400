/*
 * Builds the list of sounds, pairing the handle the code plays a sound by with its asset's name
 * and its kind. One-off sounds are written out, while loops add the numbered series and the page
 * narrations. soundCatalogue() keeps the finished list for the rest of the run, and
 * narratedPageCodes() supplies the numbers for the last loop. Handles are plain strings, as in the
 * board's foreground("MySlidingBoard"), so the compiler does not catch a misspelt one.
 */
#include "assets/sound_catalogue.h"

namespace md {
namespace {

// Must not call soundCatalogue(): that would enter the static's initialisation again while it is
// still running, which is undefined.
std::vector<SoundEntry> build() {
  // Handle and asset can differ by more than a prefix: MyMapSongSound plays MapLoop and
  // MyLeavesShake plays LeaveShake, so both are spelled out. The kind is given as well, since the
  // asset's name does not settle it: the Nar_ assets are narrations, but so are Say1 to Say6.
  std::vector<SoundEntry> c = {
      {"MyMenuSongSound", "MenuSong", SoundKind::Music},
      {"MyMapSongSound", "MapLoop", SoundKind::Music},
      {"MyRainingSound", "Raining", SoundKind::Music},
      {"PlayBlank", "AudioBlank", SoundKind::Effect},

      {"NarrationThisIsTheStory", "Nar_ThisIsTheStory", SoundKind::Narration},
      {"NarrationStartOver", "Nar_StartOver", SoundKind::Narration},
      {"NarrationWhereWereWe", "Nar_WhereWereWe", SoundKind::Narration},
      {"NarrationWhichShirt", "Nar_WhichShirt", SoundKind::Narration},
      {"NarrationForMoreShirts", "Nar_ForMoreShirts", SoundKind::Narration},
      {"NarrationTheEnd", "Nar_TheEnd", SoundKind::Narration},

      {"SpinArrow", "SpinnerArrow", SoundKind::Effect},
      {"NarrationSpinAgainFirstRun", "Nar_SpinAgainFirstRun", SoundKind::Narration},
      {"NarrationSpinAgain", "Nar_SpinAgain", SoundKind::Narration},
      {"MySpinnerSound", "Spinner", SoundKind::Effect},
      {"NarrationPickAnyNumber", "Nar_PickAnyNumber", SoundKind::Narration},
      {"MyWalkingBasic", "WalkingBasic", SoundKind::Effect},
      {"MyWalkingDirt", "WalkingDirt", SoundKind::Effect},
      {"MyWalkingWood", "WalkingWood", SoundKind::Effect},
      {"MySlidingBoard", "SlidingBoard", SoundKind::Effect},
      {"NarrationWagonRide", "Nar_WagonRide", SoundKind::Narration},
      {"MyWagonRide", "WagonRide", SoundKind::Effect},
      {"NarrationAlley", "Nar_Alley", SoundKind::Narration},
      {"NarrationConstruction", "Nar_Construction", SoundKind::Narration},
      {"NarrationBridge", "Nar_Bridge", SoundKind::Narration},
      {"MyBridgeBreak", "BridgeBreak", SoundKind::Effect},
      {"NarrationSlide", "Nar_Slide", SoundKind::Narration},
      {"MyWoodSlide", "WoodSlide", SoundKind::Effect},
      {"NarrationSkateboard", "Nar_Skateboard", SoundKind::Narration},
      {"MyOpenGate", "OpenGate", SoundKind::Effect},
      {"MyYouLandedSound", "Chimes", SoundKind::Effect},

      {"MyPosterSound", "PosterSound", SoundKind::Effect},
      {"MyCatChirp", "CatChirp", SoundKind::Effect},
      {"MyCatPurr", "CatPurr", SoundKind::Effect},
      {"MyButterflySong", "ButterflySong", SoundKind::Effect},
      {"MyTwinkleSound", "TwinkleSound", SoundKind::Effect},
      {"Froggy", "FrogCroak", SoundKind::Effect},
      {"BucketSound", "BucketDrop", SoundKind::Effect},
      {"RingTheBell", "MibbetBell", SoundKind::Effect},
      {"MyCoinDrop", "CoinDrop", SoundKind::Effect},
      {"MyWaterSplash", "WaterSplash", SoundKind::Effect},
      {"MyLittleFox", "LittleFox", SoundKind::Effect},
      {"MyTrowel", "Trowel", SoundKind::Effect},
      {"MyMetalClick", "MetalClick", SoundKind::Effect},
      {"MyMouseWheel", "MouseWheel", SoundKind::Effect},
      {"MyRatchet", "Ratchet", SoundKind::Effect},
      {"MyGarbageCan", "GarbageCan", SoundKind::Effect},
      {"MyMeow1", "Meow1", SoundKind::Effect},
      {"MyHammerSound", "HammerSound", SoundKind::Effect},
      {"MyFluffSound", "Fluff", SoundKind::Effect},
      {"MyWooshSound", "Woosh", SoundKind::Effect},
      {"MyAppleCrunch", "AppleCrunch", SoundKind::Effect},
      {"MyAppleDrop", "AppleDrop", SoundKind::Effect},
      {"MyRockHit", "RockHit", SoundKind::Effect},
      {"MySplashSound", "SplashSound", SoundKind::Effect},
      {"MyFlashlight", "FlashlightDrop", SoundKind::Effect},
      {"MySpiderEnter", "SpiderEnter", SoundKind::Effect},
      {"MySpiderExit", "SpiderExit", SoundKind::Effect},
      {"MyThornbush", "Thornbush", SoundKind::Effect},
      {"MyWood1", "WoodSoft", SoundKind::Effect},
      {"MyWood2", "WoodHard", SoundKind::Effect},
      {"MyUmbrellaDrop", "UmbrellaDrop", SoundKind::Effect},
      {"MyUmbrellaOpen", "UmbrellaOpen", SoundKind::Effect},
      {"MyLeavesShake", "LeaveShake", SoundKind::Effect},
      {"MyNutDropSound", "NutDrop", SoundKind::Effect},
      {"ChatterSound", "Chatter", SoundKind::Effect},
      {"MyCatQuack", "CatQuack", SoundKind::Effect},
      {"MyLaughter", "Laughter", SoundKind::Effect},
      {"MyLampString", "LampString", SoundKind::Effect},
  };
  // The number sits inside the handle but at the end of the asset: n = 3 gives MySay3Sound,
  // playing Say3.
  for (int n = 1; n <= 6; ++n) {
    c.push_back({"MySay" + std::to_string(n) + "Sound", "Say" + std::to_string(n),
                 SoundKind::Narration});
  }
  for (int n = 1; n <= 8; ++n) {
    c.push_back({"MyCatScale" + std::to_string(n), "CatScale" + std::to_string(n),
                 SoundKind::Effect});
  }
  // Two entries for each of the 27 codes, 54 in all. Code 100 gives NarrationPage100A and
  // NarrationPage100B, playing Nar_Page100A and Nar_Page100B, the names the story texts are keyed
  // by. A code added to the list therefore calls for two more sound assets and two more texts.
  for (int code : narratedPageCodes()) {
    for (const char* part : {"A", "B"}) {
      const std::string page = std::to_string(code) + part;
      c.push_back({"NarrationPage" + page, "Nar_Page" + page, SoundKind::Narration});
    }
  }
  return c;
}

}  // namespace

// The codes are the numbers in the screen table's labels: 100 stands for Page100. The list is made
// on the first call, so build() can use it without any set-up before.
const std::vector<int>& narratedPageCodes() {
  static const std::vector<int> codes = {2,    5,    6,    7,    100,  400,  500,  700,  800,
                                         1000, 1100, 1200, 1400, 1600, 1700, 1800, 1900, 2000,
                                         2100, 2200, 2300, 2400, 2600, 2800, 3000, 3100, 3200};
  return codes;
}

// The first call runs build() and later ones return the same vector, so references to its entries
// stay good until the program's statics are destroyed.
const std::vector<SoundEntry>& soundCatalogue() {
  static const std::vector<SoundEntry> catalogue = build();
  return catalogue;
}

}  // namespace md
