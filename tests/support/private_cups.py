#!/usr/bin/python3
"""A private CUPS scheduler for the printing tests: its own configuration,
spool and socket under DIR, and a queue "listing" with the Generic PDF
driver that writes every job to DIR/out/listing.pdf.

    private_cups.py DIR [--no-default]

Prints "socket PATH" once the queue is ready (clients find the scheduler
with CUPS_SERVER=PATH); stops the scheduler on SIGTERM or when stdin closes.
With --no-default the queue exists but nothing is the default printer.
A scheduler started as root runs its filters as user lp: DIR and the folders
above it must let others pass (mode o+x).
"""
import argparse
import os
import signal
import subprocess
import sys
import threading
import time

PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"


def write_config(root):
    for sub in ("spool", "cache", "state", "log", "run", "ppd", "out"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    # Filters run as the scheduler's unprivileged user: the output folder is theirs too.
    os.chmod(os.path.join(root, "out"), 0o777)
    socket = os.path.join(root, "run", "cups.sock")
    with open(os.path.join(root, "cupsd.conf"), "w") as f:
        f.write(f"""Listen {socket}
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
""")
    # No Printcap or PidFile here: either is fatal for an unprivileged instance.
    with open(os.path.join(root, "cups-files.conf"), "w") as f:
        f.write(f"""ServerRoot {root}
RequestRoot {root}/spool
CacheDir {root}/cache
StateDir {root}/state
TempDir {root}/spool
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
FileDevice Yes
DataDir /usr/share/cups
ServerBin /usr/lib/cups
""")
    return socket


def lpadmin(options, env, deadline):
    """A scheduler that has just started may answer lpstat and still refuse
    a new printer for a moment: tried again until the deadline."""
    while True:
        done = subprocess.run(["lpadmin", *options], env=env, capture_output=True, text=True)
        if done.returncode == 0:
            return
        if time.monotonic() > deadline:
            sys.exit(f"lpadmin {' '.join(options)}: {done.stdout}{done.stderr}")
        time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--no-default", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.dir)
    socket = write_config(root)
    conf = ["-c", f"{root}/cupsd.conf", "-s", f"{root}/cups-files.conf"]
    check = subprocess.run(["cupsd", "-t", *conf], capture_output=True, text=True)
    if check.returncode != 0:
        sys.exit("cupsd -t: " + check.stdout + check.stderr)
    cupsd = subprocess.Popen(["cupsd", "-f", *conf], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(*_):
        cupsd.terminate()
        try:
            cupsd.wait(10)
        except subprocess.TimeoutExpired:
            cupsd.kill()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    env = dict(os.environ, CUPS_SERVER=socket)
    deadline = time.monotonic() + 20
    while subprocess.run(["lpstat", "-r"], env=env, capture_output=True).returncode != 0:
        if cupsd.poll() is not None or time.monotonic() > deadline:
            sys.exit("cupsd did not start: " + open(f"{root}/log/error_log").read())
        time.sleep(0.05)
    out = os.path.join(root, "out", "listing.pdf")
    lpadmin(["-p", "listing", "-E", "-v", "file://" + out, "-P", PPD], env, deadline)
    if not args.no_default:
        lpadmin(["-d", "listing"], env, deadline)
    print("socket", socket, flush=True)
    # Ends with the test: SIGTERM, or stdin closed when the test goes away.
    threading.Thread(target=lambda: (sys.stdin.read(), stop()), daemon=True).start()
    cupsd.wait()
    sys.exit("cupsd ended")


if __name__ == "__main__":
    main()
