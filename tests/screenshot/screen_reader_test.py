"""What a screen reader hears from the real program, through AT-SPI.

Run inside an X server and a D-Bus session (screen_reader_test.sh sets
both up): starts PROGRAM with accessibility on, listens to the AT-SPI
events a reader listens to, and walks through login, chat, the icon menu,
the About box and the history with the keyboard alone. Each reply must
reach the reader as a change of the focused control; every window must be
a frame or a dialog.

    python3 screen_reader_test.py PROGRAM
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
events = []  # (type, role, name, focused, data)


START = time.monotonic()


def fail(message):
    print("FAIL at %.1f s: %s" % (time.monotonic() - START, message),
          file=sys.stderr)
    failures.append(message)


def describe(accessible):
    try:
        return (accessible.getRoleName(), accessible.name,
                accessible.getState().contains(pyatspi.STATE_FOCUSED))
    except Exception:  # the object may be gone already
        return ("", "", False)


def on_event(event):
    role, name, focused = describe(event.source)
    data = event.any_data if isinstance(event.any_data, str) else ""
    if event.type.startswith("object:state-changed:focused"):
        data = str(event.detail1)
    elif event.type.startswith("object:property-change:accessible-description"):
        # A reader asks the control for its description now.
        try:
            data = event.source.description
        except Exception:
            data = ""
    events.append((event.type, role, name, focused, data,
                   round(time.monotonic() - START, 1)))


def pump(seconds):
    """Lets AT-SPI events in for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, test, seconds=15):
    """Waits until an event passes `test`; returns it, or None."""
    seen = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.1)
        for event in events[seen:]:
            if test(event):
                return event
        seen = len(events)
    fail("no event: " + what)
    return None


def focused_on(role, name):
    return lambda e: (e[0].startswith("object:state-changed:focused") and
                      e[4] == "1" and e[1] == role and e[2] == name)


def spoken(text):
    """A reply the reader speaks: a change in the focused control."""
    return lambda e: e[3] and e[4] == text and (
        e[0].startswith("object:property-change:accessible-description") or
        e[0].startswith("object:text-changed:insert"))


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def windows():
    """(role, name) of each shown window of the program."""
    desktop = pyatspi.Registry.getDesktop(0)
    shown = []
    for app in desktop:
        if app is None or app.name.lower() != "ondri":
            continue
        for window in app:
            if window is not None and window.getState().contains(
                    pyatspi.STATE_SHOWING):
                shown.append((window.getRoleName(), window.name))
    return shown


def expect_window(role, name):
    for _ in range(50):
        if (role, name) in windows():
            return
        pump(0.1)
    fail("no %s '%s' among %s" % (role, name, windows()))


def main():
    program = sys.argv[1]
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-description",
        "object:text-changed:insert", "object:state-changed:focused")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    app = subprocess.Popen([program], env=env)
    try:
        # Login: the name box has the focus in a frame.
        wait_for("the name box focused",
                 focused_on("text", "Your name"), 20)
        expect_window("frame", "Ondri - Login")
        type_text("mary")
        key("Return")

        # Chat: the opening line and a reply are spoken while the user is
        # in the sentence box.
        wait_for("the sentence box focused",
                 focused_on("text", "Your sentence"))
        expect_window("frame", "Ondri")
        wait_for("the opening line spoken", spoken("Hi Mary, I am Ondri."))
        type_text("hello there")
        key("Return")
        wait_for("the reply spoken", spoken("Hello, Mary. How are you?"))

        # F6 to the reply box, where the next reply is spoken as well.
        key("F6")
        wait_for("the reply box focused",
                 focused_on("text", "Ondri's reply"))
        key("F6")
        wait_for("the sentence box focused again",
                 focused_on("text", "Your sentence"))
        key("ctrl+a")
        type_text("what else")
        key("Return", "F6")
        wait_for("the reply spoken in the reply box", spoken("Tell me more."))
        key("F6")

        # The icon menu by F10, About from it, closed with Esc.
        key("F10")
        wait_for("the menu's first entry focused",
                 focused_on("menu item", "About"))
        key("Return")
        expect_window("dialog", "Ondri - About")
        key("Escape")
        wait_for("back in the sentence box",
                 focused_on("text", "Your sentence"))

        # The history by Ctrl+H, closed with Esc; Ctrl+Q ends the run.
        key("ctrl+h")
        wait_for("the history focused", focused_on("text", "Conversation"))
        expect_window("frame", "Ondri - History")
        key("Escape")
        wait_for("back in the sentence box after the history",
                 focused_on("text", "Your sentence"))
        key("ctrl+q")
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            fail("Ctrl+Q did not end the program")
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
    if failures:
        print("events seen:", file=sys.stderr)
        for event in events:
            print("  %s" % (event,), file=sys.stderr)
        sys.exit(1)
    print("every reply reached the reader; the walk needed no mouse")


if __name__ == "__main__":
    main()
