"""Shared by the web build's tests: the site served on this machine, a headless Chromium with
touch, the simulator's pictures of the same moments, and waits with limits of their own, so a
busy machine makes a test slower, never wrong."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server  # noqa: E402

SITE = os.environ.get("MD_WEB_SITE") or (sys.argv[1] if len(sys.argv) > 1 else "")
SIM = os.environ.get("MD_SIM") or (sys.argv[2] if len(sys.argv) > 2 else "")
del sys.argv[1:3]

# A story under way: Dorran on square 5 and the wishing pond the page to resume.
POND_STORY = {"My_CurrentLocation": 5, "My_CurrentPage": 500, "My_ShirtCount": 1,
              "My_ShirtSelection": 1, "My_LostPoster": 0}


def simulate(script, store=None):
    """Runs the simulator on a script (lines); returns what its queries printed."""
    with tempfile.TemporaryDirectory() as tmp:
        args = [SIM, "--seed", "1"]
        if store:
            db = os.path.join(tmp, "store.sqlite")
            values = ", ".join(f"('{k}', {v})" for k, v in store.items())
            subprocess.run(["sqlite3", db,
                            'CREATE TABLE "values"(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);'
                            f'INSERT INTO "values" VALUES {values};'], check=True)
            args += ["--store", db]
        out = subprocess.run(args, input="\n".join(script) + "\n", capture_output=True, text=True)
        if out.returncode != 0:
            raise AssertionError(f"the simulator failed: {out.stdout} {out.stderr}")
        return out.stdout.splitlines()


def differing(a, b, crop=None):
    """How many pixels of pictures a and b differ by more than a tenth, within a crop
    (WxH+X+Y) or over the whole picture, once both are softened a little: the browser and the
    desktop renderer antialias the edges of shapes and letters each their own way, but a shape
    or a word out of place by even a few pixels still differs in thousands of pixels."""
    softened = []
    for name, picture in (("a", a), ("b", b)):
        out = os.path.join(os.path.dirname(b), f".soft-{name}.png")
        subprocess.run(["convert", picture] + (["-crop", crop, "+repage"] if crop else []) +
                       ["-blur", "0x2", out], check=True)
        softened.append(out)
    result = subprocess.run(["compare", "-fuzz", "10%", "-metric", "AE", *softened, "null:"],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


class WebTest(unittest.TestCase):
    """Each test gets the site served, a fresh browser and a page of a tablet's size."""

    width, height, scale = 1152, 768, 1

    def setUp(self):
        if not SITE or not os.path.exists(os.path.join(SITE, "index.html")):
            self.fail(f"no web build at {SITE!r} (make web makes it)")
        self.tmp = tempfile.mkdtemp(prefix="md-web-")
        self.server = Server(SITE)
        self.browser = Browser()
        self.page = self.browser.page(self.width, self.height, self.scale)

    def tearDown(self):
        self.page.close()
        self.browser.close()
        self.server.close()

    def path(self, name):
        return os.path.join(self.tmp, name)

    def store_before_load(self, values):
        """The browser's storage holds this progress when the page first runs."""
        text = json.dumps(json.dumps(values))
        self.page.s.send("Page.addScriptToEvaluateOnNewDocument", {"source":
            f"if (!sessionStorage.getItem('md-test-stored')) {{ sessionStorage.setItem('md-test-stored', '1');"
            f" localStorage.setItem('MibbetDorranFile3', {text}); }}"})

    def open(self):
        self.page.goto(self.server.url)
        self.page.wait_for("window.mibbetDorran && mibbetDorran.query('screen') === 'Intro'", 30,
                           "the intro was never shown")

    def start(self):
        """Opens the page and gives it the first touch, which lets it sound."""
        self.open()
        self.first_touch()

    def first_touch(self):
        """Once the page shows its first picture, the touch that lets it sound."""
        self.page.wait_for("!document.getElementById('invite').hidden || mibbetDorran.started()", 10)
        self.page.tap_at(576, 384)
        self.page.wait_for("mibbetDorran.started()", 10, "the first touch did not start the game")

    def play_into(self, story, label, while_narrating=None):
        """With this progress stored, opens the page and plays from the main menu into the
        stored page, LABEL, until its first narration is over (calling while_narrating once it
        sounds)."""
        p = self.page
        self.store_before_load(story)
        self.start()
        p.until_screen("MainMenu", 20)
        time.sleep(0.5)
        p.tap("Title.PlayButton")
        p.until_screen(label, 20)
        self.until_sounding(f"Nar_{label}A")
        if while_narrating:
            while_narrating()
        self.until_quiet(f"Nar_{label}A", 20)

    def until_quiet(self, asset, seconds=30):
        end = time.monotonic() + seconds
        while asset + ":" in self.page.query("playing"):
            if time.monotonic() > end:
                self.fail(f"{asset} still sounds after {seconds} s")
            time.sleep(0.05)

    def until_sounding(self, asset, seconds=10):
        end = time.monotonic() + seconds
        while asset + ":" not in self.page.query("playing"):
            if time.monotonic() > end:
                self.fail(f"{asset} never sounded ({self.page.query('playing')})")
            time.sleep(0.05)

    def shows(self, reference, crop, limit, seconds=5):
        """Waits until the page's picture matches the reference within the crop."""
        end = time.monotonic() + seconds
        while True:
            now = self.page.shot(self.path("now.png"))
            d = differing(reference, now, crop)
            if d <= limit:
                return d
            if time.monotonic() > end:
                self.fail(f"the page's picture differs from {os.path.basename(reference)} in {crop} "
                          f"by {d} pixels (at most {limit})")
            time.sleep(0.25)


def main():
    unittest.main(verbosity=2)
