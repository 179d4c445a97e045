"""What every end-to-end script stands on: waiting for a condition, a
private X server, the processes of a run ended with it, and the windows and
keys seen through xdotool. The program's and the sessions' rigs are built on
these pieces."""
import ctypes
import os
import signal
import subprocess
import time

TIMEOUT = 60.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, condition, timeout=TIMEOUT, interval=0.02):
    """Polls condition until it gives a true value, which it returns."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    raise Failure(f"timed out waiting for {what}")


LIBC = ctypes.CDLL(None, use_errno=True)


def die_with_test():
    """In the child before it runs: killed when the test ends, even by a
    time-out, so no program of it goes on holding a console link."""
    LIBC.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def spawn(procs, command, env, **options):
    """A process of the run, kept in procs to be ended with it, and killed
    with the test should the test die."""
    process = subprocess.Popen(command, env=env, preexec_fn=die_with_test, **options)
    procs.append(process)
    return process


def start_xvfb(procs, env, size="1024x768"):
    """A private X server of that size; sets DISPLAY in env.
    -noreset: the server does not reset when its last client leaves, so a
    program started again right after the last one ended finds it."""
    r, w = os.pipe()
    spawn(procs, ["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"], env,
          pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            os.close(r)
            raise Failure("Xvfb did not start")
        number += chunk
    os.close(r)
    env["DISPLAY"] = ":" + number.decode().strip()


def end_processes(procs, wait=10):
    """Terminates what is still running, last started first; kills what does not end."""
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=wait)
            except subprocess.TimeoutExpired:
                p.kill()


# --- the windows and the keyboard, through xdotool ---

def window_names(env):
    """The names of the visible named windows."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"],
                         env=env, capture_output=True, text=True).stdout
    return out.splitlines()


def focused_name(env):
    """The name of the window that has the keyboard (the untitled boxes have
    the toolkit's name); None when no window has it."""
    out = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=env, capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def focused_window(env):
    """(id, name) of the window that has the keyboard; the untitled boxes have
    the toolkit's name. None when no window has it."""
    ids = subprocess.run(["xdotool", "getwindowfocus"], env=env, capture_output=True, text=True)
    names = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=env, capture_output=True, text=True)
    if ids.returncode != 0 or names.returncode != 0 or not ids.stdout.strip():
        return None
    return ids.stdout.strip(), names.stdout.strip()


def press(env, *keys, delay=30):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *keys], env=env, check=True)


def type_text(env, text, delay=30):
    subprocess.run(["xdotool", "type", "--delay", str(delay), "--", text], env=env, check=True)
