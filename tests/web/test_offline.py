"""The web book without a network: one online visit keeps the whole book, and a fresh start with
the network cut (the server gone, the browser offline) plays from the intro to a solved page with
its sounds. A new version published over the first is kept in the background while the old one
runs, and taken whole at the first start after the old one's last window closed, with the child's
progress kept; a version that does not match its own list (a server caught half way through an
update) is never taken, not even in part."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time

from cdp import Browser, Server
from webtest import POND_STORY, SITE, WebTest, main

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PREFIX = "/books/mibbet-dorran"
ACTIVE = "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active && r.active.state === 'activated'))"
CONTROLLED = "!!navigator.serviceWorker.controller"
# What became of the newest version the server offers: kept whole ("installed") or let go.
UPDATE = """(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  if (!r.installing && !r.waiting) await r.update();
  const w = r.installing || r.waiting;
  if (!w) return 'none';
  if (w.state !== 'installing') return w.state;
  return await new Promise(done => w.addEventListener('statechange', () => {
    if (w.state !== 'installing') done(w.state);
  }));
})()"""


def listed_files(site):
    with open(os.path.join(site, "service-worker.js")) as f:
        return re.findall(r'^    "([^"]+)": "[0-9a-f]{64}"', f.read(), re.M)


def relist(site):
    """Writes the site's service worker for what the site now holds, as the build does."""
    subprocess.run(["cmake", f"-DSITE={site}", f"-DTEMPLATE={SOURCE}/web/service-worker.js",
                    "-P", f"{SOURCE}/cmake/web-book.cmake"], check=True, capture_output=True)


class Offline(WebTest):
    # The tests run their own browsers, one profile kept across starts, the site under a path.
    def setUp(self):
        if not SITE or not os.path.exists(os.path.join(SITE, "index.html")):
            self.fail(f"no web build at {SITE!r} (make web makes it)")
        self.tmp = tempfile.mkdtemp(prefix="md-web-")
        self.profile = os.path.join(self.tmp, "profile")
        os.mkdir(self.profile)
        self.server = self.browser = self.page = None

    def tearDown(self):
        self.quit()
        if self.server:
            self.server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def launch(self):
        """A start of the book as from its icon: a new window of a browser that kept its profile."""
        if not self.browser:
            self.browser = Browser(profile=self.profile)
        self.page = self.browser.page(self.width, self.height, self.scale)
        self.page.goto(self.server.url if self.server else self.url)
        self.page.wait_for("window.mibbetDorran && mibbetDorran.query('screen') === 'Intro'", 30,
                           "the intro was never shown")

    def close_window(self):
        self.page.close()
        self.page = None

    def quit(self):
        if self.page:
            self.close_window()
        if self.browser:
            self.browser.close()
            self.browser = None

    def serve(self, site):
        self.server = Server(site, prefix=PREFIX)
        self.url = self.server.url

    def kept(self):
        """Waits until the whole book is kept; returns the names of the caches."""
        self.page.wait_for(ACTIVE, 180, "the book was never kept whole")
        return self.page.eval("caches.keys()")

    def until_taken_over(self, seconds=30):
        """With no window of the book open, waits until the browser has let the kept new version
        take over, as it does once the last window closes (a tablet's next start comes later)."""
        watcher = self.browser.page(self.width, self.height)
        watcher.s.send("ServiceWorker.enable")
        status = {}
        end = time.monotonic() + seconds
        try:
            while True:
                watcher.eval("1")
                for e in watcher.s.events:
                    if e.get("method") == "ServiceWorker.workerVersionUpdated":
                        status.update((v["versionId"], v["status"]) for v in e["params"]["versions"])
                watcher.s.events.clear()
                if "activated" in status.values() and not {"installed", "activating"} & set(status.values()):
                    return
                self.assertLess(time.monotonic(), end, f"the new version never took over: {status}")
                time.sleep(0.1)
        finally:
            watcher.close()

    def solve_first_page(self):
        """Play on the main menu, then the story's first page solved by a tap, with its voices."""
        p = self.page
        p.tap("Title.PlayButton")
        p.until_screen("Page5", 5)
        self.until_quiet("Nar_ThisIsTheStory", 20)
        self.until_quiet("Nar_Page5A", 20)
        time.sleep(0.1)
        p.tap("Highlighter")
        self.until_sounding("Nar_Page5B")
        self.until_quiet("Nar_Page5B", 20)

    def silent_sounds(self):
        return [line for line in self.page.drain_console() if "plays silently" in line]

    def test_fresh_start_offline_plays_to_a_solved_page(self):
        self.serve(SITE)
        self.launch()
        caches = self.kept()
        self.assertEqual(len(caches), 1, caches)
        count = self.page.eval(f"caches.open({caches[0]!r}).then(c => c.keys()).then(k => k.length)")
        self.assertEqual(count, len(listed_files(SITE)), "the cache does not hold the whole book")
        self.quit()

        self.server.close()
        self.server = None
        self.browser = Browser(profile=self.profile)
        self.page = self.browser.page(self.width, self.height, self.scale)
        self.page.s.send("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.launch()
        p = self.page
        self.assertTrue(p.eval(CONTROLLED), "the page is not served by the kept book")
        self.first_touch()
        p.until_screen("MainMenu", 20)
        self.until_sounding("MenuSong")
        self.solve_first_page()
        p.wait_for("mibbetDorran.query('get NextArrow visible') === '1'", 5, "the page was not solved")
        self.assertEqual(self.silent_sounds(), [], "sounds were missing offline")

    def test_new_version_taken_whole_at_the_next_start(self):
        site = os.path.join(self.tmp, "site")
        shutil.copytree(SITE, site)
        self.serve(site)
        self.launch()
        self.page.eval(f"localStorage.setItem('MibbetDorranFile3', {json.dumps(json.dumps(POND_STORY))})")
        self.kept()
        self.close_window()

        mark = "getComputedStyle(document.documentElement).getPropertyValue('--md-edition').trim()"
        script = "String(window.mdEdition)"

        def publish(edition, damage=False):
            with open(os.path.join(site, "page.css"), "a") as f:
                f.write(f"\n:root {{ --md-edition: {edition}; }}\n")
            with open(os.path.join(site, "boot.js"), "a") as f:
                f.write(f"\nwindow.mdEdition = '{edition}';\n")
            relist(site)
            if damage:
                # The server's copy changed after the list was made: half an update.
                with open(os.path.join(site, "page.css"), "a") as f:
                    f.write("\n/* later */\n")

        def edition():
            return self.page.eval(mark), self.page.eval(script)

        # Half an update: the new list does not match what is served, so it is never kept.
        publish("two", damage=True)
        self.launch()
        self.assertEqual(edition(), ("", "undefined"), "the running book changed under the child")
        self.assertEqual(self.page.eval(UPDATE, 120), "redundant", "half an update was kept")
        self.close_window()
        self.launch()
        self.assertEqual(edition(), ("", "undefined"), "a version that failed its own list was taken")
        self.close_window()

        # A whole new version: seen at one start, taken at the next, the progress kept.
        publish("three")
        self.launch()
        self.assertEqual(edition(), ("", "undefined"), "the running book changed under the child")
        self.assertEqual(self.page.eval(UPDATE, 120), "installed", "the new version was never kept")
        self.close_window()
        self.until_taken_over()
        self.launch()
        self.assertEqual(edition(), ("three", "three"), "the next start did not take the new version")
        self.page.wait_for(ACTIVE, 30)
        caches = self.page.eval("caches.keys()")
        self.assertEqual(len(caches), 1, f"the old version was not let go: {caches}")
        p = self.page
        self.assertEqual(p.query("store My_CurrentPage"), str(POND_STORY["My_CurrentPage"]))
        self.assertEqual(p.query("store My_CurrentLocation"), str(POND_STORY["My_CurrentLocation"]))


if __name__ == "__main__":
    main()
