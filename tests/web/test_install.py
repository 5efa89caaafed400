"""The web book as an app: the browser's own installability check passes on the page, and the
manifest asks for what a child's tablet needs (full screen, landscape, the book's colours, a
start and a scope that hold under any path) with icons that exist at the sizes they claim,
including a maskable one with no transparent corner for the platform to fill."""

import json
import os
import re
import subprocess
from cdp import Server
from webtest import SITE, WebTest, main


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h %[opaque]", path], capture_output=True,
                         text=True, check=True)
    w, h, opaque = out.stdout.split()
    return int(w), int(h), opaque.lower() == "true"


class Install(WebTest):
    def test_installable_under_a_path(self):
        self.server.close()
        self.server = Server(SITE, prefix="/shelf/picture-books")
        p = self.page
        self.open()
        p.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))", 120,
                   "the service worker never became active")
        errors = p.s.send("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [], "the browser does not offer to install the book")
        manifest = p.s.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [], "the manifest has errors")
        self.assertTrue(manifest["url"].startswith(self.server.url), manifest["url"])

    def test_manifest_and_icons(self):
        with open(os.path.join(SITE, "manifest.webmanifest")) as f:
            manifest = json.load(f)
        self.assertEqual(manifest["display"], "fullscreen")
        self.assertEqual(manifest["orientation"], "landscape")
        for key in ("start_url", "scope"):
            self.assertFalse(manifest[key].startswith("/"), f"{key} ties the book to the site's root")
        for key in ("theme_color", "background_color"):
            self.assertRegex(manifest[key], r"^#[0-9a-f]{6}$")
        with open(os.path.join(SITE, "page.css")) as f:
            page = f.read()
        self.assertIn(manifest["background_color"], page, "the splash is not in the page's colour")

        purposes = set()
        for icon in manifest["icons"]:
            path = os.path.join(SITE, icon["src"])
            self.assertTrue(os.path.exists(path), icon["src"])
            purposes.add(icon["purpose"])
            if icon["type"] == "image/png":
                w, h, opaque = image_size(path)
                self.assertEqual(f"{w}x{h}", icon["sizes"], icon["src"])
                if icon["purpose"] == "maskable":
                    self.assertTrue(opaque, f"{icon['src']} has transparent pixels to be masked")
        self.assertEqual(purposes, {"any", "maskable"})
        sizes = {i["sizes"] for i in manifest["icons"] if i["purpose"] == "any"}
        self.assertTrue({"192x192", "512x512"} <= sizes, sizes)

        # The home screen of an Apple tablet takes its own icon and the page's full-screen meta.
        with open(os.path.join(SITE, "index.html")) as f:
            html = f.read()
        apple = re.search(r'<link rel="apple-touch-icon" href="([^"]+)"', html)
        self.assertTrue(apple, "no Apple touch icon")
        self.assertEqual(image_size(os.path.join(SITE, apple.group(1))), (180, 180, True))
        self.assertIn('name="apple-mobile-web-app-capable" content="yes"', html)
        self.assertIn('href="manifest.webmanifest"', html)


if __name__ == "__main__":
    main()
