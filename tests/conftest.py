import contextlib
import itertools

import pytest

from harness.board import Board
from harness.box import Box


@pytest.fixture
def make_board(tmp_path):
    """Makes boards: make_board(ports=1, records="[user ANNA]...")."""
    numbers = itertools.count(1)
    return lambda **options: Board(tmp_path / f"board{next(numbers)}", **options)


@pytest.fixture
def board(make_board):
    """The starter board with two lines."""
    return make_board()


@pytest.fixture
def make_box(tmp_path):
    """Makes boards that can run (harness/box.py), and stops them afterwards: make_box(ports=1).open()."""
    with contextlib.ExitStack() as boxes:
        numbers = itertools.count(1)
        yield lambda **options: boxes.enter_context(Box(tmp_path / f"box{next(numbers)}", **options))
