"""What a screen reader sees of Sautelon, through pyatspi (the library screen readers are built
on). Commands:
  check WINDOW        the whole scenario of the end-to-end test (tree, keys, screen coordinates,
                      the text interface, live display, focus, About); WINDOW is the board's X id
  dump                prints the application's tree: role, name, states, text
  listen EVENTS_FILE  counts text-changed events until SIGTERM, then writes the count
  keys LOG [SECONDS]  a screen reader's keystroke listener until SIGTERM: logs each key pressed
                      as it comes and as it answers, after SECONDS (default 0) of thought
  focus LOG           logs each object that gains the focus, until SIGTERM
Logs have one event a line, with the time of the machine's monotonic clock last.
Exits non-zero with a message on the first check that fails."""
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "10"))
APP = "Sautelon"
ABOUT = "A propos de Sautelon"


def fail(message):
    print("a11y client: FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def say(message):
    print("a11y client: " + message, file=sys.stderr)


def pump(seconds=0.0):
    """Serves the client's events for that long (at least once)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


def wait_for(what, condition, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.02)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def dialogs(app, name):
    return [c for c in app if c is not None and c.getRole() == pyatspi.ROLE_DIALOG
            and c.name == name]


def states(acc):
    return set(acc.getState().getStates())


def text_of(acc):
    return acc.queryText().getText(0, -1)


def square_name(n):
    return "abcdefgh"[n % 8] + str(n // 8 + 1)


def expect(condition, message):
    if not condition:
        fail(message)


class EventLog:
    """The events of some kinds, as (kind, name of their source) in the order they came."""

    KINDS = ["window:create", "window:destroy", "window:activate", "window:deactivate",
             "object:state-changed:focused", "object:state-changed:checked"]

    def __init__(self):
        self.seen = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        kind = event.type
        if kind.startswith("window:"):
            name = event.any_data  # the window's name: a destroyed one cannot be asked
        else:
            try:
                name = event.source.name
            except GLib.Error:
                name = None  # gone before it was asked: a menu entry once chosen, say
        if kind.startswith("object:state-changed:"):
            kind += " on" if event.detail1 else " off"
        self.seen.append((kind, name))

    def expect(self, what, wanted):
        end = time.monotonic() + TIMEOUT
        while not all(w in self.seen for w in wanted):
            if time.monotonic() > end:
                fail("%s: wanted %s, seen %s" % (what, wanted, self.seen))
            pump(0.02)
        self.seen.clear()


def board():
    app = wait_for("the application " + APP, find_app)
    found = wait_for("the board dialog", lambda: dialogs(app, APP))
    expect(len(found) == 1, "%d board dialogs" % len(found))
    return app, found[0]


# Template order: squares 0..31, the four buttons, squares 32..63.
def square_of_index(i):
    return i if i < 32 else i - 4


BUTTONS = [(pyatspi.ROLE_PUSH_BUTTON, "START"), (pyatspi.ROLE_PUSH_BUTTON, "RESET"),
           (pyatspi.ROLE_PUSH_BUTTON, "PROGRESS"), (pyatspi.ROLE_CHECK_BOX, "Affichage TR")]


def check_tree(app, dialog):
    expect(app.getRole() == pyatspi.ROLE_APPLICATION, "application role")
    s = states(dialog)
    for state in (pyatspi.STATE_ACTIVE, pyatspi.STATE_ENABLED, pyatspi.STATE_SHOWING):
        expect(state in s, "board dialog lacks " + pyatspi.stateToString(state))
    expect(dialog.childCount == 68, "board dialog has %d children" % dialog.childCount)
    boxes = {}
    for i, child in enumerate(dialog):
        if 32 <= i < 36:
            role, name = BUTTONS[i - 32]
            expect(child.getRole() == role and child.name == name,
                   "child %d is %s %r" % (i, child.getRoleName(), child.name))
            action = child.queryAction()
            expect(action.nActions == 1 and action.getName(0) == "click",
                   name + " has no click action")
            s = states(child)
            expect(pyatspi.STATE_FOCUSABLE in s and pyatspi.STATE_ENABLED in s,
                   name + " is not focusable and enabled")
            expect((pyatspi.STATE_FOCUSED in s) == (name == "START"),
                   "focus on open: " + name)
            if role == pyatspi.ROLE_CHECK_BOX:
                expect(pyatspi.STATE_CHECKED not in s, "check box ticked on open")
            continue
        n = square_of_index(i)
        expect(child.getRole() == pyatspi.ROLE_TEXT, "box %d has role %s" % (n, child.getRoleName()))
        expect(child.name == square_name(n), "box %d is named %r" % (n, child.name))
        s = states(child)
        for state in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_EDITABLE, pyatspi.STATE_ENABLED,
                      pyatspi.STATE_SHOWING, pyatspi.STATE_SINGLE_LINE):
            expect(state in s, "box %s lacks %s" % (child.name, pyatspi.stateToString(state)))
        expect(pyatspi.STATE_FOCUSED not in s, "box %s focused on open" % child.name)
        expect(text_of(child) == "", "box %s not empty on open" % child.name)
        child.queryEditableText()
        boxes[n] = child
    expect(sorted(boxes) == list(range(64)), "squares missing")
    say("tree: 64 boxes a1..h8, START, RESET, PROGRESS, Affichage TR: roles, names, states")
    return boxes, {name: dialog[32 + i] for i, (_, name) in enumerate(BUTTONS)}


def choose_square(boxes, n, log=None):
    boxes[n].queryComponent().grabFocus()
    wait_for("box %s focused" % square_name(n),
             lambda: pyatspi.STATE_FOCUSED in states(boxes[n]))
    if log:
        log.expect("the focus events of %s" % square_name(n),
                   [("object:state-changed:focused on", square_name(n))])
    wait_for("box %s showing 1" % square_name(n), lambda: text_of(boxes[n]) == "1")
    others = [m for m in range(64) if m != n and text_of(boxes[m]) != ""]
    expect(not others, "boxes not emptied when %s was chosen: %s" % (square_name(n), others))


def press(acc):
    name = acc.name  # a menu entry is gone as soon as its click has been taken
    expect(acc.queryAction().doAction(0), "the click on %s was refused" % name)


def set_live_display(buttons, log=None):
    box = buttons["Affichage TR"]
    if pyatspi.STATE_CHECKED not in states(box):
        press(box)
    wait_for("Affichage TR ticked", lambda: pyatspi.STATE_CHECKED in states(box))
    if log:
        log.expect("the check box's events", [("object:state-changed:checked on", "Affichage TR"),
                                              ("object:state-changed:focused on", "Affichage TR")])


KNIGHT = {(1, 2), (2, 1)}


def check_tour(boxes, start):
    numbers = {n: text_of(boxes[n]) for n in range(64)}
    expect(sorted(numbers.values(), key=lambda t: int(t) if t.isdigit() else 0)
           == [str(k) for k in range(1, 65)], "the boxes do not hold 1..64: %s" % numbers)
    expect(numbers[start] == "1", "the tour does not start on %s" % square_name(start))
    where = {int(t): n for n, t in numbers.items()}
    for k in range(1, 64):
        a, b = where[k], where[k + 1]
        step = (abs(a % 8 - b % 8), abs(a // 8 - b // 8))
        expect(step in KNIGHT, "moves %d and %d are not a knight's move apart" % (k, k + 1))


class TextEvents:
    """Replays the text-changed events on a model of each box: what a screen reader knows."""

    def __init__(self, boxes):
        self.square = {b.name: n for n, b in boxes.items()}
        self.model = {n: text_of(b) for n, b in boxes.items()}
        self.times = {n: [] for n in range(64)}
        self.count = 0
        self.last = 0.0
        pyatspi.Registry.registerEventListener(self.on_event, "object:text-changed")

    def on_event(self, event):
        n = self.square.get(event.source.name)
        if n is None:
            return
        self.count += 1
        self.last = time.monotonic()
        self.times[n].append(self.last)
        text, at, length = self.model[n], event.detail1, event.detail2
        if event.type.endswith(":insert"):
            self.model[n] = text[:at] + event.any_data + text[at:]
        else:
            self.model[n] = text[:at] + text[at + length:]

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self.on_event, "object:text-changed")


def live_display(boxes, buttons, start, events_log=None):
    choose_square(boxes, start, events_log)
    set_live_display(buttons, events_log)
    events = TextEvents(boxes)
    # The choice's own texts may still be on their way (a box's last text follows 50 ms later):
    # the model starts from the boxes once they are quiet.
    pump(0.3)
    events.count, events.times = 0, {n: [] for n in range(64)}
    events.model = {n: text_of(b) for n, b in boxes.items()}
    began = time.monotonic()
    press(buttons["START"])
    # The search holds the program; the boxes are read once its events have stopped.
    wait_for("the live display's end", lambda: events.count > 0 and
             time.monotonic() - events.last > 0.5, timeout=60)
    check_tour(boxes, start)
    wrong = [n for n in range(64) if events.model[n] != text_of(boxes[n])]
    expect(not wrong, "the text events leave boxes %s with other texts than shown: %s" %
           (wrong, [(events.model[n], text_of(boxes[n])) for n in wrong]))
    seconds = events.last - began
    busiest = max(len(t) for t in events.times.values())
    # A box reports a change as a removal and an insertion; at most one change per 50 ms.
    allowed = 2 * (int(seconds / 0.05) + 2)
    expect(busiest <= allowed, "a box had %d text events in %.2f s" % (busiest, seconds))
    events.stop()
    say("live display from %s: %d text events in %.2f s, at most %d for one box" %
        (square_name(start), events.count, seconds, busiest))
    return events.count


def about_box(app, boxes, log):
    choose_square(boxes, 21)
    pump(0.1)
    log.seen.clear()
    subprocess.run(["xdotool", "key", "alt+space"], check=True)
    menu = wait_for("the system menu", lambda: [c for c in app if c is not None and
                                                 c.getRole() == pyatspi.ROLE_MENU])[0]
    labels = [item.name for item in menu]
    expect(labels == ["Fermer", "", "A propos de Sautelon..."], "system menu: %s" % labels)
    expect(menu.name == APP, "the menu is named %r" % menu.name)
    log.expect("the menu's window event", [("window:create", APP)])
    mx, my, mw, mh = screen_box(menu)
    expect(mw > 0 and mh > 0, "the menu's extents %s" % ((mx, my, mw, mh),))
    for item in (menu[0], menu[2]):
        x, y, w, h = screen_box(item)
        expect(mx <= x and x + w <= mx + mw and my <= y and y + h <= my + mh,
               "%s lies outside its menu" % item.name)
        s = states(item)
        expect(pyatspi.STATE_FOCUSABLE in s and pyatspi.STATE_SELECTABLE in s,
               "%s is not focusable and selectable" % item.name)
    wait_for("the first entry focused", lambda: focused(menu[0]))
    expect(menu[1].getRole() == pyatspi.ROLE_SEPARATOR, "no separator")
    item = menu[2]
    expect(item.getRole() == pyatspi.ROLE_MENU_ITEM, "About entry role")
    expect(item.queryAction().getName(0) == "click", "About entry has no click")
    press(item)
    about = wait_for("the About box", lambda: dialogs(app, ABOUT))[0]
    log.expect("the About box's window events",
               [("window:create", ABOUT), ("window:deactivate", APP), ("window:activate", ABOUT)])
    wait_for("the system menu to close",
             lambda: not [c for c in app if c is not None and
                          c.getRole() == pyatspi.ROLE_MENU])
    parts = [(c.getRoleName(), c.name) for c in about]
    expect(parts[0] == ("image", APP), "About icon: %s" % (parts[0],))
    expect(parts[1] == ("label", "Sautelon version 1.0"), "About first line: %s" % (parts[1],))
    expect(parts[2][0] == "label" and parts[2][1], "About second line: %s" % (parts[2],))
    expect(parts[3] == ("push button", "OK"), "About button: %s" % (parts[3],))
    expect(pyatspi.STATE_MODAL in states(about), "the About box is not modal")
    expect(pyatspi.STATE_MODAL not in states(about.parent[0]), "the board is modal")
    for label in (about[1], about[2]):
        expect(label.queryText().getText(0, -1) == label.name, "%s has no text" % label.name)
    image = about[0].queryImage()
    expect(tuple(image.getImageSize()) == screen_box(about[0])[2:] and
           image.imageDescription == APP, "the icon as an image: %s %r"
           % (tuple(image.getImageSize()), image.imageDescription))
    expect(pyatspi.STATE_ENABLED not in states(boxes[0]),
           "the board takes input while the About box is open")
    say("About box: %s" % parts)
    texts = TextEvents(boxes)
    press(about[3])
    wait_for("the About box to close", lambda: not dialogs(app, ABOUT))
    wait_for("the board enabled again", lambda: pyatspi.STATE_ENABLED in states(boxes[0]))
    log.expect("the About box's closing events",
               [("window:deactivate", ABOUT), ("window:activate", APP), ("window:destroy", ABOUT)])
    # The board gives the focus back to its box, which empties the board and writes the "1" it
    # held again: nothing changed, so nothing is told (a box's last text follows within 50 ms).
    pump(0.25)
    told = [square_name(n) for n in range(64) if texts.times[n]]
    expect(not told, "closing the About box told texts of %s" % told)
    texts.stop()



def key(*keys):
    subprocess.run(["xdotool", "key"] + list(keys), check=True)


def focused(acc):
    return pyatspi.STATE_FOCUSED in states(acc)


class Keys:
    """A keystroke listener (as a screen reader registers one): the keys it saw, as
    (press or release, key name); it consumes the keys named in `take`."""

    def __init__(self, take=()):
        self.seen = []
        self.take = set(take)
        pyatspi.Registry.registerKeystrokeListener(
            self.on_key, mask=0, kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
            synchronous=True, preemptive=True)

    def on_key(self, event):
        kind = "press" if event.type == pyatspi.KEY_PRESSED_EVENT else "release"
        self.seen.append((kind, event.event_string))
        return event.event_string in self.take

    def stop(self):
        pyatspi.Registry.deregisterKeystrokeListener(
            self.on_key, mask=0, kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))


def check_keys(buttons):
    """Every key reaches a keystroke listener before the program; a key it consumes never
    reaches the program."""
    keys = Keys()
    key("Tab")
    wait_for("Tab's press and release at the listener",
             lambda: ("press", "Tab") in keys.seen and ("release", "Tab") in keys.seen)
    wait_for("RESET focused by Tab", lambda: focused(buttons["RESET"]))
    keys.stop()
    taker = Keys(take=["Tab"])
    key("Tab")
    wait_for("the consumed Tab at the listener", lambda: ("release", "Tab") in taker.seen)
    taker.stop()
    # Had the program taken that Tab, Shift+Tab would go back to RESET, not to START.
    key("shift+Tab")
    wait_for("START focused by Shift+Tab", lambda: focused(buttons["START"]))
    expect(not focused(buttons["RESET"]) and not focused(buttons["PROGRESS"]),
           "the consumed Tab reached the program")
    say("keys: the listener sees Tab pressed and released before the program; a consumed Tab"
        " does not reach it")


def window_geometry(window):
    """The client area's position and size on the screen, as xwininfo reports them."""
    out = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                         text=True).stdout
    field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def near(a, b):
    return all(abs(x - y) <= 1 for x, y in zip(a, b))


def screen_box(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def check_screen_coordinates(dialog, window):
    """Extents on the screen are where the window is, also after it moved; what is at each
    child's centre is that child."""
    for where in (None, (41, 57)):
        if where:
            subprocess.run(["xdotool", "windowmove", window] + [str(v) for v in where],
                           check=True)
            wait_for("the window at %s" % (where,), lambda: window_geometry(window)[:2] == where)
        geometry = window_geometry(window)
        wait_for("the dialog's screen extents at %s" % (geometry,),
                 lambda: near(screen_box(dialog), geometry))
        component = dialog.queryComponent()
        for child in dialog:
            x, y, w, h = screen_box(child)
            e = child.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            expect((x - e.x, y - e.y) == geometry[:2],
                   "%s: screen and window extents differ by (%d, %d), not the window's place %s"
                   % (child.name, x - e.x, y - e.y, geometry[:2]))
            hit = component.getAccessibleAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
            expect(hit == child, "at the centre of %s: %s" % (child.name, hit and hit.name))
    say("screen coordinates: the dialog at xwininfo's place, also moved; each of the %d"
        " children is what is at its centre" % dialog.childCount)


class TextSignals:
    """The caret-moved and selection-changed events of one object."""

    def __init__(self, acc):
        self.acc = acc
        self.seen = []
        for kind in ("object:text-caret-moved", "object:text-selection-changed"):
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        if event.source == self.acc:
            self.seen.append((event.type.split(":")[1], event.detail1))

    def stop(self):
        for kind in ("object:text-caret-moved", "object:text-selection-changed"):
            pyatspi.Registry.deregisterEventListener(self.on_event, kind)


def check_text_interface(box):
    """A box holding "1" answers as a GTK entry holding "1" does."""
    text = box.queryText()
    for boundary in (pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
                     pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
                     pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END):
        for what, got, wanted in (
                ("at", text.getTextAtOffset(0, boundary), ("1", 0, 1)),
                ("before", text.getTextBeforeOffset(0, boundary), ("", 0, 0)),
                ("after", text.getTextAfterOffset(0, boundary), ("", 1, 1))):
            expect(tuple(got) == wanted, "text %s 0 by %s: %s, not %s" %
                   (what, boundary, tuple(got), wanted))
    expect(tuple(text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_CHAR)) == ("", 1, 1),
           "the character at the end")
    signals = TextSignals(box)
    caret = text.caretOffset
    expect(text.setCaretOffset(1 - caret), "setCaretOffset refused")
    wait_for("the caret at %d" % (1 - caret), lambda: text.caretOffset == 1 - caret)
    expect(text.getNSelections() == 0, "%d selections where none is" % text.getNSelections())
    expect(text.addSelection(0, 1), "addSelection refused")
    wait_for("one selection", lambda: text.getNSelections() == 1)
    expect(tuple(text.getSelection(0)) == (0, 1), "selection %s" % (tuple(text.getSelection(0)),))
    expect(not text.addSelection(0, 1), "a second selection was added")
    expect(text.removeSelection(0), "removeSelection refused")
    wait_for("no selection", lambda: text.getNSelections() == 0)
    expect(text.setSelection(0, 1, 0), "setSelection refused")
    wait_for("the selection set", lambda: text.getNSelections() == 1)
    text.setCaretOffset(0)
    wait_for("the caret's and the selection's events",
             lambda: ("text-caret-moved", 1 - caret) in signals.seen and
             signals.seen.count(("text-selection-changed", 0)) >= 3)
    signals.stop()
    x, y, w, h = screen_box(box)
    c = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    expect(c[2] > 0 and c[3] > 0 and x <= c[0] and c[0] + c[2] <= x + w and y <= c[1] and
           c[1] + c[3] <= y + h, "the character's box %s is not inside its box's %s"
           % (tuple(c), (x, y, w, h)))
    e = box.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    wc = text.getCharacterExtents(0, pyatspi.WINDOW_COORDS)
    expect((c[0] - wc[0], c[1] - wc[1]) == (x - e.x, y - e.y), "character extents by coordinates")
    r = text.getRangeExtents(0, 1, pyatspi.DESKTOP_COORDS)
    expect(tuple(r) == tuple(c), "the range of one character %s is not its box %s"
           % (tuple(r), tuple(c)))
    expect(text.getOffsetAtPoint(c[0] + c[2] // 2, c[1] + c[3] // 2, pyatspi.DESKTOP_COORDS) == 0,
           "the character at its own centre")
    say("text: %s answers by boundary, caret, selections and extents as GTK does" % box.name)

def check(window):
    app, dialog = board()
    boxes, buttons = check_tree(app, dialog)
    expect(("toolkit", "window-layer") in
           [tuple(a.split(":", 1)) for a in dialog.getAttributes()], "no toolkit attribute")
    check_keys(buttons)
    check_screen_coordinates(dialog, window)
    choose_square(boxes, 43)
    check_text_interface(boxes[43])
    log = EventLog()
    pump(0.2)
    log.seen.clear()
    live_display(boxes, buttons, 19, log)
    live_display(boxes, buttons, 50)
    log.seen.clear()
    about_box(app, boxes, log)


def dump():
    def show(acc, depth):
        s = " ".join(sorted(pyatspi.stateToString(x) for x in states(acc)))
        line = "%s%s %r [%s]" % ("  " * depth, acc.getRoleName(), acc.name, s)
        if acc.getRole() == pyatspi.ROLE_TEXT:
            line += " text=%r" % text_of(acc)
        print(line)
        for child in acc:
            show(child, depth + 1)
    show(wait_for("the application " + APP, find_app), 0)


def listen(path):
    """Counts text events until SIGTERM; writes the count to the file."""
    count = [0]

    def on_event(event):
        count[0] += 1
    pyatspi.Registry.registerEventListener(on_event, "object:text-changed")
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    with open(path + ".ready", "w"):
        pass
    while not stop:
        pump(0.05)
    with open(path, "w") as out:
        out.write("%d\n" % count[0])


def serve_until_terminated(path):
    """Tells that the client listens (PATH.ready), then serves its events until SIGTERM."""
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    with open(path + ".ready", "w"):
        pass
    while not stop:
        pump(0.01)


def keys(path, seconds):
    """A synchronous keystroke listener that takes no key; each press is logged ("heard NAME"
    as it comes, "answered NAME" as it is answered), each answer after SECONDS."""
    out = open(path, "w", buffering=1)

    def on_key(event):
        if event.type == pyatspi.KEY_PRESSED_EVENT:
            out.write("heard %s %.3f\n" % (event.event_string, time.monotonic()))
            time.sleep(seconds)
            out.write("answered %s %.3f\n" % (event.event_string, time.monotonic()))
        return False
    pyatspi.Registry.registerKeystrokeListener(
        on_key, mask=0, kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
        synchronous=True, preemptive=True)
    serve_until_terminated(path)


def focus(path):
    """Logs "focus NAME" for each object that gains the focus."""
    out = open(path, "w", buffering=1)

    def on_focus(event):
        if event.detail1:
            out.write("focus %s %.3f\n" % (event.source.name, time.monotonic()))
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    serve_until_terminated(path)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "check" and len(sys.argv) == 3:
        check(sys.argv[2])
    elif command == "dump":
        dump()
    elif command == "listen" and len(sys.argv) == 3:
        listen(sys.argv[2])
    elif command == "keys" and len(sys.argv) in (3, 4):
        keys(sys.argv[2], float(sys.argv[3]) if len(sys.argv) == 4 else 0.0)
    elif command == "focus" and len(sys.argv) == 3:
        focus(sys.argv[2])
    else:
        fail("usage: a11y_client.py check WINDOW | dump | listen EVENTS_FILE | keys LOG [SECONDS]"
             " | focus LOG")
