import itertools

import pytest

from harness.board import Board


@pytest.fixture
def make_board(tmp_path):
    """Makes boards: make_board(ports=1, records="[user ANNA]...")."""
    numbers = itertools.count(1)
    return lambda **options: Board(tmp_path / f"board{next(numbers)}", **options)


@pytest.fixture
def board(make_board):
    """The starter board with two lines."""
    return make_board()
