"""The web book from a fresh browser, by touch: the first touch starts the intro with its song,
the intro leads to the main menu drawn as the simulator draws it, Play opens the story's first
pages, each solved by a tap, the board follows, and a swipe on the spinner moves Dorran to a
page that the store keeps; a reload then resumes that page through the find-place screen."""

import time

from webtest import WebTest, differing, main, simulate


# The opening pages: the page, how long after its first narration the child waits, what the
# child taps, and how long the answer takes before the second narration.
OPENING_PAGES = [
    ("Page5", 0.1, "Highlighter", 0),
    ("Page6", 0.1, "Butterfly1", 2.9),
    ("Page7", 3.2, "Mibbet", 3.1),
]


class Opening(WebTest):
    def test_opening_chain_spin_and_resume(self):
        p = self.page
        self.open()
        # Before the first touch the page invites one and the game waits: nothing is lost.
        self.assertFalse(p.eval("mibbetDorran.started()"))
        p.wait_for("!document.getElementById('invite').hidden", 10,
                   "the page never invited the first touch")
        time.sleep(1)
        self.assertEqual(p.query("screen"), "Intro")
        self.start()
        self.assertTrue(p.eval("Module.audioContext.state === 'running'"))

        p.until_screen("MainMenu", 20)
        time.sleep(2)
        # The menu song sounds, and the menu is the simulator's picture of it.
        self.assertIn("MenuSong:", p.query("playing"))
        simulate(["until screen MainMenu 8", "wait 2", f"shot {self.path('sim_menu.png')}"])
        web = p.shot(self.path("web_menu.png"))
        whole = differing(self.path("sim_menu.png"), web)
        self.assertLess(whole, 0.03 * 1152 * 768, "the menu differs from the simulator's picture")
        self.assertLess(differing(self.path("sim_menu.png"), web, "240x240+260+350"), 300,
                        "the Play button is not drawn as in the simulator")

        # A press goes to the art whose own pixel is there: the round Play button's box has
        # transparent corners, where a touch reaches the meadow beneath and starts nothing.
        x, y, w, h = (float(v) for v in p.query("bounds Title.PlayButton").split())
        p.tap_at(x + 0.06 * w, y + 0.06 * h)
        time.sleep(1)
        self.assertEqual(p.query("screen"), "MainMenu", "a touch beside the round button took it")
        p.tap("Title.PlayButton")
        p.until_screen("Page5", 5)
        self.until_quiet("Nar_ThisIsTheStory", 20)
        for page, pause, target, after in OPENING_PAGES:
            p.until_screen(page, 5)
            self.until_quiet(f"Nar_{page}A", 20)
            time.sleep(pause)
            p.tap(target)
            self.until_sounding(f"Nar_{page}B", 10 + after)
            self.until_quiet(f"Nar_{page}B", 20)
            time.sleep(1.2)
            p.tap("NextArrow")
        p.until_screen("Page1", 5)
        self.assertEqual(p.query("store My_CurrentLocation"), "0")

        # The spin: the spinner is armed by a tap, and a flick to the right turns it. Dorran may
        # stop on a square without a page, or the star may keep him where he is; the child spins
        # again.
        for attempt in range(8):
            p.tap("Activate")
            time.sleep(0.6)
            x, y = p.centre_of("SpinnerSwipe")
            p.drag((x, y), (x + 200, y), seconds=0.1)
            # The spin, Dorran's walk and the page's coming take up to some twenty seconds.
            end = time.monotonic() + 25
            while p.query("screen") == "Page1" and time.monotonic() < end:
                time.sleep(0.1)
            if p.query("screen") != "Page1":
                break
        self.assertNotEqual(p.query("screen"), "Page1", "eight spins landed on no page")
        landed = p.query("screen")
        square = int(p.query("store My_CurrentLocation"))
        self.assertGreater(square, 0, "Dorran did not move")
        page = p.query("store My_CurrentPage")

        # A reload starts afresh from the stored progress: Play resumes the page through find-place.
        p.s.send("Page.reload")
        p.wait_for("window.mibbetDorran && mibbetDorran.query('screen') === 'Intro'", 30)
        self.assertEqual(p.query("store My_CurrentLocation"), str(square))
        self.assertEqual(p.query("store My_CurrentPage"), page)
        self.first_touch()
        p.until_screen("MainMenu", 20)
        time.sleep(0.5)
        p.tap("Title.PlayButton")
        seen = set()
        end = time.monotonic() + 20
        while p.query("screen") != landed:
            seen.add(p.query("screen"))
            self.assertLess(time.monotonic(), end, f"Play did not resume {landed} (saw {seen})")
            time.sleep(0.02)


if __name__ == "__main__":
    main()
