"""All 29 ports at once. VLM_LOAD_SECONDS says for how long new calls and jobs begin; `pytest -s` shows the figures."""

import os

from load.audit import findings
from load.traffic import Traffic


def test_a_full_board_loses_doubles_and_tears_nothing(tmp_path):
    traffic = Traffic(tmp_path)
    traffic.run(float(os.environ.get("VLM_LOAD_SECONDS", 5)))
    print(", ".join(f"{count} {what}" for what, count in traffic.ledger.figures().items()))
    wrong = findings(traffic)
    assert not wrong, "\n".join(wrong)
