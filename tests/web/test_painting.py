"""The canvas keeps its pixels from one picture to the next and only the part that changed is
painted again: a penny dragged across the pond leaves no trace of where it was, and the page
at rest shows exactly what the same picture painted whole shows. While a screen rests, the art
of the screens likely next is drawn ahead, so that the switch to one paints at once."""

import time

from webtest import POND_STORY, WebTest, differing, main


class Painting(WebTest):
    def stats(self):
        return self.page.eval("mibbetDorran.stats()")

    def painted_whole(self, name):
        """A picture of the page after the canvas was made anew (a resize loses its pixels)."""
        p = self.page
        whole = self.stats()["pictures"] - self.stats()["partPictures"]
        p.resize(self.width + 1, self.height, self.scale)
        p.resize(self.width, self.height, self.scale)
        p.wait_for(f"(s => s.pictures - s.partPictures >= {whole + 2})(mibbetDorran.stats())", 10,
                   "the resized canvas was not painted whole")
        time.sleep(0.3)
        return p.shot(self.path(name))

    def test_only_what_changed_is_painted_and_the_picture_stays_whole(self):
        p = self.page
        self.play_into(POND_STORY, "Page500")
        time.sleep(0.1)

        before = self.stats()
        p.drag(p.centre_of("Penny1"), (608, 578), seconds=0.5)
        time.sleep(1.5)
        during = self.stats()
        self.assertGreater(during["partPictures"] - before["partPictures"], 10,
                           "the penny's drag painted the whole canvas each frame")
        kept = p.shot(self.path("kept.png"))
        whole = self.painted_whole("whole.png")
        self.assertLessEqual(differing(kept, whole), 40,
                             "the picture painted in parts differs from the same one painted whole")

    def test_the_next_screens_art_is_drawn_before_the_switch(self):
        p = self.page
        for story, play_leads_to in [({}, "Page5"), (POND_STORY, "FindPlace")]:
            with self.subTest(play_leads_to):
                if story:
                    self.store_before_load(story)
                self.start()
                p.until_screen("MainMenu", 20)
                p.wait_for("mibbetDorran.stats().screensAheadLeft === 0 && mibbetDorran.art().ahead === 0",
                           30, "the art ahead was never drawn")
                # Each frame, the screen, the art drawn while painting so far and the whole
                # pictures painted so far.
                p.eval("window.frames_ = []; (function each() { requestAnimationFrame(() => {"
                       " const a = mibbetDorran.art();"
                       " frames_.push([mibbetDorran.query('screen'), a.made, a.use]); each(); }); })()")
                use = p.eval("mibbetDorran.art().use")
                p.tap("Title.PlayButton")
                p.until_screen(play_leads_to, 10)
                p.wait_for(f"frames_.some(f => f[0] === '{play_leads_to}' && f[2] > {use})", 10,
                           "the next screen was never painted")
                frames = p.eval("frames_")
                i = next(i for i, f in enumerate(frames) if f[0] == play_leads_to and f[2] > use)
                # Art that an entry's animation shows at another size is drawn as it comes
                # (a few small pieces); all that the scene shows is ready: several canvases'
                # worth of pixels, were it drawn now.
                canvas = self.width * self.height
                made = frames[i][1] - frames[i - 1][1]
                self.assertLess(made, canvas / 10,
                                f"the first picture of {play_leads_to} drew {made / canvas:.1f} "
                                "canvases of art it had not ready")
                art = p.eval("mibbetDorran.art()")
                self.assertLessEqual(art["rasterPixels"], art["budget"])


if __name__ == "__main__":
    main()
