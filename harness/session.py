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


def start_x(runtime):
    """Starts Xvfb and openbox, sets DISPLAY, and returns both processes."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1030x776x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write_end])
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        os.environ["DISPLAY"] = ":" + numbers.readline().strip()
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
