#!/usr/bin/env python3
"""End-to-end: publishing during the night. With ftp_publish_after_session
on, a race's saved report and its chart reach a private FTP server on the
loopback after the race, the password taken from the user's ~/.netrc; the
program goes back to its main menu meanwhile.

    night_publish_e2e.py race --program P --sim S --artifacts DIR
"""
import glob
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import session_e2e  # noqa: E402
from pages_e2e import FtpServer  # noqa: E402
from session_e2e import Rig, check, wait_for  # noqa: E402

FTP_SERVER = os.path.join(HERE, "..", "support", "ftp_server.py")


def race(rig, root):
    rig.key("F2")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
    wait_for("race exit", lambda: "race exit" in rig.log())
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    saved = sorted(os.path.basename(f) for f in glob.glob(os.path.join(rig.folder, "html", "race", "*.HTM")))
    check(len(saved) == 2, f"saved {saved}")
    published = os.path.join(root, "night")
    wait_for("the report and its chart on the server",
             lambda: os.path.isdir(published) and sorted(os.listdir(published)) == saved, timeout=30)
    for name in saved:
        with open(os.path.join(published, name), "rb") as a, open(os.path.join(rig.folder, "html", "race", name),
                                                                  "rb") as b:
            check(a.read() == b.read(), f"{name} differs on the server")
    check(rig.log().count("report published: ") == 2, "the log names each publication")
    check("secret" not in rig.log(), "the password in the log")


def main():
    args = session_e2e.e2e_arguments(["race"]).parse_args()
    session_e2e.SPEED = 4
    work = tempfile.mkdtemp(prefix="quen-night-")
    try:
        root = os.path.join(work, "root")
        os.makedirs(root)
        # The program's user: the FTP account in a netrc only he can read.
        home = os.path.join(work, "home")
        os.makedirs(home)
        netrc = os.path.join(home, ".netrc")
        with open(netrc, "w") as f:
            f.write("machine 127.0.0.1 login club password secret\n")
        os.chmod(netrc, 0o600)
        os.environ["HOME"] = home
        server = FtpServer(FTP_SERVER, root, work)
        try:
            parameters = {"time_session_race": "20", "time_session_interval": "8", "save_data_race": "1",
                          "ftp_publish_after_session": "1", "ftp_host": "127.0.0.1", "ftp_port": str(server.port),
                          "ftp_path": "night", "ftp_user": "club", "ftp_tls": "off"}
            return session_e2e.run_on_rig(lambda: Rig(args, parameters, "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7"), "race",
                                          lambda rig: race(rig, root))
        finally:
            server.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
