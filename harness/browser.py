"""A page served on 127.0.0.1 and played in headless Chromium through the DevTools protocol.

Presses are real input events (Input.dispatchMouseEvent), sent at a person's pace, and what the
page shows is read back as pixels of the page's screenshot.
"""

import base64
import functools
import http.server
import io
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image

# Every wait in a run on an emulated or loaded machine grows by this factor.
TIME_SCALE = max(1.0, float(os.environ.get('VANTOREX_TIME_SCALE', '1')))


class Failure(Exception):
    pass


def expect_failure(what, run, wanted):
    """Runs a judgement on something wrong in one way, which must fail as `wanted` begins."""
    try:
        run()
    except Failure as failure:
        if not str(failure).startswith(wanted):
            raise Failure('%s failed as %r, not as %r' % (what, str(failure), wanted))
        print('ok: %s: %s' % (what, failure), flush=True)
        return
    raise Failure('%s passed the check' % what)


def deadline(seconds):
    return time.monotonic() + seconds * TIME_SCALE


def chromium_path():
    """The browser named in VANTOREX_CHROMIUM, else the chromium on PATH."""
    path = os.environ.get('VANTOREX_CHROMIUM') or shutil.which('chromium')
    if not path:
        raise Failure('no chromium on PATH, and VANTOREX_CHROMIUM names none')
    return path


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json'}

    def log_message(self, *args):
        pass

    # Each path asked for is noted; a server that forbids storing keeps the browser's own cache
    # from standing in for the service worker's.
    def end_headers(self):
        if self.server.no_store:
            self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def do_GET(self):
        self.server.asked.append(self.path)
        super().do_GET()

    # The browser opens connections ahead of its requests; each is known, so that a server
    # that stops drops them all, as a server that is gone does.
    def setup(self):
        super().setup()
        self.server.connections.add(self.connection)

    def finish(self):
        super().finish()
        self.server.connections.discard(self.connection)


class QuietServer(http.server.ThreadingHTTPServer):
    # A browser that drops a connection it no longer needs is no fault of the page's.
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class Server:
    """Serves one folder on a free port of 127.0.0.1, as any static web server would; with
    no_store, it tells the browser to keep nothing it serves. `asked` holds every path asked
    for, in turn."""

    def __init__(self, folder, port=0, no_store=False, handler=QuietHandler):
        handler = functools.partial(handler, directory=folder)
        self.httpd = QuietServer(('127.0.0.1', port), handler)
        self.httpd.connections = set()
        self.httpd.no_store = no_store
        self.httpd.asked = self.asked = []
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, page):
        return 'http://127.0.0.1:%d/%s' % (self.httpd.server_port, page)

    def close(self):
        """Stops serving; closed again, does nothing."""
        if self.thread.is_alive():
            self.httpd.shutdown()
            self.httpd.server_close()
            for connection in list(self.httpd.connections):
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


class Browser:
    """One headless Chromium of its own profile, and its one tab. A headful one shows its window
    on the display, of the given size, and tells assistive technology of its pages. Given a
    language, it runs in it and asks pages for it first."""

    def __init__(self, width, height, headful=False, language=None):
        self.profile = tempfile.mkdtemp(prefix='vantorex-chromium-')
        shown = (['--ozone-platform=x11', '--force-renderer-accessibility',
                  '--window-position=0,0'] if headful else ['--headless'])
        flags = shown + ['--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + self.profile,
                 '--remote-debugging-port=0', '--window-size=%d,%d' % (width, height + 200),
                 '--hide-scrollbars', '--force-device-scale-factor=1']
        # A browser started in a player's language ("de"), which its pages are told first.
        if language:
            flags += ['--lang=' + language, '--accept-lang=' + language]
        # Chromium refuses to start as root with its sandbox; a player is never root.
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            flags.append('--no-sandbox')
        self.process = subprocess.Popen([chromium_path()] + flags + ['about:blank'],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.events = []
        # Every request that failed and every error the console showed, over all loads.
        self.faults = []
        self.next_id = 0
        try:
            self.socket = websocket.create_connection(self.page_socket(), timeout=60,
                                                      suppress_origin=True)
        except BaseException:
            self.close()
            raise
        self.send('Page.enable')
        self.send('Runtime.enable')
        self.send('Network.enable')
        self.send('Log.enable')
        if not headful:
            self.viewport(width, height)

    def page_socket(self):
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        until = deadline(60)
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if self.process.poll() is not None:
                raise Failure('chromium ended with status %d before it listened: %s' % (
                    self.process.returncode, self.process.stderr.read().decode()[-2000:]))
            if time.monotonic() > until:
                raise Failure('chromium did not listen for DevTools within 60 s')
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen('http://127.0.0.1:%s/json/list' % port, timeout=30) as reply:
            pages = [t for t in json.load(reply) if t['type'] == 'page']
        if not pages:
            raise Failure('chromium has no tab to play in')
        return pages[0]['webSocketDebuggerUrl']

    def send(self, method, **params):
        self.next_id += 1
        asked = self.next_id
        self.socket.send(json.dumps({'id': asked, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == asked:
                if 'error' in message:
                    raise Failure('%s failed: %s' % (method, message['error']))
                return message.get('result', {})
            self.take(message)

    def take(self, message):
        """Keeps an event the browser sent, noting it where it tells of a fault."""
        if 'method' not in message:
            return
        self.events.append(message)
        method, params = message['method'], message['params']
        if method == 'Network.responseReceived' and params['response']['status'] >= 400:
            self.faults.append('%s answered %d' % (params['response']['url'],
                                                   params['response']['status']))
        elif method == 'Network.loadingFailed' and not params.get('canceled'):
            self.faults.append('a request failed: %s' % params.get('errorText'))
        elif method == 'Log.entryAdded' and params['entry']['level'] == 'error':
            self.faults.append('the console said: %s' % params['entry']['text'])

    def viewport(self, width, height):
        """Gives the page that many CSS pixels, one device pixel each."""
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def console(self):
        """What the page has written to its console so far, line by line."""
        self.send('Runtime.evaluate', expression='0')
        lines = []
        for event in self.events:
            if event['method'] == 'Runtime.consoleAPICalled':
                lines.append(' '.join(str(a.get('value', '')) for a in event['params']['args']))
        return lines

    def evaluate(self, expression, wait=False):
        """The expression's value; with wait, the value of the promise it gives."""
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=wait)
        if 'exceptionDetails' in result:
            raise Failure('%s threw: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def navigate(self, url):
        """Loads the page and returns once its document has loaded: Page.navigate answers as
        soon as the load starts, while the old document, or none, is still in the tab."""
        self.events.clear()
        self.send('Page.navigate', url=url)
        self.wait_for_load(url)

    def go(self, steps):
        """Goes that many entries forward in the tab's history, or back where negative, and
        returns once that entry's document has loaded."""
        history = self.send('Page.getNavigationHistory')
        entry = history['entries'][history['currentIndex'] + steps]
        self.events.clear()
        self.send('Page.navigateToHistoryEntry', entryId=entry['id'])
        # A document the browser kept for going back to is shown again without loading anew:
        # its commit is all there is to wait for.
        self.wait_for_load(entry['url'], ('Page.loadEventFired', 'Page.frameNavigated'))

    def wait_for_load(self, url, events=('Page.loadEventFired',)):
        until = deadline(60)
        while not any(e['method'] in events and 'parentId' not in e['params'].get('frame', {})
                      for e in self.events):
            if time.monotonic() > until:
                raise Failure('%s did not load within %.0f s' % (url, 60 * TIME_SCALE))
            self.socket.settimeout(max(0.1, until - time.monotonic()))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            finally:
                self.socket.settimeout(60)
            self.take(message)

    def screenshot(self, clip=None):
        params = {'format': 'png'}
        if clip:
            params['clip'] = dict(zip(('x', 'y', 'width', 'height'), clip), scale=1)
        data = self.send('Page.captureScreenshot', **params)['data']
        return Image.open(io.BytesIO(base64.b64decode(data))).convert('RGB')

    HELD = {'none': 0, 'left': 1, 'right': 2, 'middle': 4, 'back': 8, 'forward': 16}

    def mouse(self, kind, x, y, button='none', clicks=0, held=None):
        """Held is the mask of the buttons held once the event is done; by default just the
        pressed one, and none after a release."""
        if held is None:
            held = self.HELD[button] if kind == 'mousePressed' else 0
        self.send('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                  clickCount=clicks, buttons=held)

    def press(self, x, y, button='left'):
        """The pointer moves there first, and the button is held as a person holds it."""
        self.mouse('mouseMoved', x, y)
        time.sleep(0.03)
        self.mouse('mousePressed', x, y, button, 1)
        time.sleep(0.05)
        self.mouse('mouseReleased', x, y, button, 1)
        time.sleep(0.03)

    def double_press(self, x, y, button='left'):
        """Two presses within a double-click's time, the second counted as the second."""
        self.mouse('mouseMoved', x, y)
        time.sleep(0.03)
        for clicks in (1, 2):
            self.mouse('mousePressed', x, y, button, clicks)
            time.sleep(0.04)
            self.mouse('mouseReleased', x, y, button, clicks)
            time.sleep(0.04)

    def chord(self, x, y, first, second):
        """A press of the second button while the first is held, each let go in turn."""
        both = self.HELD[first] | self.HELD[second]
        self.mouse('mouseMoved', x, y)
        time.sleep(0.03)
        self.mouse('mousePressed', x, y, first, 1)
        time.sleep(0.05)
        self.mouse('mousePressed', x, y, second, 1, held=both)
        time.sleep(0.05)
        self.mouse('mouseReleased', x, y, second, 1, held=self.HELD[first])
        time.sleep(0.05)
        self.mouse('mouseReleased', x, y, first, 1)
        time.sleep(0.03)

    def key(self, name, code):
        """A key pressed and let go, as the keyboard sends it: Escape is 'Escape', 27."""
        for kind in ('rawKeyDown', 'keyUp'):
            self.send('Input.dispatchKeyEvent', type=kind, key=name, code=name,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)
            time.sleep(0.05)

    def phone(self, width, height, scale=3):
        """Makes the tab a phone's screen of that many CSS pixels, with touch and no mouse."""
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def touch(self, kind, *points):
        self.send('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[{'x': x, 'y': y} for x, y in points])

    def tap(self, x, y, held=0.06):
        """A finger put down at the place, in the page's CSS pixels, held, and lifted."""
        self.touch('touchStart', (x, y))
        time.sleep(held)
        self.touch('touchEnd')
        time.sleep(0.05)

    def drag(self, x, y, dx, dy, steps=8):
        self.touch('touchStart', (x, y))
        for step in range(1, steps + 1):
            time.sleep(0.03)
            self.touch('touchMove', (x + dx * step / steps, y + dy * step / steps))
        time.sleep(0.03)
        self.touch('touchEnd')
        time.sleep(0.05)

    def close(self):
        try:
            if getattr(self, 'socket', None):
                self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
