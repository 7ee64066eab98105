"""Times the window's start against the barest Qt window's under Xvfb, and their peak memory.

Usage, from the repository after a build (needs xvfb, openbox, dbus and python3-xlib):
    /usr/bin/python3 bench/window_start.py build/app/uflgen build/bench/bare_window

It starts its own Xvfb, openbox and session bus, as a desktop has them. The two programs take turns, so that other
work on the machine weighs on neither more than on the other. Each turn starts one program and
times it from the start until the window manager maps its framed window, and until the program
has first drawn into its window (the X server's damage report), which is when its picture can be
seen; lets it settle; closes it as the close box does; and reads its peak resident memory from
the kernel. The medians of the turns are set against each other.
"""

import argparse
import os
import signal
import statistics
import subprocess
import tempfile
import time

from Xlib import X, Xatom, display, error, protocol
from Xlib.ext import damage

CAPTION = " " * 47 + "Benchmarks generator"
# After the window is mapped it is left this long to paint before it is closed, so that the
# memory of its first picture is counted.
PAINT_SECONDS = 0.4
CLOSE_TIMEOUT_SECONDS = 10


def start_server():
    """Starts Xvfb on a free display and returns the process and the display's name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def start_session_bus():
    """Starts a D-Bus session bus, without which Qt would start one itself on every start;
    returns the process and its address."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not start")
    return bus, address


def wait_for_window_manager(connection, screen):
    root = screen.root
    check = connection.intern_atom("_NET_SUPPORTING_WM_CHECK")
    deadline = time.monotonic() + CLOSE_TIMEOUT_SECONDS
    while root.get_full_property(check, Xatom.WINDOW) is None:
        if time.monotonic() > deadline:
            raise RuntimeError("openbox did not start")
        time.sleep(0.05)


def captioned_window(window):
    """The window with the caption at or below window, or None."""
    try:
        if window.get_wm_name() == CAPTION:
            return window
        for child in window.query_tree().children:
            found = captioned_window(child)
            if found:
                return found
    except error.BadWindow:
        pass
    return None


def wait_until_painted(connection, deadline):
    """Waits until a top-level window that holds the caption is mapped and then drawn into;
    returns that window and the two moments."""
    window = mapped_at = None
    while time.monotonic() < deadline:
        while connection.pending_events():
            event = connection.next_event()
            now = time.perf_counter()
            if event.type == X.CreateNotify:
                # Every new top-level window reports its drawing, before anything is drawn.
                event.window.damage_create(damage.DamageReportNonEmpty)
            elif event.type == X.MapNotify and window is None:
                window = captioned_window(event.window)
                mapped_at = now if window else None
            elif (event.type == connection.extension_event.DamageNotify and window is not None
                  and event.drawable.id == window.id):
                return window, mapped_at, now
        time.sleep(0.0002)
    raise RuntimeError("no window was mapped and drawn")


def close(connection, window):
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message)
    connection.flush()


def run_once(program, environment, connection):
    """Starts the program; returns the seconds until its window is mapped and until it is drawn,
    and its peak memory in kibibytes."""
    connection.sync()
    while connection.pending_events():
        connection.next_event()
    started_at = time.perf_counter()
    child = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        window, mapped_at, painted_at = wait_until_painted(
            connection, time.monotonic() + CLOSE_TIMEOUT_SECONDS)
        time.sleep(PAINT_SECONDS)
        close(connection, window)
        deadline = time.monotonic() + CLOSE_TIMEOUT_SECONDS
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid == child.pid:
                break
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program} did not close")
            time.sleep(0.01)
        child.returncode = os.waitstatus_to_exitcode(status)
    except BaseException:
        child.kill()
        child.wait()
        raise
    return mapped_at - started_at, painted_at - started_at, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the built app/uflgen")
    parser.add_argument("bare", help="the built bench/bare_window")
    parser.add_argument("--turns", type=int, default=20, help="starts of each (default 20)")
    arguments = parser.parse_args()

    server, name = start_server()
    bus, bus_address = start_session_bus()
    runtime = tempfile.TemporaryDirectory()
    environment = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb",
                       DBUS_SESSION_BUS_ADDRESS=bus_address, XDG_RUNTIME_DIR=runtime.name)
    manager = subprocess.Popen(["openbox"], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        connection = display.Display(name)
        screen = connection.screen()
        wait_for_window_manager(connection, screen)
        if not connection.has_extension("DAMAGE"):
            raise RuntimeError("the X server has no DAMAGE extension")
        connection.damage_query_version()
        screen.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        results = {arguments.program: [], arguments.bare: []}
        # A first start of each fills the file system's caches; it is not counted.
        for program in results:
            run_once(program, environment, connection)
        for _ in range(arguments.turns):
            for program in results:
                results[program].append(run_once(program, environment, connection))
    finally:
        manager.send_signal(signal.SIGTERM)
        manager.wait()
        for process in (bus, server):
            process.send_signal(signal.SIGTERM)
            process.wait()
        runtime.cleanup()

    medians = {}
    for program, turns in results.items():
        medians[program] = [statistics.median(turn[i] for turn in turns) for i in range(3)]
        mapped, painted, memory = medians[program]
        fastest = min(turn[1] for turn in turns)
        print(f"{program}: mapped after {mapped * 1000:5.1f} ms, drawn after {painted * 1000:5.1f} "
              f"ms (fastest {fastest * 1000:.1f}), peak memory {memory / 1024:5.1f} MiB")
    program, bare = medians[arguments.program], medians[arguments.bare]
    print(f"program / bare window, medians of {arguments.turns} turns: mapped "
          f"{program[0] / bare[0]:.2f}, drawn {program[1] / bare[1]:.2f}, "
          f"peak memory {program[2] / bare[2]:.2f}")

if __name__ == "__main__":
    main()
