"""The canvas keeps its pixels from one picture to the next and only the part that changed is
painted again: a penny dragged across the pond leaves no trace of where it was, and the page
at rest shows exactly what the same picture painted whole shows."""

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
        self.store_before_load(POND_STORY)
        self.start()
        p.until_screen("MainMenu", 20)
        time.sleep(0.5)
        p.tap("Title.PlayButton")
        p.until_screen("Page500", 20)
        self.until_quiet("Nar_Page500A", 20)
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


if __name__ == "__main__":
    main()
