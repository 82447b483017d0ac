#!/usr/bin/python3
"""A long batch in the real window, as an office administrator runs one.

One office converts a folder of 120 documents, 50 of them damaged, under a
folder name long enough to fill the status bar. While it runs: the window's
right edge stays within the screen, the progress bar counts the folder's
files, the stop question holds the batch for 3 s without a new line, and the
log box shows the last line written. At the end the result box fits the
screen with every error line at hand. Then the window starts again with
QT_SCALE_FACTOR=2 and opens within the screen. Saves a screenshot of each
state into the given folder. Needs a display and a session bus (run-tests.sh
provides both); starts the accessibility bus itself.

Usage: window_batch_end_to_end.py PROGRAM_DIR SCREENSHOT_DIR
"""
import os
import subprocess
import time

import pyatspi

from window_end_to_end import (PRODUCT, answer, drive, dump, fail, find, find_all, main_with_accessibility,
                               menu_item, press, sandbox, screenshot, set_text, steady, stop_question, text_of, wait_for)

GOOD = 70
DAMAGED = 50
BATCH_BOUND = 600
SETTINGS = "[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Processes=1\r\nManual Destination File Format=-1\r\n"


def screen_size():
    out = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, check=True, timeout=30).stdout
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(values["Width"]), int(values["Height"])


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def within_screen(what, node, scale=1):
    """The node's place, which must be on the screen; the accessibility tree
    gives it in the window's own pixels, scale times smaller than the screen's."""
    x, y, width, height = extents(node)
    screen_width, screen_height = (size // scale for size in screen_size())
    if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
        fail("%s at %d,%d size %dx%d leaves the %dx%d screen" % (what, x, y, width, height, screen_width,
                                                                  screen_height))
    return x, y, width, height


def write_batch(folder):
    os.makedirs(folder)
    # The damaged ones are spread over the whole batch.
    damaged = set(sorted(range(1, GOOD + DAMAGED + 1), key=lambda n: (n * 37) % 120)[:DAMAGED])
    for number in range(1, GOOD + DAMAGED + 1):
        if number in damaged:
            with open(os.path.join(folder, "report%03d.docx" % number), "wb") as handle:
                handle.write(b"PK\x03\x04 damaged")
        else:
            with open(os.path.join(folder, "report%03d.rtf" % number), "w") as handle:
                handle.write("{\\rtf1\\ansi\\f0\\fs24 Report %d: the quick brown fox.\\par}" % number)
    return sorted(damaged)


def memo_of(main):
    return find(main, "text", "Conversion Logs")


def written_lines(main):
    return [line for line in text_of(memo_of(main)).splitlines() if line.strip()]


def scrolled_to_end(memo):
    """Whether the log box shows its end: its vertical scroll bar at the bottom."""
    for bar in find_all(memo, "scroll bar"):
        if bar.getState().contains(pyatspi.STATE_VERTICAL):
            value = bar.queryValue()
            return value.currentValue == value.maximumValue
    return True  # no scroll bar: every line is shown


def progress_of(main):
    bar = find(main, "progress bar")
    value = bar.queryValue()
    return int(value.currentValue), int(value.maximumValue)


def add_batch_folder(program, main, folder, screenshot_dir):
    press(find(main, "push button", "Add Folders"))
    dialog = program.wait_window("Add Sub-Folders")
    boxes = find_all(dialog, "combo box")
    set_text(find(boxes[0], "text"), folder)
    set_text(find(boxes[1], "text"), "*.rtf;*.docx")
    # The pattern help opens below the pattern box, over no control.
    # A checkable tool button is a check box in the tree.
    press(find(dialog, "check box", "Show the date and time specifiers of the file name"))
    wait_for("the pattern help", lambda: find(dialog, "text", "You can specify destination file name with date and "
                                              "time and directory") is not None)
    within_screen("the dialog with its pattern help", dialog)
    screenshot(screenshot_dir, "batch-dialog-pattern-help")
    press(find(dialog, "push button", "OK"))
    wait_for("the dialog to close", lambda: program.window("Add Sub-Folders") is None)


def long_batch(program, main, folder, damaged, screenshot_dir):
    total = GOOD + DAMAGED
    add_batch_folder(program, main, folder, screenshot_dir)
    press(find(main, "push button", "Convert"))
    # The folder is listed before its first file: the bar counts its files.
    wait_for("the progress over the folder's files", lambda: progress_of(main)[1] == total, BATCH_BOUND)
    wait_for("ten lines of the batch", lambda: len(written_lines(main)) >= 10, BATCH_BOUND)
    within_screen("the converting window", main)
    done, found = progress_of(main)
    if not 1 <= done < found:
        fail("the progress bar shows %d of %d" % (done, found))
    if not scrolled_to_end(memo_of(main)):
        fail("the log box does not follow the lines of the batch")
    screenshot(screenshot_dir, "batch-converting")
    print("converting: %d of %d files" % (done, found))

    box = stop_question(program, main)
    within_screen("the window under the stop question", main)

    def output():
        return len(written_lines(main)), sorted(name for name in os.listdir(folder) if name.endswith(".pdf"))
    held = steady("the files in flight", output)
    time.sleep(3)
    if output() != held:
        fail("new output while the stop question was open: %d lines, then %d" % (held[0], output()[0]))
    screenshot(screenshot_dir, "batch-stop-question")
    answer(box, "No")
    print("held at %d lines for 3 s while the question was open" % held[0])

    box, text = program.message(BATCH_BOUND)
    within_screen("the end box", box)
    within_screen("the window at the end", main)
    if not text.startswith("Can't Convert, error reason is"):
        fail("the batch ended with: " + text)
    screenshot(screenshot_dir, "batch-end-box")
    details = find(box, "push button", "Show Details...")
    if details is None:
        fail("the end box has no details:\n" + "\n".join(dump(box)))
    press(details)
    # Opened, the details hold every error line and the box still fits.
    area = wait_for("the details", lambda: next((node for node in find_all(box, "text")
                                                 if "report" in text_of(node)), None))
    within_screen("the end box with its details", box)
    errors = [line for line in text_of(area).splitlines() if line.startswith("Error, Can't convert")]
    if len(errors) != len(damaged):
        fail("%d error lines in the details for %d damaged files" % (len(errors), len(damaged)))
    screenshot(screenshot_dir, "batch-end-box-details")
    answer(box, "OK")

    # The log box shows its last line, the batch's last: that of its last file.
    lines = written_lines(main)
    if not scrolled_to_end(memo_of(main)):
        fail("the log box does not show its last line")
    if sorted(os.listdir(folder))[-1].split(".")[0] not in lines[-1]:
        fail("the last line written is %r" % lines[-1])
    pdfs = [name for name in os.listdir(folder) if name.endswith(".pdf")]
    if len(pdfs) != GOOD:
        fail("%d PDF files for %d good documents" % (len(pdfs), GOOD))
    within_screen("the window after the batch", main)
    screenshot(screenshot_dir, "batch-done")
    print("%d converted, %d error lines, the log box at its end" % (len(pdfs), len(errors)))


def languages(main, screenshot_dir):
    # The window in German and in French, on its watch tab: every tool bar
    # button shows, none hidden behind the bar's extension.
    steps = [(("Option", "Change GUI Language", "German"), "Datei", "Ordnerüberwachung", "german"),
             (("Optionen", "Sprache der Oberfläche ändern", "Französisch"), "Fichier", "Surveillance de dossiers",
              "french"),
             (("Options", "Changer la langue de l’interface", "Anglais"), "File", "Folder Watcher", None)]
    for path, file_menu, watch_tab, name in steps:
        press(menu_item(main, *path))
        wait_for("the menus in " + file_menu, lambda: find(main, "menu item", file_menu, showing=False) is not None)
        press(find(main, "page tab", watch_tab))
        within_screen("the window in " + file_menu, main)
        if name:
            screenshot(screenshot_dir, "batch-watch-tab-" + name)
    print("German and French")


def scaled_window(sandbox_bin, work, environment, screenshot_dir):
    def scaled_steps(program):
        main = program.wait_window(PRODUCT, 120)
        time.sleep(1)  # the window settles at its place
        x, y, width, height = within_screen("the window at QT_SCALE_FACTOR=2", main, 2)
        screenshot(screenshot_dir, "window-scale-factor-2")
        print("at scale 2: %dx%d at %d,%d" % (width, height, x, y))
    drive(sandbox_bin, work, dict(environment, QT_SCALE_FACTOR="2"), scaled_steps)


def run(program_dir, screenshot_dir, scratch):
    sandbox_bin, work, environment = sandbox(program_dir, scratch)
    with open(os.path.join(sandbox_bin, "set.ini"), "w", newline="") as handle:
        handle.write(SETTINGS)
    # A folder name as long as an office's share paths get.
    folder = os.path.join(scratch, "Abteilung Rechnungswesen und Controlling", "Quartalsberichte der Niederlassungen",
                          "zur Umwandlung")
    damaged = write_batch(folder)

    def batch_steps(program):
        main = program.wait_window(PRODUCT, 120)
        within_screen("the window at its start", main)
        long_batch(program, main, folder, damaged, screenshot_dir)
        languages(main, screenshot_dir)
    drive(sandbox_bin, work, environment, batch_steps)
    scaled_window(sandbox_bin, work, environment, screenshot_dir)


if __name__ == "__main__":
    main_with_accessibility("qarvo-window-batch-", run)
