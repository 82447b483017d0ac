#!/usr/bin/python3
"""The real program's notification-area icon, under the test run's X display.

First without a notification area: "/min" shows the main window minimised, so
the program can be reached. Then with a small notification-area host
(trayer): "/min" shows only the icon; a left click on it brings the window
back; its menu's "Minimize" hides the window again, a click restores it, and
its "Exit" ends the program. Saves screenshots into the given folder. Needs a
display and a session bus (run-tests.sh provides both); starts the
accessibility bus and the host itself and stops them at the end.

Usage: tray_end_to_end.py PROGRAM_DIR SCREENSHOT_DIR
"""
import re
import subprocess

import pyatspi

from window_end_to_end import (PRODUCT, Program, dump, fail, find, key, main_with_accessibility, press, sandbox,
                               screenshot, wait_for)


def main_window_showing(program):
    return program.window(PRODUCT, "frame") is not None


def main_window_minimised(program):
    """The main window is on the display, in the minimised state (which a
    desktop shows in its task bar); a minimised window is named by its empty
    icon text in the accessibility tree."""
    frame = program.window("", "frame")
    if frame is None or frame.name:
        return None
    for window in window_tree("root"):
        if window[1].startswith(PRODUCT + " "):
            state = subprocess.run(["xprop", "-id", window[0], "_NET_WM_STATE"], capture_output=True, text=True,
                                   timeout=30)
            if "_NET_WM_STATE_HIDDEN" in state.stdout:
                return frame
    return None


def window_tree(window_id):
    """(id, name, width, height, x, y) of every window below window_id, x and y absolute."""
    which = ["-root"] if window_id == "root" else ["-id", window_id]
    output = subprocess.run(["xwininfo", "-tree", *which], capture_output=True, text=True, timeout=30).stdout
    found = []
    for line in output.splitlines():
        match = re.match(r'\s+(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)).*?(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)',
                         line)
        if match:
            found.append((match.group(1), match.group(2) or "", int(match.group(3)), int(match.group(4)),
                          int(match.group(5)), int(match.group(6))))
    return found


def tray_panel():
    for window in window_tree("root"):
        if window[1] == "panel":
            return window
    return None


def icon_in(panel):
    """The icon docked into the host: the smallest window of a useful size below its panel."""
    docked = [window for window in window_tree(panel[0]) if window[2] >= 8 and window[3] >= 8]
    return min(docked, key=lambda window: window[2] * window[3]) if docked else None


def click(icon, button):
    x = icon[4] + icon[2] // 2
    y = icon[5] + icon[3] // 2
    pyatspi.Registry.generateMouseEvent(x, y, "b%dc" % button)


def open_menu(icon):
    """Opens the icon's menu and waits for it on the display. A pop-up menu
    is not in the accessibility tree, so its items are chosen with the keys
    (the open menu holds the keyboard); the unit tests check its captions."""
    click(icon, 3)
    wait_for("the icon's menu", lambda: any(
        window[1] == PRODUCT and window[2] > 1 and viewable(window[0]) for window in window_tree("root")))


def viewable(window_id):
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True, timeout=30).stdout
    return "IsViewable" in info


def choose(item_number):
    """The menu's item_number-th item (from 1), separators not counted."""
    for _ in range(item_number):
        key("Down")
    key("Return")


def without_notification_area(sandbox_bin, work, environment, screenshot_dir):
    program = Program(sandbox_bin, work, environment, ["/min"])
    try:
        frame = wait_for("the main window, minimised for want of a notification area",
                         lambda: main_window_minimised(program))
        screenshot(screenshot_dir, "tray-none-minimised-window")
        press(find(frame, "push button", "Exit"))
        if program.process.wait(60) != 0:
            fail("the program ended with exit code %d" % program.process.returncode)
    except AssertionError:
        print("\n".join(dump(program.application)))
        raise
    finally:
        program.stop()
    print("no notification area: the window shows minimised")


def with_notification_area(sandbox_bin, work, environment, screenshot_dir):
    host = subprocess.Popen(["trayer", "--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "200",
                             "--height", "32", "--SetDockType", "false"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        wait_for("the notification-area host", tray_panel)
        program = Program(sandbox_bin, work, environment, ["/min"])
        icon = wait_for("the icon in the notification area", lambda: icon_in(tray_panel()))
        if main_window_showing(program):
            fail("/min showed the main window beside the icon")
        screenshot(screenshot_dir, "tray-icon")

        click(icon, 1)
        wait_for("the window back after a left click", lambda: main_window_showing(program))
        screenshot(screenshot_dir, "tray-restored-window")

        open_menu(icon_in(tray_panel()))
        screenshot(screenshot_dir, "tray-menu")
        choose(2)  # Minimize
        wait_for("the window hidden by Minimize", lambda: not main_window_showing(program))

        click(icon_in(tray_panel()), 1)
        wait_for("the window back after a second click", lambda: main_window_showing(program))

        open_menu(icon_in(tray_panel()))
        choose(3)  # Add Watch
        dialog = program.wait_window("Add Watch")
        screenshot(screenshot_dir, "tray-add-watch")
        press(find(dialog, "push button", "Cancel"))
        wait_for("the dialog to close", lambda: program.window("Add Watch") is None)

        open_menu(icon_in(tray_panel()))
        choose(4)  # Exit
        if program.process.wait(60) != 0:
            fail("the program ended with exit code %d" % program.process.returncode)
    except AssertionError:
        if program is not None:
            print("\n".join(dump(program.application)))
        raise
    finally:
        if program is not None:
            program.stop()
        host.terminate()
        host.wait()
    print("notification area: icon only, click restores, Minimize hides, Add Watch asks, Exit ends")


def run(program_dir, screenshot_dir, scratch):
    sandbox_bin, work, environment = sandbox(program_dir, scratch)
    without_notification_area(sandbox_bin, work, environment, screenshot_dir)
    with_notification_area(sandbox_bin, work, environment, screenshot_dir)


if __name__ == "__main__":
    main_with_accessibility("qarvo-tray-", run)
