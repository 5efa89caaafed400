"""A story resumed in the browser: the stored progress brings Play through the find-place screen
to the wishing pond; each penny dragged by a finger into the water sinks there as in the
simulator's pictures, the second one brings the next text onto the card, and the next arrow
leads back to the board with Dorran on his square. The sounds of the page start and end."""

import time

from webtest import POND_STORY, WebTest, main, simulate

CARD = "760x160+272+17"
PENNY1_HOME, PENNY1_IN_WATER = "100x100+784+593", "100x80+560+540"
PENNY2_HOME, PENNY2_IN_WATER = "100x100+835+517", "100x80+410+665"


class Pond(WebTest):
    def test_pond_by_drag_and_back_to_the_board(self):
        p = self.page
        ref = self.path
        simulate(["until screen MainMenu 8", "tap Title.PlayButton", "until screen Page500 20",
                  f"shot {ref('entry.png')}", "until quiet Nar_Page500A 20", "wait 0.1",
                  "drag Penny1 608 578", "wait 1.5", f"shot {ref('one.png')}",
                  "drag Penny2 458 702", "wait 1.5", f"shot {ref('solved.png')}",
                  "until quiet Nar_Page500B 20", "wait 0.1", f"shot {ref('after.png')}",
                  "wait 1.4", "tap NextArrow",
                  "until screen Page1 2", "wait 1", f"shot {ref('board.png')}"], POND_STORY)

        self.play_into(POND_STORY, "Page500",
                       lambda: self.shows(ref("entry.png"), CARD, 300, seconds=8))
        time.sleep(0.1)

        p.drag(p.centre_of("Penny1"), (608, 578), seconds=0.5)
        time.sleep(1.5)
        self.shows(ref("one.png"), PENNY1_HOME, 300)
        self.shows(ref("one.png"), PENNY1_IN_WATER, 300)
        self.shows(ref("entry.png"), CARD, 300)

        p.drag(p.centre_of("Penny2"), (458, 702), seconds=0.5)
        time.sleep(1.5)
        self.shows(ref("solved.png"), PENNY2_HOME, 300)
        self.shows(ref("solved.png"), PENNY2_IN_WATER, 300)
        self.until_sounding("Nar_Page500B")
        self.until_quiet("Nar_Page500B", 20)
        time.sleep(0.1)
        self.shows(ref("after.png"), CARD, 300)
        time.sleep(1.4)

        p.tap("NextArrow")
        p.until_screen("Page1", 5)
        time.sleep(1)
        self.assertEqual(p.query("store My_CurrentLocation"), "5")
        self.shows(ref("board.png"), "100x170+620+475", 400)


if __name__ == "__main__":
    main()
