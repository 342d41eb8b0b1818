"""vlmsetup as the sysop works it."""

import itertools
import re

from .screen import ENTER, ESC, RIGHT, Console, alt, function_key

OK = function_key(2)


class SetupKeys:
    """What a screen can do that shows the setup program."""

    # Two clicks on one cell would be a double click.
    _columns = itertools.cycle(range(4, 12))

    def desktop(self):
        """Waits until no dialog, menu or focused window is left."""
        self.wait(lambda: "F10 Menu" in self.text and not re.search("[╔┌]", self.text), "the empty desktop")
        return self

    def menu(self, keys, shows=None):
        """The marked letters of the way through the menus: "un" is Users, New."""
        self.send(alt(keys[0]) + keys[1:])
        if shows:
            self.see(shows)

    def answer(self, shows, keys=ENTER):
        self.see(shows)
        self.send(keys)

    def page(self, title):
        while f"[{title}]" not in self.text:
            before = self._open_page()
            self.send(RIGHT)
            self.wait(lambda: self._open_page() not in (before, None), "the next page")

    def go_to(self, label):
        """Clicks on a field of a form, which must be on the screen. The cursor marks the chosen one."""
        row = self.wait(lambda: self._row_of(label), label)
        # The field that Enter moved to needs no click, which would prove nothing while the cursor is there already.
        if self.emulator.cursor.y + 1 == row:
            return
        self.click(next(self._columns), row)
        self.wait(lambda: self.emulator.cursor.y + 1 == row, f"the cursor at {label}")

    def fill(self, **values):
        """Types values into a form's fields; "_" in a label stands for a blank."""
        for label, value in values.items():
            label = label.replace("_", " ")
            self.go_to(label)
            self.send(value + ENTER)
            self.see(re.compile(re.escape(label) + " +" + re.escape(value), re.I))

    def set_password(self, label, password):
        self.go_to(label)
        self.send(password + ENTER)
        self.answer("Once more", password + ENTER)
        self.see(re.compile(re.escape(label) + r" +\*{8}"))

    def escape(self):
        """Presses Esc and waits for its effect: a key right behind it would make an Alt key of it."""
        before = self.settle(0.05)
        self.send(ESC)
        self.wait(lambda: self.text != before, "the effect of Esc")

    def click(self, column, row):
        self.send(f"\x1b[<0;{column};{row}M\x1b[<0;{column};{row}m")

    def _open_page(self):
        found = re.search(r"\[([A-Z][\w -]+)\]", self.text)
        return found and found[1]

    def _row_of(self, label):
        return next((row for row, line in enumerate(self.lines, 1) if f"║ {label}  " in line), None)


class Setup(SetupKeys, Console):
    def __init__(self, board, *options, port=None, env=None, language=True, **screen):
        if language:
            board.write("C:\\BIN\\VLMSETUP.INI", "1\n")
        super().__init__("vlmsetup", *options, env=board.env(port, **(env or {})), **screen)

    def quit(self):
        self.send(alt("x"))
        assert self.exit_code() == 0 and self.is_restored()
