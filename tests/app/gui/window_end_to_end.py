#!/usr/bin/python3
"""Drives the real program in a real window through the accessibility tree.

Adds a folder of three documents, chooses PDF, converts, and checks the three
PDF files and the three log lines; converts to RTF over D-Bus and sees the
window still convert to PDF; then starts a longer batch, sees it stand still
while the stop question is open, goes on, and stops it. Adds a folder watch in
the watch dialog and sees it stored and running. Closes the window during a
batch and finds the line of every file it wrote in the day log.
Saves a screenshot of the main window and of each dialog into the given
folder. Needs a display and a session bus (run-tests.sh provides both); it
starts the accessibility bus itself and stops it at the end.

Usage: window_end_to_end.py PROGRAM_DIR SCREENSHOT_DIR
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

PRODUCT = "Qarvo Document Converter COM"
# The office starts with the first batch; converting three small documents
# takes seconds, the bound only catches a hang.
BATCH_BOUND = 300
UI_BOUND = 30


def fail(message):
    raise AssertionError(message)


def wait_for(what, test, bound=UI_BOUND):
    deadline = time.monotonic() + bound
    while time.monotonic() < deadline:
        try:
            result = test()
        except Exception:  # the tree changes under our feet while widgets come and go
            result = None
        if result:
            return result
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def descendants(node):
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None, showing=True):
    for node in descendants(root):
        if node.getRoleName() != role:
            continue
        if name is not None and node.name != name:
            continue
        if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        return node
    return None


def find_all(root, role):
    return [node for node in descendants(root) if node.getRoleName() == role
            and node.getState().contains(pyatspi.STATE_SHOWING)]


def format_box(main):
    # A combo box is named by its current text: the format box's entries
    # read "number=caption".
    for box in find_all(main, "combo box"):
        if "=" in box.name and box.name.endswith(")"):
            return box
    return None


def button_of(box, name):
    # A box that has just opened may show its label before its buttons.
    return wait_for("the button " + name, lambda: find(box, "push button", name))


def answer(box, name):
    # The next box is looked for only once this one is gone from the tree.
    press(button_of(box, name))
    wait_for("the box to close", lambda: not box.getState().contains(pyatspi.STATE_SHOWING))


def press(node):
    if node is None:
        fail("nothing to press")
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("press", "click", "Press", "Click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    action.doAction(0)


def dump(node, depth=0, out=None):
    """The tree below node, a line per node: role and name."""
    out = [] if out is None else out
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        out.append("%s%s %r" % ("  " * depth, child.getRoleName(), child.name))
        if depth < 12:
            dump(child, depth + 1, out)
    return out


def set_text(node, text):
    editable = node.queryEditableText()
    editable.setTextContents(text)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def key(keysym_name):
    keysyms = {"Home": 0xFF50, "Down": 0xFF54, "Return": 0xFF0D}
    pyatspi.Registry.generateKeyboardEvent(keysyms[keysym_name], None, pyatspi.KEY_SYM)
    time.sleep(0.2)


class Program:
    def __init__(self, program_dir, work, environment, arguments=()):
        self.process = subprocess.Popen([os.path.join(program_dir, "qarvo-converter"), *arguments], cwd=work,
                                        env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.application = wait_for("the program in the accessibility tree", self.find_application, 60)

    def find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        return None

    def window(self, title_start, role=None):
        for node in descendants(self.application):
            if node.getRoleName() in ("frame", "dialog", "alert", "window") and (role is None or
                                                                                 node.getRoleName() == role):
                if node.name.startswith(title_start) and node.getState().contains(pyatspi.STATE_SHOWING):
                    return node
        return None

    def wait_window(self, title_start, bound=UI_BOUND):
        return wait_for("window " + title_start, lambda: self.window(title_start), bound)

    def message(self, bound=UI_BOUND):
        """The open message box: its window and text."""
        def open_box():
            for node in descendants(self.application):
                if node.getRoleName() in ("dialog", "alert") and node.getState().contains(pyatspi.STATE_SHOWING):
                    label = find(node, "label")
                    if label is not None and label.name:
                        return node, label.name
            return None
        return wait_for("a message box", open_box, bound)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def screenshot(folder, name):
    time.sleep(0.5)  # let the window finish painting
    path = os.path.join(folder, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=True)
    print("screenshot", path)


def write_documents(folder, count, paragraphs):
    os.makedirs(folder, exist_ok=True)
    for number in range(1, count + 1):
        body = "".join("\\par Paragraph %d of document %d: the quick brown fox jumps over the lazy dog.\n"
                       % (p, number) for p in range(paragraphs))
        with open(os.path.join(folder, "doc%02d.rtf" % number), "w") as handle:
            handle.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Document %d\n%s}" % (number, body))


def pdfs_in(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith(".pdf"))


def add_folder(program, main, folder, screenshot_dir=None):
    press(find(main, "push button", "Add Folders"))
    dialog = program.wait_window("Add Sub-Folders")
    # Source path, file filters, exclude words, destination folder, pattern.
    boxes = find_all(dialog, "combo box")
    set_text(find(boxes[0], "text"), folder)
    set_text(find(boxes[1], "text"), "*.rtf")
    if screenshot_dir:
        screenshot(screenshot_dir, "dialog-add-sub-folders")
    press(find(dialog, "push button", "OK"))
    wait_for("the dialog to close", lambda: program.window("Add Sub-Folders") is None)


def finish_batch(program, bound=BATCH_BOUND):
    box, text = program.message(bound)
    return box, text


def log_lines(main):
    memo = find(main, "text", "Conversion Logs")
    return [line for line in text_of(memo).splitlines() if "successfully convert" in line]


def stored_format(settings_path):
    try:
        with open(settings_path, encoding="utf-8") as handle:
            for line in handle:
                if line.startswith("Manual Destination File Format="):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def choose_pdf(main, settings_path):
    # PDF is the third entry of the format list. The open list holds the
    # keyboard, so the keys reach it without a window manager; the choice is
    # stored at once.
    formats = format_box(main)
    if formats is None:
        fail("no format box")
    action = formats.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("ShowMenu"))
    time.sleep(1)
    key("Home")
    key("Down")
    key("Down")
    key("Return")
    wait_for("PDF stored as the format", lambda: stored_format(settings_path) == "-1")
    if format_box(main).name != "-1=PDF Files(*.pdf)":
        fail("the format box shows " + format_box(main).name)


def convert_three_documents(program, main, documents, screenshot_dir):
    add_folder(program, main, documents, screenshot_dir)
    press(find(main, "push button", "Convert"))
    box, text = program.message(BATCH_BOUND)
    screenshot(screenshot_dir, "message-convert-complete")
    if text != "OK, Convert Complete!":
        fail("the batch ended with: " + text)
    answer(box, "OK")
    expected = ["doc01.pdf", "doc02.pdf", "doc03.pdf"]
    if pdfs_in(documents) != expected:
        fail("PDF files: %s" % pdfs_in(documents))
    for name in expected:
        with open(os.path.join(documents, name), "rb") as handle:
            if not handle.read(5) == b"%PDF-":
                fail(name + " is no PDF file")
    lines = log_lines(main)
    if len(lines) != 3 or not all(".rtf to " in line and line.endswith(".pdf") for line in lines):
        fail("log lines: %s" % lines)
    print("three PDF files and three log lines")


def convert_folder_over_dbus(source, destination, format_number):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("qarvodocumentconverter.ConvertApplication", "/ConvertApplication",
                              "qarvodocumentconverter.IConvertApplication", "ConvertFolder",
                              GLib.Variant("(sssis)", (source + "/", destination, format_number, 0, "")),
                              GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, BATCH_BOUND * 1000, None)
    return reply.unpack()[0]


def dbus_call_keeps_the_window_format(program, main, documents, scratch):
    # An automation call asks for RTF; the window's own Convert afterwards
    # still makes PDF files, as its format box says.
    rtf_out = os.path.join(scratch, "rtf-out")
    os.makedirs(rtf_out)
    errors = convert_folder_over_dbus(documents, rtf_out, "6")
    if errors != "" or sorted(os.listdir(rtf_out)) != ["doc01.rtf", "doc02.rtf", "doc03.rtf"]:
        fail("the D-Bus call answered %r and wrote %s" % (errors, os.listdir(rtf_out)))
    for name in pdfs_in(documents):
        os.remove(os.path.join(documents, name))
    press(find(main, "push button", "Convert"))
    box, text = program.message(BATCH_BOUND)
    if text != "OK, Convert Complete!":
        fail("the batch after the D-Bus call ended with: " + text)
    answer(box, "OK")
    if pdfs_in(documents) != ["doc01.pdf", "doc02.pdf", "doc03.pdf"]:
        fail("after the D-Bus call the window wrote %s" % sorted(os.listdir(documents)))
    if format_box(main).name != "-1=PDF Files(*.pdf)":
        fail("the format box shows " + format_box(main).name)
    print("the D-Bus call left the window's format alone")


def steady(what, read, still=2.0, bound=BATCH_BOUND):
    """read()'s value once it has not changed for still seconds."""
    deadline = time.monotonic() + bound
    value, since = read(), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = read()
        if now != value:
            value, since = now, time.monotonic()
        elif time.monotonic() - since >= still:
            return value
    fail("timed out waiting for " + what + " to settle")


def stop_question(program, main):
    press(find(main, "push button", "Stop"))
    box, text = program.message()
    if text != "Do you want to stop this conversion?":
        fail("the stop question reads: " + text)
    return box


def stop_longer_batch(program, main, documents, count, screenshot_dir):
    # The entry of the three files is still the selected row: it leaves the
    # list, so that only the long entry runs.
    press(find(main, "push button", "Delete"))
    wait_for("the list to be empty", lambda: find(main, "label", "Total 0 files, 0 selected") is not None)
    add_folder(program, main, documents)
    before = len(log_lines(main))
    press(find(main, "push button", "Convert"))
    wait_for("the first file of the long batch", lambda: len(log_lines(main)) > before, BATCH_BOUND)
    screenshot(screenshot_dir, "main-window-converting")
    box = stop_question(program, main)
    screenshot(screenshot_dir, "message-stop-question")
    # While the question is open the files in flight finish, then nothing
    # more is written; No goes on with the batch.
    def outputs():
        return len(pdfs_in(documents)), len(log_lines(main))
    held = steady("the files in flight", outputs)
    time.sleep(3)
    if outputs() != held:
        fail("the batch went on while the stop question was open: %s, then %s" % (held, outputs()))
    answer(box, "No")
    wait_for("the batch to go on", lambda: len(pdfs_in(documents)) > held[0], BATCH_BOUND)
    print("held at %d files while the question was open, then went on" % held[0])
    box = stop_question(program, main)
    answer(box, "Yes")
    box, text = program.message(BATCH_BOUND)
    # A stopped batch is no success: it reports the files it left.
    if not text.startswith("Can't Convert") or "the conversion was stopped" not in text:
        fail("the stopped batch ended with: " + text)
    answer(box, "OK")
    made = pdfs_in(documents)
    if not 1 <= len(made) < count:
        fail("the stopped batch made %d of %d PDF files" % (len(made), count))
    # Nothing half-written: every PDF that exists is complete.
    for name in made:
        with open(os.path.join(documents, name), "rb") as handle:
            content = handle.read()
        if not content.startswith(b"%PDF-") or b"%%EOF" not in content[-1024:]:
            fail(name + " is incomplete")
    print("stopped after %d of %d files" % (len(made), count))


def close_during_batch(program, main, documents, sandbox_bin):
    # Closing the window asks the stop question; Yes ends the program once
    # the files in flight are done, and each file written has its line in the
    # day log.
    for name in pdfs_in(documents):
        os.remove(os.path.join(documents, name))
    day_logs = glob.glob(os.path.join(sandbox_bin, "[0-9][0-9].log"))
    if len(day_logs) != 1:
        fail("day logs: %s" % day_logs)
    with open(day_logs[0], "rb") as handle:
        logged_before = len(handle.read().splitlines())
    press(find(main, "push button", "Convert"))
    wait_for("the first file", lambda: pdfs_in(documents), BATCH_BOUND)
    press(find(main, "push button", "Exit"))
    box, text = program.message()
    if text != "Do you want to stop this conversion?":
        fail("closing the window asked: " + text)
    answer(box, "Yes")
    # The stopped batch's one error line is the exit code.
    if program.process.wait(BATCH_BOUND) != 1:
        fail("the program ended with exit code %d" % program.process.returncode)
    with open(day_logs[0], "rb") as handle:
        lines = handle.read().splitlines()[logged_before:]
    logged = [line for line in lines if b"successfully convert" in line and b"/many/doc" in line]
    made = pdfs_in(documents)
    if len(logged) != len(made):
        fail("%d files written after the close, %d logged" % (len(made), len(logged)))
    print("closed during the batch: %d files written, each logged" % len(made))


def show_destination_dialog(program, main, documents, screenshot_dir):
    press(find(main, "push button", "Add Files"))
    chooser = wait_for("the file dialog", lambda: find_file_dialog(program))
    set_text(find(chooser, "text"), os.path.join(documents, "doc01.rtf"))
    screenshot(screenshot_dir, "dialog-add-files")
    press(find(chooser, "push button", "Open") or find(chooser, "push button", "&Open"))
    dialog = program.wait_window("Set Destination File Path")
    screenshot(screenshot_dir, "dialog-set-destination-file-path")
    press(find(dialog, "push button", "Cancel"))
    wait_for("the dialog to close", lambda: program.window("Set Destination File Path") is None)


def find_file_dialog(program):
    for node in descendants(program.application):
        if node.getRoleName() == "dialog" and node.getState().contains(pyatspi.STATE_SHOWING) \
                and node.name not in ("Add Sub-Folders", "Set Destination File Path"):
            return node
    return None


def menu_item(main, *path):
    node = main
    for name in path:
        node = find(node, "menu item", name, showing=False)
        if node is None:
            fail("no menu item " + " > ".join(path))
    return node


def add_watch(program, main, folder, sandbox_bin, screenshot_dir):
    press(find(main, "page tab", "Folder Watcher"))
    press(find(main, "push button", "Add Watch"))
    dialog = program.wait_window("Add Watch")
    # Source path and masks; the rest keeps its defaults ("Same File Path").
    # The masks leave out the converted files, which are written beside the
    # sources: a watch that would convert its own outputs is refused.
    boxes = find_all(dialog, "combo box")
    set_text(find(boxes[0], "text"), folder)
    set_text(find(boxes[1], "text"), "*.rtf")
    screenshot(screenshot_dir, "dialog-add-watch")
    press(find(dialog, "push button", "OK"))
    wait_for("the dialog to close", lambda: program.window("Add Watch") is None)

    def stored():
        with open(os.path.join(sandbox_bin, "watcher.ini"), encoding="utf-8") as handle:
            return handle.read().splitlines()
    wait_for("the watch in watcher.ini", lambda: stored()[:3] == ["record count2=1", "1", folder])
    wait_for("the watch running",
             lambda: any(node.name == "watching" for node in descendants(main)))
    screenshot(screenshot_dir, "main-window-folder-watcher")
    press(find(main, "page tab", "Manual Conversion"))
    print("watch added and started")


def switch_language(program, main, screenshot_dir):
    press(menu_item(main, "Option", "Change GUI Language", "German"))
    wait_for("the German menus", lambda: find(main, "menu item", "Datei", showing=False) is not None)
    if find(main, "page tab", "Manuelle Umwandlung") is None:
        fail("the tab is not in German")
    screenshot(screenshot_dir, "main-window-german")
    press(menu_item(main, "Optionen", "Sprache der Oberfläche ändern", "Englisch"))
    wait_for("the English menus", lambda: find(main, "menu item", "File", showing=False) is not None)
    if not program.window(PRODUCT):
        fail("the caption changed with the language")
    print("German and back")


def sandbox(program_dir, scratch):
    """A copy of the program without settings, logs or watches, a working
    folder and a home of its own, and the environment that runs it in them."""
    work = os.path.join(scratch, "work")
    sandbox_bin = os.path.join(scratch, "bin")
    shutil.copytree(program_dir, sandbox_bin,
                    ignore=shutil.ignore_patterns("set.ini", "watcher.ini", "*.log"))
    os.makedirs(work)
    environment = dict(os.environ)
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    environment["QT_QPA_PLATFORM"] = "xcb"
    environment["HOME"] = os.path.join(scratch, "home")
    os.makedirs(environment["HOME"])
    return sandbox_bin, work, environment


def run(program_dir, screenshot_dir, scratch):
    sandbox_bin, work, environment = sandbox(program_dir, scratch)
    three = os.path.join(scratch, "three")
    many = os.path.join(scratch, "many")
    write_documents(three, 3, 20)
    long_count = 200  # long enough that an idle machine is still converting when Stop is pressed
    write_documents(many, long_count, 400)

    drive(sandbox_bin, work, environment,
          lambda program: steps(program, sandbox_bin, screenshot_dir, three, many, long_count))


def drive(sandbox_bin, work, environment, steps):
    """Starts the program and runs steps(program) on it; a failure prints
    its accessibility tree, and its output is printed once it has ended."""
    program = Program(sandbox_bin, work, environment)
    try:
        try:
            steps(program)
        except AssertionError:
            print("\n".join(dump(program.application)))
            raise
    finally:
        program.stop()
        output = program.process.stdout.read().decode(errors="replace")
        if output:
            print(output)


def steps(program, sandbox_bin, screenshot_dir, three, many, long_count):
    main = program.wait_window(PRODUCT, 120)
    screenshot(screenshot_dir, "main-window")
    choose_pdf(main, os.path.join(sandbox_bin, "set.ini"))
    convert_three_documents(program, main, three, screenshot_dir)
    dbus_call_keeps_the_window_format(program, main, three, os.path.dirname(sandbox_bin))
    stop_longer_batch(program, main, many, long_count, screenshot_dir)
    show_destination_dialog(program, main, three, screenshot_dir)
    switch_language(program, main, screenshot_dir)
    add_watch(program, main, three, sandbox_bin, screenshot_dir)
    close_during_batch(program, main, many, sandbox_bin)


def accessibility_bus_registered():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def main_with_accessibility(prefix, run):
    """The script's main: run(program_dir, screenshot_dir, scratch) with the
    folders of the command line, an accessibility bus of its own and a
    scratch folder, both gone afterwards."""
    program_dir, screenshot_dir = sys.argv[1], sys.argv[2]
    os.makedirs(screenshot_dir, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix=prefix)
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           start_new_session=True)
    try:
        # Asking for the bus before the launcher has registered would start a
        # second launcher through the session bus, with the shared runtime folder.
        wait_for("the accessibility bus", accessibility_bus_registered)
        run(program_dir, screenshot_dir, scratch)
    finally:
        os.killpg(bus.pid, signal.SIGTERM)
        bus.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main_with_accessibility("qarvo-window-", run)
