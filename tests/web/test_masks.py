"""The pictures drawn through masks, in the browser as in the simulator: the spyglass's lens
shows the far meadow through its round window, and the flashlight's beam lights the night
garden, each held by a finger where the simulator's reference holds it."""

import time

from webtest import WebTest, main, simulate


def story(square, page):
    return {"My_CurrentLocation": square, "My_CurrentPage": page, "My_ShirtCount": 1,
            "My_ShirtSelection": 1, "My_LostPoster": 0}


# The page, Dorran's square, where the finger takes the tool and where it holds it, and the
# masked object whose box is compared.
HELD_TOOLS = [
    (1600, 16, (481, 669), (700, 450), "DragMask"),
    (2100, 21, (850, 655), (850, 500), "Mask"),
]


class Masks(WebTest):
    def hold_tool(self, page, square, start, to, masked):
        p = self.page
        reference = self.path(f"sim{page}.png")
        simulate(["until screen MainMenu 8", "tap Title.PlayButton", f"until screen Page{page} 20",
                  f"until quiet Nar_Page{page}A 20", "wait 0.2", f"press {start[0]} {start[1]}",
                  "wait 0.05", f"move {to[0]} {to[1]}", "wait 0.6", f"bounds {masked}",
                  f"shot {reference}"], story(square, page))
        self.store_before_load(story(square, page))
        self.start()
        p.until_screen("MainMenu", 20)
        time.sleep(0.5)
        p.tap("Title.PlayButton")
        p.until_screen(f"Page{page}", 20)
        self.until_quiet(f"Nar_Page{page}A", 20)
        time.sleep(0.2)
        p.drag(start, to, seconds=0.4, lift=False)
        time.sleep(0.6)
        x, y, w, h = (float(v) for v in p.query(f"bounds {masked}").split())
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(1152, int(x + w)), min(768, int(y + h))
        crop = f"{x1 - x0}x{y1 - y0}+{x0}+{y0}"
        # A few hundred pixels of a lens or a beam differ where the two renderers blend the
        # mask's soft edge; art missing from the mask, or a mask missing, differs in thousands.
        self.shows(reference, crop, 0.02 * (x1 - x0) * (y1 - y0) + 200)

    def test_spyglass(self):
        self.hold_tool(*HELD_TOOLS[0])

    def test_flashlight(self):
        self.hold_tool(*HELD_TOOLS[1])


if __name__ == "__main__":
    main()
