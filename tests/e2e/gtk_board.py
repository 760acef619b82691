"""A GTK 3 dialog laid out as Sautelon's board, for comparing what Orca says of each (see
orca_transcript.sh): 64 entries named a1..h8, START, RESET, PROGRESS and "Affichage TR"; a box
that takes the focus empties the board and shows "1"; START replays a knight's tour from it, one
move every 600 ms; Shift+F10 opens a menu with "Fermer" and the About entry."""
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

MOVES = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]


def name(n):
    return "abcdefgh"[n % 8] + str(n // 8 + 1)


def neighbours(n, free):
    c, r = n % 8, n // 8
    return [(r + dr) * 8 + c + dc for dc, dr in MOVES
            if 0 <= c + dc < 8 and 0 <= r + dr < 8 and (r + dr) * 8 + c + dc in free]


def tour(start):
    """Warnsdorff's rule: always to the square with the fewest onward moves."""
    path, free = [start], set(range(64)) - {start}
    while free:
        options = neighbours(path[-1], free)
        if not options:
            break
        path.append(min(options, key=lambda m: len(neighbours(m, free - {m}))))
        free.discard(path[-1])
    return path


class Board(Gtk.Window):
    def __init__(self):
        super().__init__(title="Sautelon GTK")
        self.start = 0
        grid = Gtk.Grid(column_spacing=2, row_spacing=2, margin=6)
        self.add(grid)
        self.boxes = []
        for n in range(64):
            box = Gtk.Entry(width_chars=3, xalign=0.5)
            box.get_accessible().set_name(name(n))
            box.connect("focus-in-event", self.on_box_focus, n)
            grid.attach(box, n % 8, 7 - n // 8, 1, 1)
            self.boxes.append(box)
        column = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
        grid.attach(column, 8, 0, 1, 8)
        self.buttons = []
        for label, handler in (("START", self.on_start), ("RESET", self.on_reset),
                               ("PROGRESS", self.on_start)):
            button = Gtk.Button(label=label)
            button.connect("clicked", handler)
            column.pack_start(button, False, False, 0)
            self.buttons.append(button)
        column.pack_start(Gtk.CheckButton(label="Affichage TR"), False, False, 0)
        self.connect("key-press-event", self.on_key)
        self.connect("destroy", Gtk.main_quit)

    def on_box_focus(self, box, event, n):
        self.start = n
        for b in self.boxes:
            b.set_text("")
        box.set_text("1")
        return False

    def on_reset(self, button):
        for b in self.boxes:
            b.set_text("")

    def on_start(self, button):
        steps = iter(enumerate(tour(self.start), 1))

        def step():
            for number, square in steps:
                self.boxes[square].set_text(str(number))
                return True
            return False
        GLib.timeout_add(600, step)

    def on_key(self, window, event):
        if event.keyval == 0xffc7 and event.state & 1:  # Shift+F10
            menu = Gtk.Menu()
            for label, handler in (("Fermer", lambda *_: self.destroy()),
                                   ("A propos de Sautelon...", self.on_about)):
                item = Gtk.MenuItem(label=label)
                item.connect("activate", handler)
                menu.append(item)
            menu.show_all()
            menu.attach_to_widget(self)
            menu.popup_at_widget(self.get_focus() or self, Gdk.Gravity.SOUTH_WEST,
                                 Gdk.Gravity.NORTH_WEST, event)
            menu.select_first(False)
            return True
        return False

    def on_about(self, item):
        about = Gtk.Dialog(title="A propos de Sautelon", transient_for=self, modal=True)
        area = about.get_content_area()
        area.add(Gtk.Image.new_from_icon_name("applications-games", Gtk.IconSize.DIALOG))
        area.add(Gtk.Label(label="Sautelon version 1.0"))
        area.add(Gtk.Label(label="Tour du cavalier, échiquier 8 × 8"))
        about.add_button("OK", Gtk.ResponseType.OK)
        about.show_all()
        about.run()
        about.destroy()


if __name__ == "__main__":
    window = Board()
    window.show_all()
    window.buttons[0].grab_focus()
    Gtk.main()
