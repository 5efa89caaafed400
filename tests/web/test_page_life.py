"""The page's life around the game: hidden (another tab, another app) it goes to the background
and is silent; shown again it comes back as the game comes back. A browser that keeps nothing
lets the child play and says so once, quietly; a damaged stored item keeps every value that can
still be read. A browser without WebAssembly, or a download that fails, shows a plain message
for the parent instead of a blank page."""

import json
import time

from webtest import WebTest, main


class PageLife(WebTest):
    def test_hidden_is_the_background_and_shown_comes_back(self):
        p = self.page
        self.start()
        p.until_screen("MainMenu", 20)
        self.until_sounding("MenuSong")
        other = self.browser.browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.browser.browser.send("Target.activateTarget", {"targetId": other})
        p.wait_for("document.visibilityState === 'hidden'", 5)
        p.until_screen("Exit", 2)
        self.assertEqual(p.query("playing"), "-")
        time.sleep(1)
        self.assertEqual(p.query("screen"), "Exit")
        self.browser.browser.send("Target.activateTarget", {"targetId": p.target})
        p.wait_for("document.visibilityState === 'visible'", 5)
        p.until_screen("MainMenu", 5)
        self.until_sounding("MenuSong")
        self.browser.browser.send("Target.closeTarget", {"targetId": other})

    def test_a_browser_that_keeps_nothing_still_plays(self):
        p = self.page
        p.s.send("Page.addScriptToEvaluateOnNewDocument", {"source":
            "Storage.prototype.setItem = function () {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };"})
        self.start()
        p.until_screen("MainMenu", 20)
        notice = p.eval("document.getElementById('notice').textContent")
        self.assertIn("does not keep", notice)
        self.assertTrue(p.eval("!document.getElementById('notice').hidden"))
        self.assertTrue(p.eval("document.getElementById('message').hidden"))
        # The progress lives for the visit, and the story goes on from the menu.
        self.assertEqual(p.query("store My_CurrentPage"), "0")
        self.assertEqual(p.query("store My_ShirtCount"), "1")
        p.tap("Title.PlayButton")
        p.until_screen("Page5", 10)
        self.until_sounding("Nar_ThisIsTheStory")

    def test_a_damaged_item_keeps_what_can_be_read(self):
        p = self.page
        damaged = '{"My_CurrentLocation": 5, "My_CurrentPage": 500, "My_ShirtCount": "lots", "My_Shi'
        p.s.send("Page.addScriptToEvaluateOnNewDocument", {"source":
            "if (!sessionStorage.getItem('md-test-stored')) { sessionStorage.setItem('md-test-stored', '1');"
            f" localStorage.setItem('MibbetDorranFile3', {json.dumps(damaged)}); }}"})
        self.open()
        self.assertEqual(p.query("store My_CurrentLocation"), "5")
        self.assertEqual(p.query("store My_CurrentPage"), "500")
        self.assertEqual(p.query("store My_ShirtCount"), "1")
        self.assertEqual(p.eval("localStorage.getItem('MibbetDorranFile3.damaged')"), damaged)
        kept = json.loads(p.eval("localStorage.getItem('MibbetDorranFile3')"))
        self.assertEqual(kept["My_CurrentLocation"], 5)
        self.assertEqual(kept["My_CurrentPage"], 500)

    def test_no_webassembly_says_so(self):
        p = self.page
        p.s.send("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
        p.goto(self.server.url)
        p.wait_for("!document.getElementById('message').hidden", 10)
        self.assertIn("WebAssembly", p.eval("document.getElementById('message').textContent"))

    def test_a_failed_download_says_so(self):
        p = self.page
        p.s.send("Network.setBlockedURLs", {"urls": ["*mibbet-dorran.data"]})
        p.goto(self.server.url)
        p.wait_for("!document.getElementById('message').hidden", 15)
        self.assertIn("could not be loaded", p.eval("document.getElementById('message').textContent"))
        self.assertTrue(p.eval("document.getElementById('invite').hidden"))


if __name__ == "__main__":
    main()
