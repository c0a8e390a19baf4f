#!/usr/bin/env python3
"""Checks through AT-SPI, as a screen reader sees them, that every control of Velmora's
windows and dialogs has a name, and that a Value cell names the field it holds.

    check_names.py VELMORA_BINARY

Runs on a desktop with an X server, a window manager and a session bus (run.sh gives
it one): starts the accessibility bus, makes a FLAC file, runs velmora on it, opens each
window and dialog with real keys and walks its accessible tree. Prints every nameless
control by role and path, and exits non-zero if there is one or a step fails.
"""

import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import pyatspi
from gi.repository import GLib

# A step waits at most this long for the program to answer.
TIMEOUT = 20.0
POLL = 0.05
# No accessible tree of these windows comes near this; a bigger one is a fault.
MAX_NODES = 20000

# The roles of what a user reads and operates: each needs a name to be told apart.
NAMED_ROLES = {
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_COLUMN_HEADER,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_DIALOG,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_FRAME,
    pyatspi.ROLE_LINK,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_BAR,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_ROW_HEADER,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_TABLE_COLUMN_HEADER,
    pyatspi.ROLE_TABLE_ROW_HEADER,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_TREE_ITEM,
    pyatspi.ROLE_TREE_TABLE,
}


TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Returns probe()'s first true answer, asked until timeout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            answer = probe()
        except Exception:  # the tree changes while it is read: ask again
            answer = None
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL)
        # Events from the bus are delivered here.
        while GLib.MainContext.default().iteration(False):
            pass


# --- the file the program shows ------------------------------------------------------


def flac_block(kind, body, last=False):
    return struct.pack(">I", (0x80 if last else 0) << 24 | kind << 24 | len(body)) + body


def flac_file(entries):
    # STREAMINFO: 4096-sample blocks, 44.1 kHz, 2 channels, 16 bits, no frames.
    info = struct.pack(">HH", 4096, 4096) + b"\0" * 6
    info += struct.pack(">Q", 44100 << 44 | 1 << 41 | 15 << 36) + b"\0" * 16
    comments = struct.pack("<I", 4) + b"test" + struct.pack("<I", len(entries))
    comments += b"".join(struct.pack("<I", len(e)) + e for e in entries)
    return b"fLaC" + flac_block(0, info) + flac_block(4, comments, last=True)


def png_file():
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    pixels = zlib.compress((b"\0" + b"\xff\x80\x00" * 2) * 2)
    header = struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def picture_entry(png):
    mime = b"image/png"
    block = struct.pack(">II", 3, len(mime)) + mime + struct.pack(">I", 0)
    block += struct.pack(">IIIII", 2, 2, 24, 0, len(png)) + png
    return b"METADATA_BLOCK_PICTURE=" + base64.b64encode(block)


# --- the accessible tree -------------------------------------------------------------


def label(node):
    name = node.name or ""
    shown = name if len(name) <= 40 else name[:40] + "..."
    return f"{node.getRoleName()} '{shown}'"


def nameless_controls(window):
    """(role, path) of each control under window, window included, that a user can reach
    and that has no name: what shows, and every menu and item of the menu bar."""
    found = []
    seen = 0
    stack = [(window, label(window), False)]
    while stack:
        node, path, in_menus = stack.pop()
        seen += 1
        if seen > MAX_NODES:
            raise Failure(f"more than {MAX_NODES} accessible objects under {label(window)}")
        in_menus = in_menus or node.getRole() == pyatspi.ROLE_MENU_BAR
        if not in_menus and not showing(node):
            continue
        if node.getRole() in NAMED_ROLES and not (node.name or "").strip():
            found.append((node.getRoleName(), path))
        for index in reversed(range(node.childCount)):
            child = node.getChildAtIndex(index)
            if child is not None:
                stack.append((child, f"{path} / [{index}] {label(child)}", in_menus))
    return found


def menu_item(window, name):
    """The menu bar's item called name, or None."""
    bar = first_of_role(window, pyatspi.ROLE_MENU_BAR)
    stack = [bar] if bar else []
    while stack:
        node = stack.pop()
        if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name == name:
            return node
        stack.extend(c for c in node if c is not None)
    return None


def session_bus_has(name):
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
        capture_output=True, text=True, timeout=5)
    return reply.returncode == 0 and reply.stdout.split() == ["boolean", "true"]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def windows(app):
    return [w for w in app if w is not None and showing(w)]


def window_titled(app, title):
    return next((w for w in windows(app) if title in (w.name or "")), None)


def first_of_role(node, role):
    stack = [node]
    while stack:
        current = stack.pop()
        if current.getRole() == role:
            return current
        stack.extend(c for c in current if c is not None)
    return None


# --- the checks ----------------------------------------------------------------------


class Session:
    def __init__(self, binary, workdir):
        self.binary = binary
        self.workdir = workdir
        self.problems = []
        self.processes = []
        self.entries = []
        self.velmora = None
        self.app = None
        # What last took the focus: a cell editor is in no window's tree of children.
        self.focused = None

    def open(self):
        """Starts the accessibility bus and velmora on a file of its own."""
        self.start_accessibility_bus()
        png = png_file()
        with open(os.path.join(self.workdir, "cover.png"), "wb") as f:
            f.write(png)
        self.entries = [
            (b"TITLE", b"TITLE=Rain"),
            (b"ARTIST", b"ARTIST=Ana"),
            # Latin-1, not UTF-8: the row is marked.
            (b"COMMENT", b"COMMENT=Caf\xe9 cr\xe8me"),
            (b"METADATA_BLOCK_PICTURE", picture_entry(png)),
        ]
        song = os.path.join(self.workdir, "song.flac")
        with open(song, "wb") as f:
            f.write(flac_file([entry for _, entry in self.entries]))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LANGUAGE="en", LC_ALL="C.UTF-8")
        pyatspi.Registry.registerEventListener(self.note_focus, "object:state-changed:focused")
        self.velmora = self.start([self.binary, "--import-tag-from", song], env=env,
                                  cwd=self.workdir)
        self.app = wait_for("velmora on the accessibility bus",
                            lambda: find_application(self.velmora.pid))

    def note_focus(self, event):
        if event.detail1:
            self.focused = event.source

    def focused_text(self):
        return self.focused if self.focused and self.focused.getRole() in TEXT_ROLES else None

    def start(self, command, **options):
        process = subprocess.Popen(command, **options)
        self.processes.append(process)
        return process

    def start_accessibility_bus(self):
        # The registry daemon is started by the accessibility bus when first asked for.
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", lambda: session_bus_has("org.a11y.Bus"))

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def keys(self, *keys):
        if self.velmora.poll() is not None:
            raise Failure(f"velmora ended with status {self.velmora.returncode}")
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "50", *keys],
                       check=True, timeout=TIMEOUT)

    def check_window(self, window, what):
        print(f"checking {what}: {label(window)}", flush=True)
        for role, path in nameless_controls(window):
            problem = f"{what}: {role} without a name: {path}"
            if problem not in self.problems:
                self.problems.append(problem)

    def main_window(self):
        return wait_for("the main window with its table",
                        lambda: window_titled(self.app, "song.flac"))

    def focus_main_window(self):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "song.flac"],
                             capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
        if not ids:
            raise Failure("no X window for the main window")
        subprocess.run(["xdotool", "windowactivate", "--sync", ids[0]], check=True,
                       timeout=TIMEOUT)
        wait_for("the main window to be active",
                 lambda: self.main_window().getState().contains(pyatspi.STATE_ACTIVE))

    def check_cells(self, window):
        table = wait_for("the tag table's rows",
                         lambda: (t := first_of_role(window, pyatspi.ROLE_TABLE))
                         and t.queryTable().nRows > len(self.entries) and t)
        cells = table.queryTable()
        for row, (field, _) in enumerate(self.entries):
            name = field.decode()
            field_cell = cells.getAccessibleAt(row, 0)
            value_cell = cells.getAccessibleAt(row, 1)
            told = f"{value_cell.name or ''} {value_cell.description or ''}"
            if name not in told:
                self.problems.append(
                    f"main window: the Value cell of row {row + 1} does not say its field "
                    f"{name}: name '{value_cell.name}', description '{value_cell.description}'")
            if name not in (field_cell.name or ""):
                self.problems.append(
                    f"main window: the Field cell of row {row + 1} is named "
                    f"'{field_cell.name}', not {name}")

    def open_window(self, what, title, keys):
        """Sends keys to the main window and returns the window titled title they open."""
        self.focus_main_window()
        self.keys(*keys)
        return wait_for(f"the {what} window", lambda: window_titled(self.app, title))

    def close_window(self, window, what, keys=("Escape",)):
        self.keys(*keys)
        wait_for(f"the {what} window to close", lambda: not still_showing(window))

    def check_dialog(self, what, title, keys):
        dialog = self.open_window(what, title, keys)
        self.check_window(dialog, what)
        # A window of its own to a screen reader, not a piece of another one.
        if dialog.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW,
                                    pyatspi.ROLE_ALERT):
            self.problems.append(f"{what}: a {dialog.getRoleName()}, not a window")
        self.close_window(dialog, what)

    def check_picture_type_question(self):
        # The question comes after a file dialog of the same title, which is Qt's own.
        files = self.open_window("Add Picture file", "Add Picture", ["alt+e", "e"])
        subprocess.run(["xdotool", "type", "--delay", "20",
                        os.path.join(self.workdir, "cover.png")], check=True, timeout=TIMEOUT)
        self.keys("Return")
        wait_for("the Add Picture file dialog to close", lambda: not still_showing(files))
        question = wait_for("the picture type question",
                            lambda: window_titled(self.app, "Add Picture"))
        self.check_window(question, "Add Picture's type question")
        self.close_window(question, "picture type question")

    def check_cell_editor(self):
        # F2 opens the current cell's editor; Enter closes it, the text as it was.
        self.focus_main_window()
        self.focused = None
        self.keys("F2")
        editor = wait_for("the cell editor to take the focus", self.focused_text)
        self.check_window(editor, "cell editor")
        self.keys("Return")

    def check_find_bar(self):
        # Hidden until Ctrl+F, when its text takes the focus.
        self.focus_main_window()
        self.focused = None
        self.keys("ctrl+f")
        wait_for("the find bar's text to take the focus", self.focused_text)
        self.check_window(self.main_window(), "main window with the find bar")
        self.keys("Escape")

    def check_picture_dialog(self):
        # Edit > Show Picture, on the picture row, chosen with the mouse from the open menu.
        self.focus_main_window()
        self.keys(*["Down"] * (len(self.entries) - 1), "alt+e")
        item = wait_for("Show Picture in the open Edit menu",
                        lambda: (i := menu_item(self.main_window(), "Show Picture...")) and
                        showing(i) and i)
        box = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        before = set(windows(self.app))
        subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                        str(box.y + box.height // 2), "click", "1"], check=True, timeout=TIMEOUT)
        self.focused = None
        dialog = wait_for("the Show Picture window",
                          lambda: next((w for w in windows(self.app) if w not in before), None))
        self.check_window(dialog, "Show Picture")
        # The picture says what it is, and the focus starts on its first fact, named by
        # its caption.
        image = wait_for("the picture",
                         lambda: first_of_role(dialog, pyatspi.ROLE_IMAGE) or
                         first_of_role(dialog, pyatspi.ROLE_ICON))
        if not image.name or not image.description:
            self.problems.append(f"Show Picture: the picture {label(image)} has no name or "
                                 f"description ('{image.description}')")
        focused = wait_for("a fact of the picture to take the focus", lambda: self.focused)
        if focused.name != "Type":
            self.problems.append(f"Show Picture: the focus starts on {label(focused)}, "
                                 "not on the picture's type")
        self.close_window(dialog, "Show Picture")

    def check_changes_view(self):
        """File > Compare With... on a file whose title differs: the view and its controls
        are named, and the changed row's cells say the change and both entries."""
        other = os.path.join(self.workdir, "other.flac")
        with open(other, "wb") as f:
            f.write(flac_file([b"TITLE=Storm", b"ARTIST=Ana"]))
        files = self.open_window("Compare With file", "Compare With", ["alt+f", "m"])
        subprocess.run(["xdotool", "type", "--delay", "20", other], check=True, timeout=TIMEOUT)
        self.keys("Return")
        wait_for("the Compare With file dialog to close", lambda: not still_showing(files))
        view = wait_for("the changes view",
                        lambda: window_titled(self.app, "Compare song.flac with other.flac"))
        self.check_window(view, "Compare With")
        table = wait_for("the changes table", lambda: first_of_role(view, pyatspi.ROLE_TABLE))
        told = table.queryTable().getAccessibleAt(0, 1).name or ""
        if not all(part in told for part in ("changed", "TITLE=Rain", "TITLE=Storm")):
            self.problems.append(
                f"Compare With: the changed row's cell does not say the change and both "
                f"entries: '{told}'")
        self.close_window(view, "Compare With")

    def run(self):
        window = self.main_window()
        self.check_cells(window)
        self.check_window(window, "main window")
        self.check_cell_editor()
        self.check_dialog("Edit Value", "Edit Value", ["ctrl+e"])
        self.check_dialog("Keyboard Shortcuts", "Keyboard Shortcuts", ["alt+h", "k"])
        self.check_dialog("About", "About Velmora", ["alt+h", "a"])
        self.check_dialog("Directory", "Directory", ["alt+f", "d"])
        self.check_dialog("Show Changes", "Changes", ["alt+f", "c"])
        self.check_changes_view()
        self.check_picture_type_question()
        # Windows that come with features of their own, checked where the program has them.
        if menu_item(window, "Find..."):
            self.check_find_bar()
        if menu_item(window, "Show Picture..."):
            self.check_picture_dialog()


def still_showing(window):
    try:
        return showing(window)
    except Exception:  # gone from the bus
        return False


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="velmora-a11y-")
    session = Session(binary, workdir)
    try:
        session.open()
        session.run()
    except Failure as failure:
        print(f"check_names.py: {failure}", file=sys.stderr)
        for problem in session.problems:
            print(problem, file=sys.stderr)
        return 1
    finally:
        session.close()
        shutil.rmtree(workdir, ignore_errors=True)
    for problem in session.problems:
        print(problem, file=sys.stderr)
    if session.problems:
        print(f"check_names.py: {len(session.problems)} accessibility problems", file=sys.stderr)
        return 1
    print("check_names.py: every control has a name; every Value cell names its field")
    return 0


if __name__ == "__main__":
    sys.exit(main())
