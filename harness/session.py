"""What the checks that talk to the accessibility bus share: failing with a message, polled
waits, and a private X display with openbox on it."""
import os
import subprocess
import sys
import time

import wm_ready

# Far beyond what a loaded machine needs; each wait polls and stops as soon as it holds.
DEADLINE = 60.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_until(condition, seconds=DEADLINE):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return None


def x_server(size="1030x776"):
    """Starts the private X server of harness/x_server.sh, sets DISPLAY, and returns it."""
    server = subprocess.Popen(["bash", os.path.join(os.path.dirname(__file__), "x_server.sh"),
                               size], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
    number = server.stdout.readline().strip()
    if not number:
        server.kill()
        fail("the X server ended before it said its display (status %s)" % server.wait())
    os.environ["DISPLAY"] = ":" + number
    return server


def start_x(runtime):
    """Starts the X server and openbox, sets DISPLAY, and returns both processes."""
    server = x_server()
    # As a login does: services the bus starts later, the accessibility bus among them, learn
    # the display. The bus launcher then publishes its address on the root window, which is
    # where Qt 5 looks for it. It keeps its socket in the runtime folder, otherwise in the real
    # home, named after the display alone.
    subprocess.run(["dbus-update-activation-environment", "DISPLAY",
                    "XDG_RUNTIME_DIR=" + runtime], check=True)
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL)
    error = wm_ready.wait_for_window_manager()
    if error:
        for helper in (manager, server):
            helper.kill()
        fail(error)
    return [manager, server]
