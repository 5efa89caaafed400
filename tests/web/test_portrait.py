"""The web book on phones and tablets held either way: upright, the turn-the-device picture
covers the book, which waits as in the background (no sound, the screen let go); turned back,
the book comes back to the screen it showed. On a phone with a notch the canvas keeps out of the
safe-area insets, and a finger on a control near the edge reaches it."""

import time

from webtest import WebTest, main

# What covers the middle of the window: the turn picture, or the book's canvas.
ON_TOP = ("(() => { const e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);"
          " return e.closest('#turn') ? 'turn' : e.id; })()")


class Portrait(WebTest):
    def turn(self, width, height):
        self.page.resize(width, height, 2, mobile=True)
        self.page.wait_for(f"innerWidth === {width} && innerHeight === {height}", 5)

    def test_upright_pauses_and_turning_back_resumes(self):
        p = self.page
        self.start()
        p.until_screen("MainMenu", 20)
        self.until_sounding("MenuSong")
        p.tap("Title.PlayButton")
        p.until_screen("Page5", 5)
        self.until_sounding("Nar_ThisIsTheStory")
        # A tablet, then a phone, each turned upright and back.
        for upright, wide in [((768, 1024), (1024, 768)), ((390, 844), (844, 390))]:
            with self.subTest(upright=upright):
                self.turn(*upright)
                p.wait_for(f"{ON_TOP} === 'turn'", 5, "the turn picture is not shown")
                p.wait_for("mibbetDorran.query('screen') === 'Exit'", 5, "the book did not pause")
                self.assertEqual(p.query("playing"), "-", "the book sounds while upright")
                self.assertEqual(p.eval("Module.audioContext.state"), "suspended")
                time.sleep(1)
                self.assertEqual(p.query("screen"), "Exit", "the book went on while upright")

                self.turn(*wide)
                p.wait_for(f"{ON_TOP} === 'stage'", 5, "the turn picture stayed")
                p.until_screen("Page5", 5)
                p.wait_for("Module.audioContext.state === 'running'", 5, "the sound did not resume")
                self.until_sounding("Nar_Page5A")

    def test_notched_phone_keeps_controls_out_of_the_insets(self):
        p = self.page
        insets = {"left": 47, "right": 47, "top": 0, "bottom": 21}
        p.s.send("Emulation.setSafeAreaInsetsOverride", {"insets": insets})
        p.resize(844, 390, 2, mobile=True)
        self.start()
        p.until_screen("MainMenu", 20)
        box = p.eval("(() => { const r = document.getElementById('stage').getBoundingClientRect();"
                     " return [r.left, r.top, r.width, r.height]; })()")
        self.assertEqual(box, [47, 0, 844 - 47 - 47, 390 - 21])
        # The canvas's pixels still match the screen's, within the smaller box.
        self.assertEqual(p.eval("[stage.width, stage.height]"), [750 * 2, 369 * 2])
        x, y = p.centre_of("Title.PlayButton")
        wx, wy = box[0] + x * box[2] / 1152, box[1] + y * box[3] / 768
        for kind in ("touchStart", "touchEnd"):
            points = [] if kind == "touchEnd" else [{"x": wx, "y": wy, "id": 1}]
            p.s.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            time.sleep(0.05)
        p.until_screen("Page5", 5)


if __name__ == "__main__":
    main()
