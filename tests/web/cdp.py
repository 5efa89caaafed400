"""A small client of the browser's debugging protocol: Debian's Chromium, headless, driven the
way a child's fingers drive a tablet (touch events), and looked at (screenshots, the page's
mibbetDorran.query)."""

import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

CANVAS = (1152, 768)


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("Chromium is not installed (tools/install-deps installs it)")


class ProtocolError(RuntimeError):
    pass


class Session:
    """One connection to one target (a page, or the browser itself)."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next = 1
        self.events = []

    def send(self, method, params=None, session=None, timeout=60):
        ident = self.next
        self.next += 1
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        end = time.monotonic() + timeout
        while True:
            self.ws.settimeout(max(0.1, end - time.monotonic()))
            reply = json.loads(self.ws.recv())
            if reply.get("id") == ident:
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)
            if time.monotonic() > end:
                raise TimeoutError(method)

    def close(self):
        self.ws.close()


class Browser:
    """A headless Chromium with a fresh profile, or with the profile of an earlier one."""

    def __init__(self, profile=None, args=()):
        self.owned = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="md-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.log = open(os.path.join(self.profile, "chromium.log"), "ab")
        self.proc = subprocess.Popen(
            [chromium(), "--headless=new", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "--no-first-run", "--no-default-browser-check",
             "--no-sandbox", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--metrics-recording-only", "--mute-audio",
             "--disable-features=Translate,MediaRouter,OptimizationHints",
             *args, "about:blank"],
            stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        end = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.proc.poll() is not None or time.monotonic() > end:
                raise RuntimeError("Chromium did not start (see " + self.profile + "/chromium.log)")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())
        version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version"))
        self.browser = Session(version["webSocketDebuggerUrl"])

    def page(self, width=1152, height=768, scale=1, mobile=False, touch=True):
        target = self.browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        url = f"ws://127.0.0.1:{self.port}/devtools/page/{target}"
        return Page(Session(url), target, self, width, height, scale, mobile, touch)

    def close(self):
        try:
            self.browser.send("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        if self.owned:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, session, target, browser, width, height, scale, mobile, touch):
        self.s = session
        self.target = target
        self.browser = browser
        self.console = []
        self.s.send("Page.enable")
        self.s.send("Runtime.enable")
        self.s.send("Network.enable")
        self.resize(width, height, scale, mobile)
        if touch:
            self.s.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def resize(self, width, height, scale=1, mobile=False):
        self.size = (width, height)
        self.s.send("Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": height, "deviceScaleFactor": scale,
                     "mobile": mobile,
                     "screenOrientation": {"type": "landscapePrimary" if width >= height
                                           else "portraitPrimary", "angle": 0 if width >= height else 90}})

    def goto(self, url):
        self.s.send("Page.navigate", {"url": url})

    def eval(self, expression, timeout=60):
        result = self.s.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                  "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def drain_console(self):
        for e in self.s.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                args = e["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        self.s.events.clear()
        return self.console

    def query(self, line):
        return self.eval(f"window.mibbetDorran ? mibbetDorran.query({json.dumps(line)}) : 'error: no page'")

    def wait_for(self, expression, seconds=30, what=None):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                if self.eval(expression):
                    return
            except ProtocolError:
                pass
            time.sleep(0.05)
        raise TimeoutError(what or expression)

    def until_screen(self, label, seconds=30):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            shown = self.query("screen")
            if shown == label:
                return
            time.sleep(0.05)
        raise TimeoutError(f"screen {label} not shown within {seconds} s (showing {self.query('screen')})")

    # Canvas units to the window's CSS pixels, as the page maps them.
    def to_window(self, x, y):
        return x * self.size[0] / CANVAS[0], y * self.size[1] / CANVAS[1]

    def touch(self, kind, x, y):
        wx, wy = self.to_window(x, y)
        points = [] if kind == "touchEnd" else [{"x": wx, "y": wy, "id": 1}]
        self.s.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap_at(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.05)
        self.touch("touchEnd", x, y)

    def centre_of(self, path):
        answer = self.query(f"bounds {path}")
        if answer.startswith("error"):
            raise ProtocolError(answer)
        x, y, w, h = (float(v) for v in answer.split())
        return x + w / 2, y + h / 2

    def tap(self, path):
        self.tap_at(*self.centre_of(path))

    def drag(self, start, end, seconds=0.5, lift=True):
        (x0, y0), (x1, y1) = start, end
        self.touch("touchStart", x0, y0)
        steps = max(2, int(seconds * 60))
        for i in range(1, steps + 1):
            t = i / steps
            self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            time.sleep(seconds / steps)
        if lift:
            self.touch("touchEnd", x1, y1)

    def mouse_click(self, x, y):
        wx, wy = self.to_window(x, y)
        for kind in ("mousePressed", "mouseReleased"):
            self.s.send("Input.dispatchMouseEvent", {"type": kind, "x": wx, "y": wy,
                                                     "button": "left", "clickCount": 1})

    def shot(self, path):
        data = self.s.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close(self):
        try:
            self.browser.browser.send("Target.closeTarget", {"targetId": self.target}, timeout=10)
        except Exception:
            pass
        self.s.close()


class Server:
    """The site served on a free port of this machine, as any static web server serves it."""

    def __init__(self, root, prefix=""):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        here = os.path.dirname(os.path.abspath(__file__))
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(here, "serve.py"), "--port", str(self.port), "--prefix", prefix, root],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        end = time.monotonic() + 10
        while time.monotonic() < end:
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}{prefix}/index.html")
                break
            except Exception:
                time.sleep(0.05)
        self.url = f"http://127.0.0.1:{self.port}{prefix}/"

    def close(self):
        self.proc.terminate()
        self.proc.wait()
