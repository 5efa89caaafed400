/*
 * Opens the shirt page from the main menu with a chosen number of shirts won and a stored choice,
 * and checks what a press does to the highlight, the face, the eyes, the sounds and the store.
 * open() builds a new world each time, so one test can try several stores in turn. Coordinates
 * follow a grid of six rows of five pickers, numbered along the rows from the top left. Waits of
 * 0.6 s or more let a glide and the excited face finish before exact values are compared.
 */
#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

using test::StoryWorld;

// Neither number is checked against the other or against the thirty shirts, so tests can store a
// choice that is out of range.
MemoryStore shirts(int count, int selection) {
  MemoryStore s;
  s.set("My_ShirtCount", count);
  s.set("My_ShirtSelection", selection);
  s.set("My_CurrentLocation", 11);
  s.set("My_CurrentPage", 1);
  return s;
}

struct Wardrobe : ::testing::Test {
  std::unique_ptr<StoryWorld> w;
  // Takes the store by value and moves it into the world; later changes must be read through
  // w->store.
  void open(MemoryStore store) {
    w = std::make_unique<StoryWorld>(std::move(store));
    w->toMainMenu();
    w->h.tap("ShirtSelect");
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
  Point highlight() { return {get("Highlight", "x"), get("Highlight", "y")}; }
};

TEST_F(Wardrobe, TheEntryGlidesToTheStoredShirtWithAnExcitedFaceThenACalmOne) {
  open(shirts(30, 13));
  EXPECT_EQ(w->h.screen(), "Page3");
  EXPECT_EQ(w->h.var("My_ComeBackMenu"), 2);
  EXPECT_EQ(w->count("Nar_WhichShirt"), 1);
  EXPECT_EQ(w->count("MenuSong"), 1);  // the song of the menu plays on
  EXPECT_EQ(get("BackArrow", "visible"), 1);
  EXPECT_EQ(get("MyShirt", "frame"), 13);
  // Frame 3 is the excited face and frame 1 the calm one, which is back 0.6 s later.
  EXPECT_EQ(get("Face.Expression", "frame"), 3);
  w->h.wait(0.6);
  // Picker 13 is the third in the third row: 12 / 5 gives row 2 with 2 left over, counting from 0,
  // hence x 828 and y 317.
  EXPECT_EQ(highlight().x, 828);
  EXPECT_EQ(highlight().y, 317);
  EXPECT_EQ(get("Face.Expression", "frame"), 1);
  EXPECT_EQ(get("DorranEyes.Pupils", "x"), 7);
  EXPECT_EQ(get("DorranEyes.Pupils", "y"), 1);
  EXPECT_NE(get("BackArrow", "frame"), 1);  // wiggling
  // The entry must leave the stored choice as it was.
  EXPECT_EQ(w->store.get("My_ShirtSelection"), 13);
}

TEST_F(Wardrobe, OnlyTheShirtsWonAnswer) {
  struct Case {
    int count;
    int answering;  // the highest picker that answers
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{30, 30}}) {
    open(shirts(c.count, 1));
    for (int n = 1; n <= 30; ++n) {
      const std::string picker = "Picker" + std::to_string(n);
      // Frame 2 marks a picker whose shirt has been won, frame 1 one that is still locked.
      EXPECT_EQ(get(picker, "frame"), n <= c.answering ? 2 : 1) << c.count << " " << n;
    }
    // Tries both sides of each limit. With two shirts, picker 2 changes the choice and picker 3
    // must leave it at 2. Picker 1 is left out because it is already the stored choice.
    for (int n : {2, 3, 29, 30}) {
      w->h.tap("Picker" + std::to_string(n));
      w->h.frame();
      if (n <= c.answering) {
        EXPECT_EQ(w->store.get("My_ShirtSelection"), n) << c.count << " " << n;
        EXPECT_EQ(get("MyShirt", "frame"), n) << c.count << " " << n;
      } else {
        EXPECT_NE(w->store.get("My_ShirtSelection"), n) << c.count << " " << n;
        EXPECT_NE(get("MyShirt", "frame"), n) << c.count << " " << n;
      }
    }
  }
}

TEST_F(Wardrobe, EachPickerHasItsPlaceAndItsRowsGlance) {
  struct Case {
    int shirt;
    Point at, pupils, eyeColor;
  };
  // The cases take one picker from each row, and between them they touch all five columns. The
  // pupils and the eye colour are offsets that follow the picker's height: the pupils' y runs from
  // -4 in the top row to 5 in the bottom one.
  const Case cases[] = {{1, {626, 113}, {6, -4}, {1, -2}}, {7, {727, 216}, {7, 0}, {1, -1}},
                        {15, {1030, 317}, {7, 1}, {1, 0}}, {16, {626, 418}, {7, 2}, {1, 0}},
                        {24, {929, 519}, {7, 4}, {1, 1}},  {30, {1030, 620}, {6, 5}, {1, 1}}};
  open(shirts(30, 1));
  // The entry has its own glide and face change, which must be over before the first press.
  w->h.wait(1);
  for (const Case& c : cases) {
    w->h.tap("Picker" + std::to_string(c.shirt));
    w->h.wait(0.6);
    EXPECT_EQ(highlight().x, c.at.x) << c.shirt;
    EXPECT_EQ(highlight().y, c.at.y) << c.shirt;
    EXPECT_EQ(get("DorranEyes.Pupils", "x"), c.pupils.x) << c.shirt;
    EXPECT_EQ(get("DorranEyes.Pupils", "y"), c.pupils.y) << c.shirt;
    EXPECT_EQ(get("DorranEyes.EyeColor", "x"), c.eyeColor.x) << c.shirt;
    EXPECT_EQ(get("DorranEyes.EyeColor", "y"), c.eyeColor.y) << c.shirt;
  }
}

TEST_F(Wardrobe, PressingTheChosenPickerAgainOnlyRepeatsTheFace) {
  open(shirts(5, 4));
  w->h.wait(1);
  // The value is put in behind the page's back; finding 4 again after the press proves that even
  // an unchanged choice is written.
  w->store.set("My_ShirtSelection", 99);  // so the write shows
  w->h.tap("Picker4");
  w->h.frame();
  EXPECT_EQ(get("Face.Expression", "frame"), 3);
  EXPECT_EQ(w->store.get("My_ShirtSelection"), 4);
  EXPECT_EQ(highlight().x, 929);
  w->h.wait(0.6);
  EXPECT_EQ(get("Face.Expression", "frame"), 1);
}

TEST_F(Wardrobe, ASecondQuickChoiceHeadsForItsPickerFromWhereverTheHighlightIs) {
  open(shirts(30, 1));
  w->h.wait(1);
  w->h.tap("Picker30");
  // Stops the glide on its way from picker 1 to picker 30, so the next press comes while the
  // highlight is moving.
  w->h.wait(0.2);
  const Point midway = highlight();
  EXPECT_GT(midway.x, 626);
  w->h.tap("Picker5");
  w->h.frame();
  // A new glide that began at the first picker would drop x back to about 626 within this frame.
  EXPECT_NEAR(highlight().x, midway.x, 40);  // no jump back to its start
  w->h.wait(0.6);
  EXPECT_EQ(highlight().x, 1030);
  EXPECT_EQ(highlight().y, 113);
  EXPECT_EQ(w->store.get("My_ShirtSelection"), 5);
}

TEST_F(Wardrobe, AStoredChoiceOutsideTheShirtsMovesNothing) {
  // These lie just below the range, just above it and below zero. The value is neither clamped nor
  // replaced in the store.
  for (int stored : {0, 31, -4}) {
    open(shirts(30, stored));
    w->h.wait(0.6);
    EXPECT_EQ(highlight().x, 626) << stored;  // as drawn, on the first picker
    EXPECT_EQ(w->store.get("My_ShirtSelection"), stored) << stored;
  }
}

TEST_F(Wardrobe, TheNarrationAndTheHintCrossFade) {
  open(shirts(1, 1));
  w->h.wait(0.5);
  w->h.tap("ShirtHowTo");
  w->h.frame();
  EXPECT_EQ(w->count("Nar_ForMoreShirts"), 1);
  // The volume is printed after the name, so this prefix matches anything from 0.90 to 0.99, one
  // frame into the fade.
  EXPECT_NE(w->h.playing().find("Nar_WhichShirt:0.9"), std::string::npos);  // fading, not cut
  w->h.wait(0.8);
  // The faded narration stays listed at volume 0.00, and the one started later comes after it. The
  // match depends on that order, which is why the names swap places in the last check.
  EXPECT_NE(w->h.playing().find("Nar_WhichShirt:0.00 Nar_ForMoreShirts:1.00"), std::string::npos);
  w->h.tap("PlayNarration");
  w->h.wait(0.8);
  EXPECT_NE(w->h.playing().find("Nar_ForMoreShirts:0.00 Nar_WhichShirt:1.00"), std::string::npos);
}

TEST_F(Wardrobe, TheBackArrowReturnsToTheMenuDressedInTheChoice) {
  open(shirts(3, 1));
  w->h.wait(0.6);
  w->h.tap("Picker3");
  // No frame is asked for between the two taps, so the choice has to hold even when the page is
  // left at once.
  w->h.tap("BackArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(get("MyShirt", "frame"), 3);
  EXPECT_EQ(get("BackArrow", "visible"), 0);
  EXPECT_EQ(w->count("MenuSong"), 1);
  // Together the waits come to about 1.9 s, within the narration's 2 s, so its volume is seen
  // falling through the fade and not through the recording ending.
  w->h.wait(1);
  EXPECT_NE(w->h.playing().find("Nar_WhichShirt:0.0"), std::string::npos);  // fading over 1.25 s
  // With the line above, this pins the volume between 0.01 and 0.09 as printed: nearly silent but
  // not yet there.
  EXPECT_EQ(w->h.playing().find("Nar_WhichShirt:0.00"), std::string::npos);
  w->h.wait(0.3);
  EXPECT_NE(w->h.playing().find("Nar_WhichShirt:0.00"), std::string::npos);
}

TEST_F(Wardrobe, TheChoiceSurvivesAnImmediateCloseAndDressesTheBoyOnTheBoard) {
  open(shirts(9, 1));
  w->h.tap("Picker9");
  w->h.frame();
  // The new world gets its own copy of the store, taken one frame after the press, so a choice
  // written any later would be lost.
  StoryWorld after(w->store);  // the store as it stands: the program closed right away
  after.toMainMenu();
  EXPECT_EQ(after.h.get("MyShirt", "frame"), 9);
  // Square 11 mirrors the boy: the mirrored shirts follow the thirty drawn ones.
  for (const auto& [square, frame] : {std::pair{11, 39}, std::pair{10, 9}}) {
    // The second round shows Page1 while it is already open. The frame going from 39, which is 30
    // + 9, to 9 proves that the page reads the square again.
    after.store.set("My_CurrentLocation", square);
    after.game.router().show("Page1");
    after.h.frame();
    EXPECT_EQ(after.h.get("MapBoy.MyShirt", "frame"), frame) << square;
  }
}

TEST_F(Wardrobe, AReturnFromTheBackgroundReopensIt) {
  open(shirts(4, 2));
  w->h.deactivate();
  w->h.frame();
  w->h.activate();
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page3");
  // One copy means the reopened page did not leave the earlier narration sounding beneath the new
  // one.
  EXPECT_EQ(w->count("Nar_WhichShirt"), 1);
  // With four shirts won, picker 4 is the highest that answers, so the count was applied again.
  EXPECT_EQ(get("Picker4", "frame"), 2);
}

}  // namespace
}  // namespace md
