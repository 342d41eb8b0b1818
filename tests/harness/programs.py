"""Where the built programs are, and how to run them and wait for them."""

import os
import signal
import socket
import subprocess
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / os.environ.get("VLM_BUILD", "build")
BIN = BUILD / "bin"
# The sanitizers bring an allocator of their own, which reports a broken heap where the C library's would hang.
SANITIZED = "VLM_SANITIZE:BOOL=ON" in (BUILD / "CMakeCache.txt").read_text(errors="replace") \
    if (BUILD / "CMakeCache.txt").exists() else False

# Generous: it only runs out when a test fails, and the machine may be loaded.
PATIENCE = 60


def environment(extra=None):
    """The caller's environment without any board's settings, plus `extra`."""
    env = {name: value for name, value in os.environ.items() if not name.startswith(("VLM_", "MB_"))}
    env.update(PATH=f"{BIN}:{env['PATH']}", TERM="xterm")
    env.update({name: str(value) for name, value in (extra or {}).items()})
    return env


def run(*command, env=None, input=b"", timeout=PATIENCE, **options):
    """Runs a program to its end without a terminal. The result also has `text`: all it printed."""
    done = subprocess.run([str(word) for word in command], env=environment(env), input=input,
                          capture_output=True, timeout=timeout, **options)
    done.text = (done.stdout + done.stderr).decode(errors="replace")
    return done


def start(*command, env=None, **options):
    """Starts a program in a process group of its own, for `stop`."""
    options.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.Popen([str(word) for word in command], env=environment(env), start_new_session=True, **options)


def stop(process):
    """Ends a program and all that it started."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, number)
            process.wait(5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    process.wait()


def wait_until(condition, what="the condition", timeout=PATIENCE):
    """Gives the first true value of `condition()`."""
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        assert time.monotonic() < deadline, f"waited in vain for {what}"
        time.sleep(0.02)
    return value


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def cpu_seconds(pid):
    return int(Path(f"/proc/{pid}/schedstat").read_text().split()[0]) / 1e9


def listening(port, process):
    """The process, once something listens on the loopback port."""
    wanted = f"0100007F:{port:04X} 00000000:0000 0A"
    wait_until(lambda: wanted in Path("/proc/net/tcp").read_text() or process.poll() is not None, "the listener")
    assert process.poll() is None
    return process


def processes_of(program, board):
    """The ids of the running processes of `program` that work on the board."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and (entry / "comm").read_text().strip() == program and \
                    f"VLM_DRIVE_C={board.directory}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except OSError:
            pass
    return found
