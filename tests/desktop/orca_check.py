#!/usr/bin/env python3
"""Plays the real game by ear with Orca, Debian's screen reader, and judges what it spoke.

Run inside dbus-run-session: starts a private Xvfb with openbox, Orca with a private home and
its debug log, speech-dispatcher with a module that speaks into the void (there is no sound
device), then the game. It presses Orca's own keys through XTest, at a person's pace, and reads
what Orca said from the log.
Orca will not start while another Orca of the same user runs, such as the player's own or
another run of this check, so the check runs in a process namespace of its own, where Orca sees
no other; where the machine gives it none, it runs as it is, or says in one line why it cannot.
Arguments: the game's executable, then a folder for Orca's log, and a locale ("de_DE.UTF-8")
that Orca and the game run in as LANG, whose catalogue's words Orca must then speak.
"""
import gettext
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from session import DEADLINE, fail, start_x, wait_until  # noqa: E402
import reader_words  # noqa: E402

# The words the game must say: English, or the catalogue's of the locale it runs in.
words = reader_words.ENGLISH

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'")
# What Orca's own pointer commands make: "abs" moves the pointer, "b1c" and "b3c" click.
SYNTHESISED = re.compile(r"EVENT SYNTHESIZER: Generating (\S+) mouse event at (\d+),(\d+)")


def orca_said(english, domain="orca"):
    """A pattern of what Orca says of its own: the English, or its translation in the locale
    the check runs in, as Orca's catalogue (or, for a role, AT-SPI's) gives it."""
    translated = gettext.translation(domain, localedir="/usr/share/locale",
                                     fallback=True).gettext(english)
    if translated == english:
        return re.escape(english)
    return "(?:%s|%s)" % (re.escape(english), re.escape(translated))


def pointer_location():
    shown = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                           text=True).stdout
    place = dict(line.split("=", 1) for line in shown.split())
    return int(place.get("X", -1)), int(place.get("Y", -1))


def private_home(root):
    """A home of Orca's own, whose speech-dispatcher runs its synthesis through `true`."""
    paths = {name: os.path.join(root, name) for name in ("config", "data", "runtime")}
    for path in paths.values():
        os.makedirs(path, mode=0o700)
    speechd = os.path.join(paths["config"], "speech-dispatcher")
    os.makedirs(os.path.join(speechd, "modules"))
    with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
        conf.write('AddModule "silent" "sd_generic" "silent.conf"\n'
                   'DefaultModule silent\n'
                   'Timeout 2\n'
                   'AudioOutputMethod "alsa"\n'
                   'AudioALSADevice "null"\n'
                   'LanguageDefaultModule "en" "silent"\n')
    with open(os.path.join(speechd, "modules", "silent.conf"), "w") as conf:
        conf.write('GenericExecuteSynth "true"\n'
                   'AddVoice "en" "MALE1" "silent"\n')
    environment = dict(os.environ)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        environment.pop(name, None)
    return dict(environment, HOME=root, XDG_CONFIG_HOME=paths["config"],
                XDG_DATA_HOME=paths["data"], XDG_RUNTIME_DIR=paths["runtime"],
                GSETTINGS_BACKEND="memory")


class Orca:
    def __init__(self, environment, log):
        # Orca buffers its debug file unless the file is a terminal, so it writes to one that
        # this script reads and copies to the log as it comes.
        reader, writer = pty.openpty()
        tty.setraw(writer)
        self.process = subprocess.Popen(["orca", "--debug-file", os.ttyname(writer)],
                                        env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.STDOUT)
        # Held open here too: the reading end fails once no process has the terminal open,
        # which would be the case until Orca opened it.
        self.writer = writer
        self.log = log
        self.lines = []
        self.pointer_events = []
        self.mark = 0
        self.pointer_mark = 0
        self.lock = threading.Lock()
        self.copier = threading.Thread(target=self.copy, args=(reader, log), daemon=True)
        self.copier.start()

    def copy(self, reader, log):
        with open(log, "w") as out:
            pending = ""
            while True:
                try:
                    chunk = os.read(reader, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                text = chunk.decode(errors="replace")
                out.write(text)
                out.flush()
                pending += text
                *complete, pending = pending.split("\n")
                with self.lock:
                    for line in complete:
                        said = SPOKEN.search(line)
                        if said:
                            self.lines.append(said.group(1))
                        made = SYNTHESISED.search(line)
                        if made:
                            self.pointer_events.append(made.groups())

    def spoken(self):
        with self.lock:
            return list(self.lines)

    def heard_since_mark(self):
        return self.spoken()[self.mark:]

    def pointer_events_since_mark(self):
        with self.lock:
            return self.pointer_events[self.pointer_mark:]

    def set_mark(self):
        self.mark = len(self.spoken())
        with self.lock:
            self.pointer_mark = len(self.pointer_events)

    def route_pointer(self):
        """Moves the pointer to the reviewed cell with Orca's own command. Orca checks that its
        clicks move the pointer and, where it cannot see it move, clicks a second time, which
        would mark a cell and take the mark off again; from where it clicks, it clicks once."""
        self.keys("KP_Divide", orca_modifier=True)
        routed = wait_until(lambda: [e for e in self.pointer_events_since_mark() if e[0] == "abs"])
        if not routed:
            fail("Insert+KP_Divide: Orca did not move the pointer within %.0f s" % DEADLINE)
        x, y = int(routed[0][1]), int(routed[0][2])
        if not wait_until(lambda: pointer_location() == (x, y)):
            fail("the pointer did not reach %d,%d, where Orca sent it; it is at %r"
                 % (x, y, pointer_location()))

    def expect_one_click(self, what):
        clicks = [e for e in self.pointer_events_since_mark() if e[0] != "abs"]
        if len(clicks) != 1:
            fail("%s: Orca made %d clicks, %r" % (what, len(clicks), clicks))

    def await_speech(self, wanted, what, game=None):
        """Waits until something spoken since the mark matches `wanted`, a regular expression,
        or until the game, where given, has ended."""
        pattern = re.compile(wanted)
        if wait_until(lambda: any(pattern.search(s) for s in self.heard_since_mark())
                      or (game and game.poll() is not None)) is None:
            fail("%s: Orca did not say %r within %.0f s; it said %r (its log: %s)"
                 % (what, wanted, DEADLINE, self.heard_since_mark(), self.log))
        if game and game.poll() is not None:
            fail("%s: the game ended with status %d before Orca said %r"
                 % (what, game.returncode, wanted))

    def keys(self, *names, orca_modifier=False):
        """Presses keys one after another, as a person does, with Insert held if asked. A
        pause comes first, so that Orca does not take the key for a repeat of the last
        command, which it would spell or present in more detail."""
        time.sleep(1.0)
        self.set_mark()
        if orca_modifier:
            subprocess.run(["xdotool", "keydown", "Insert"], check=True)
            time.sleep(0.1)
        for name in names:
            subprocess.run(["xdotool", "keydown", name], check=True)
            time.sleep(0.08)
            subprocess.run(["xdotool", "keyup", name], check=True)
            time.sleep(0.2)
        if orca_modifier:
            subprocess.run(["xdotool", "keyup", "Insert"], check=True)


# Set inside the check's own process namespace.
IN_NAMESPACE = "VANTOREX_ORCA_CHECK_NAMESPACE"


def other_orcas():
    """The process ids of Orcas of this user, as Orca itself looks for them."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                           text=True).stdout
    return found.split()


def run_in_own_namespace():
    """Runs this check again in a process namespace of its own and returns its status, or
    None where the machine gives it none, with what unshare said."""
    unshare = ["unshare", "--pid", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        unshare.insert(1, "--map-current-user")
    tried = subprocess.run(unshare + ["true"], capture_output=True, text=True)
    if tried.returncode != 0:
        return None, (tried.stderr.strip() or "status %d" % tried.returncode)
    environment = dict(os.environ, **{IN_NAMESPACE: "1"})
    return subprocess.run(unshare + [sys.executable] + sys.argv, env=environment).returncode, ""


def start_session(work):
    """Where an Orca check plays: in a process namespace of its own, where the check runs again
    and this process ends with its status, then in a fresh WORK folder, a private home, X with
    openbox and Orca with its log in WORK, once Orca has said it is on. Returns the home's
    environment, Orca and the session's other processes."""
    # ctest's timeout terminates; everything started here is still stopped.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: terminated"))
    if IN_NAMESPACE not in os.environ:
        status, refused = run_in_own_namespace()
        if status is not None:
            sys.exit(status)
        others = other_orcas()
        if others:
            fail("another Orca of this user runs (process %s), and this machine gives the check "
                 "no process namespace to run beside it (unshare: %s)"
                 % (", ".join(others), refused))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    environment = private_home(os.path.join(work, "home"))
    helpers = start_x(environment["XDG_RUNTIME_DIR"])
    environment["DISPLAY"] = os.environ["DISPLAY"]
    orca = Orca(environment, os.path.join(work, "orca-debug.log"))
    try:
        orca.await_speech(r"^%s$" % orca_said("Screen reader on."), "Orca's start")
    except BaseException:
        stop_session(orca, helpers)
        raise
    return environment, orca, helpers


def stop_session(orca, processes):
    """Stops the processes that were started, Orca's too, and closes Orca's terminal."""
    for process in [orca.process] + processes:
        if process:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
    os.close(orca.writer)


def main():
    global words
    game_path, work = sys.argv[1], sys.argv[2]
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        os.environ.pop(name, None)
    if len(sys.argv) > 3:
        os.environ["LANG"] = sys.argv[3]
        words = reader_words.in_language(sys.argv[3])
    environment, orca, helpers = start_session(work)
    game = None
    try:
        # No switch turns the game's accessibility on: a running reader does, as at a desktop.
        orca.set_mark()
        game = subprocess.Popen([game_path], env=environment)
        orca.await_speech(r"^Vantorex %s" % orca_said("frame", "at-spi2-core"),
                          "the game's window, when it became active", game)

        orca.keys("KP_Subtract")
        orca.await_speech(r"^%s$" % orca_said("Entering flat review."), "KP_Subtract")
        orca.keys("KP_Begin", orca_modifier=True)
        orca.await_speech(r"^%s\b" % words.name(1, 1, words.COVERED), "the current object at first")

        # One step of the review is one cell, spoken as what it shows.
        orca.keys("KP_Right")
        orca.await_speech(r"^%s\s*$" % words.COVERED, "a step to the next cell")
        orca.keys("KP_Begin", orca_modifier=True)
        orca.await_speech(r"^%s\b" % words.name(1, 2, words.COVERED),
                          "the current object after one step")
        print("PASS: one review step went from row 1, column 1 to column 2")

        # Orca's right click marks the reviewed cell: said unprompted, then when asked.
        orca.route_pointer()
        orca.keys("KP_Multiply")
        marked = words.name(1, 2, words.MARKED)
        notification = orca_said("notification", "at-spi2-core")
        orca.await_speech(r"^%s %s\b" % (notification, marked), "after KP_Multiply")
        orca.expect_one_click("KP_Multiply")
        orca.keys("KP_Begin", orca_modifier=True)
        orca.await_speech(r"^%s\b" % marked, "the current object after marking")
        orca.keys("KP_Begin")
        orca.await_speech(r"^%s\s*$" % words.MARKED, "the reviewed cell after marking")
        print("PASS: marking was announced, and the review said it")

        # Its left click uncovers it, whatever it hides.
        new_state = words.name(1, 2, words.UNCOVERED_STATE)
        orca.keys("KP_Divide")
        orca.await_speech(r"^%s %s" % (notification, new_state), "after KP_Divide")
        orca.expect_one_click("KP_Divide")
        orca.keys("KP_Begin", orca_modifier=True)
        orca.await_speech(r"^%s\b" % new_state, "the current object after uncovering")
        print("PASS: uncovering was announced, and the review said it")
    finally:
        stop_session(orca, [game] + helpers)


if __name__ == "__main__":
    main()
