#!/usr/bin/env python3
"""Two tracks of a league racing at the same time: the real program twice,
each on its own X server, program folder and simulated console, publishing
to a real mosquitto on the loopback. A subscriber must receive every lap of
both tracks exactly once (after dropping repeats by id), equal to each
track's lap log. Mid-race the broker is frozen and one program killed
outright: the laps it counted meanwhile wait in its outbox and arrive after
it is started again on the same folder.

    league_tracks_e2e.py two_tracks --program P --sim S --artifacts DIR
"""
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading

import paho.mqtt.client as mqtt

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_sessions"))
import session_e2e  # noqa: E402
from session_e2e import Failure, Rig, check, wait_for  # noqa: E402

RACE = {"time_session_interval": "4", "time_session_race": "300"}
AUTO_LAPS = "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7"


def free_port():
    # Below the kernel's ephemeral range, so no client socket of a test
    # beside this one takes it before the broker binds it.
    while True:
        port = random.randint(20000, 32000)
        try:
            with socket.socket() as s:
                s.bind(("127.0.0.1", port))
            return port
        except OSError:
            continue


def accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


class Broker:
    def __init__(self, work):
        conf = os.path.join(work, "mosquitto.conf")
        self.log = open(os.path.join(work, "broker.log"), "w")
        # A port can still be taken before the broker binds it: a new port then.
        for _ in range(5):
            self.port = free_port()
            with open(conf, "w") as f:
                f.write(f"user {os.environ.get('USER') or 'root'}\nallow_anonymous true\n"
                        f"listener {self.port} 127.0.0.1\n")
            self.process = subprocess.Popen(["mosquitto", "-c", conf, "-v"], stdout=self.log,
                                            stderr=subprocess.STDOUT, preexec_fn=session_e2e.die_with_test)
            wait_for("the broker", lambda: self.process.poll() is not None or accepts(self.port), timeout=15)
            if self.process.poll() is None:
                return
        raise Failure("the broker did not start: " + open(os.path.join(work, "broker.log")).read())

    def stop(self):
        self.process.send_signal(signal.SIGCONT)
        self.process.kill()
        self.process.wait()
        self.log.close()


class Subscriber:
    """Every lap message of every track, as received (repeats kept)."""

    def __init__(self, port):
        self.laps = []
        self.lock = threading.Lock()
        self.client = mqtt.Client(client_id="league-e2e-watcher", clean_session=True)
        self.client.on_message = self.received
        subscribed = threading.Event()
        self.client.on_subscribe = lambda *_: subscribed.set()
        self.client.on_connect = lambda client, *_: client.subscribe("quenvarith/+/laps", qos=1)
        self.client.connect("127.0.0.1", port)
        self.client.loop_start()
        check(subscribed.wait(15), "the subscriber was not subscribed")

    def received(self, _client, _userdata, message):
        with self.lock:
            self.laps.append(json.loads(message.payload.decode("utf-8")))

    def track_laps(self, track):
        """id -> payload of the track's laps; differing repeats of an id fail."""
        unique = {}
        with self.lock:
            laps = [lap for lap in self.laps if lap["track"] == track]
        for lap in laps:
            check(unique.setdefault(lap["id"], lap) == lap, f"two laps with id {lap['id']}: {unique[lap['id']]}, {lap}")
        return unique

    def stop(self):
        self.client.loop_stop()
        self.client.disconnect()


def logged_laps(rig):
    """(lane, lap, time) of every lap of the track's one lap log."""
    return sorted((int(r["lane"]), int(r["lap"]), int(r["lap_time"])) for r in rig.lap_log())


def received_laps(subscriber, track):
    laps = subscriber.track_laps(track)
    sessions = {lap["session"] for lap in laps.values()}
    check(len(sessions) <= 1, f"{track}: laps of several sessions {sessions}")
    for id, lap in laps.items():
        check(id == f"{track}/{lap['session']}/{lap['lane']}/{lap['lap']}", f"{track}: lap id {id} of {lap}")
    return sorted((lap["lane"], lap["lap"], lap["time"]) for lap in laps.values())


def all_received(subscriber, track, rig):
    """The track's laps as received once they equal its lap log."""
    return lambda: received_laps(subscriber, track) == logged_laps(rig)


def pending_laps(folder):
    """Ids of the laps the outbox holds unacknowledged."""
    pending = {}
    with open(os.path.join(folder, "league_outbox.txt"), encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.endswith("\n"):
                continue
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "A" and len(fields) >= 5 and fields[2].endswith("/laps"):
                pending[fields[1]] = fields[4]
            elif fields[0] == "K" and len(fields) >= 2:
                pending.pop(fields[1], None)
    return set(pending)


def two_tracks(args, work):
    broker = Broker(work)
    subscriber = rigs = None
    try:
        subscriber = Subscriber(broker.port)
        rigs = {}
        for track in ("club-a", "club-b"):
            league = {"enabled": "1", "broker": f"mqtt://127.0.0.1:{broker.port}", "track": track}
            rigs[track] = Rig(args, RACE, AUTO_LAPS, sections={"league": league})
        a, b = rigs["club-a"], rigs["club-b"]
        for rig in rigs.values():
            rig.key("F2")
        for rig in rigs.values():
            wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
        # Both tracks' laps flow while they race side by side.
        wait_for("laps of both tracks received", lambda: all(len(subscriber.track_laps(t)) >= 16 for t in rigs))

        # The broker frozen: track B's laps now wait unacknowledged in its outbox.
        broker.process.send_signal(signal.SIGSTOP)
        counted = len(b.lap_log())
        wait_for("track B counting laps the broker has not acknowledged",
                 lambda: len(b.lap_log()) >= counted + 8 and pending_laps(b.folder), timeout=20)
        b.program.send_signal(signal.SIGKILL)
        b.program.wait(timeout=20)
        before_kill = logged_laps(b)
        waiting = pending_laps(b.folder)
        received = set(subscriber.track_laps("club-b"))
        check(waiting - received, f"track B's outbox holds only laps already received: {sorted(waiting)}")
        broker.process.send_signal(signal.SIGCONT)

        # Started again on the same folder: what the outbox held goes out.
        b.program = b.spawn([args.program, "--folder", b.folder, "--keep-display"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.STDOUT)
        wait_for("track B's next start-up", lambda: b.log().count("load modules") >= 2)
        wait_for("every lap track B counted before the kill received", all_received(subscriber, "club-b", b))
        check(logged_laps(b) == before_kill, "track B's lap log changed after the kill")

        wait_for("track A's race over", lambda: "race exit" in a.log())
        wait_for("every lap of track A received", all_received(subscriber, "club-a", a))
        check(len(logged_laps(a)) >= 8 * 10, f"track A logged only {len(logged_laps(a))} laps")
    except Failure:
        for track, rig in (rigs or {}).items():
            print(f"--- {track} log ---\n" + rig.log())
            try:
                rig.screenshot(track + "_failure")
            except Exception:  # noqa: BLE001 - the failure itself matters more
                pass
        os.makedirs(args.artifacts, exist_ok=True)
        shutil.copy(os.path.join(work, "broker.log"), args.artifacts)
        raise
    finally:
        for rig in (rigs or {}).values():
            rig.close()
        if subscriber:
            subscriber.stop()
        broker.stop()


def main():
    args = session_e2e.e2e_arguments(["two_tracks"]).parse_args()
    work = tempfile.mkdtemp(prefix="quen-league-tracks-")
    try:
        two_tracks(args, work)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("two_tracks ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
