"""Nothing of the page moves under a child's fingers: a pinch does not zoom, a double tap does
not zoom, a drag does not scroll or pull the page, a long press neither selects nor opens a menu;
and the mouse plays as a finger does."""

import time

from webtest import WebTest, main


class Touch(WebTest):
    width, height, scale = 1024, 683, 2

    def test_the_page_stays_put(self):
        p = self.page
        p.s.send("Emulation.setDeviceMetricsOverride", {"width": 1024, "height": 683,
                                                        "deviceScaleFactor": 2, "mobile": True})
        self.start()
        p.until_screen("MainMenu", 20)
        # Every gesture is made on the sky, where a touch starts nothing.
        p.eval("window.menus = 0; document.addEventListener('contextmenu', e => { if (!e.defaultPrevented) menus++; })")
        p.s.send("Input.synthesizePinchGesture", {"x": 650, "y": 60, "scaleFactor": 2.5,
                                                  "gestureSourceType": "touch"}, timeout=30)
        p.s.send("Input.synthesizeTapGesture", {"x": 650, "y": 30, "tapCount": 2,
                                                "gestureSourceType": "touch"})
        p.s.send("Input.synthesizeScrollGesture", {"x": 700, "y": 30, "yDistance": 400,
                                                   "gestureSourceType": "touch"}, timeout=30)
        p.s.send("Input.synthesizeTapGesture", {"x": 720, "y": 30, "duration": 1500,
                                                "gestureSourceType": "touch"}, timeout=30)
        time.sleep(0.5)
        self.assertEqual(p.eval("visualViewport.scale"), 1)
        self.assertEqual(p.eval("[scrollX, scrollY, visualViewport.offsetTop]"), [0, 0, 0])
        self.assertEqual(p.eval("getSelection().toString()"), "")
        self.assertEqual(p.eval("menus"), 0)
        self.assertEqual(p.query("screen"), "MainMenu")

    def test_the_mouse_plays_as_a_finger(self):
        p = self.page
        self.open()
        p.wait_for("!document.getElementById('invite').hidden || mibbetDorran.started()", 10)
        p.mouse_click(576, 384)
        p.wait_for("mibbetDorran.started()", 10)
        p.until_screen("MainMenu", 20)
        time.sleep(0.5)
        p.mouse_click(*p.centre_of("Title.PlayButton"))
        p.until_screen("Page5", 10)


if __name__ == "__main__":
    main()
