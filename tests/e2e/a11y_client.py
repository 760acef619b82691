"""What a screen reader sees of Sautelon, through pyatspi (the library screen readers are built
on). Commands:
  check               the whole scenario of the end-to-end test (tree, live display, focus, About)
  dump                prints the application's tree: role, name, states, text
  listen EVENTS_FILE  counts text-changed events until SIGTERM, then writes the count
Exits non-zero with a message on the first check that fails."""
import os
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
    subprocess.run(["xdotool", "key", "alt+space"], check=True)
    menu = wait_for("the system menu", lambda: [c for c in app if c is not None and
                                                 c.getRole() == pyatspi.ROLE_POPUP_MENU])[0]
    labels = [item.name for item in menu]
    expect(labels == ["Fermer", "", "A propos de Sautelon..."], "system menu: %s" % labels)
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
                          c.getRole() == pyatspi.ROLE_POPUP_MENU])
    parts = [(c.getRoleName(), c.name) for c in about]
    expect(parts[0] == ("image", APP), "About icon: %s" % (parts[0],))
    expect(parts[1] == ("label", "Sautelon version 1.0"), "About first line: %s" % (parts[1],))
    expect(parts[2][0] == "label" and parts[2][1], "About second line: %s" % (parts[2],))
    expect(parts[3] == ("push button", "OK"), "About button: %s" % (parts[3],))
    expect(pyatspi.STATE_ENABLED not in states(boxes[0]),
           "the board takes input while the About box is open")
    say("About box: %s" % parts)
    press(about[3])
    wait_for("the About box to close", lambda: not dialogs(app, ABOUT))
    wait_for("the board enabled again", lambda: pyatspi.STATE_ENABLED in states(boxes[0]))
    log.expect("the About box's closing events",
               [("window:deactivate", ABOUT), ("window:activate", APP), ("window:destroy", ABOUT)])


def check():
    app, dialog = board()
    boxes, buttons = check_tree(app, dialog)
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


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "check":
        check()
    elif command == "dump":
        dump()
    elif command == "listen" and len(sys.argv) == 3:
        listen(sys.argv[2])
    else:
        fail("usage: a11y_client.py check | dump | listen EVENTS_FILE")
