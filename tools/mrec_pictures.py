#!/usr/bin/env python3
"""Pictures of every screen and panel that shows the medium-rectangle ad (MREC), at the window
shapes players have, with ads online and offline, so a person can look at each and see that no
control, price, name or dialog text lies under the ad or its backdrop, and of the screen after
each dialog, which its MREC leaves with it.

A journey is one offscreen run of the real binary, driven a few lines at a time through
standard input (--script -, --trace -). At each stop the T key saves a capture (the game's own
screenshot, Camerascreenshot.png in the run's data folder), which is copied to
OUT/<ads>/<stop>-<W>x<H>.png before the journey goes on, and a `dump` tells what the interface
says. One line is printed per picture: whether the ad is on screen, whether its backdrop is,
and the dump's "covered" list (buttons a pointer cannot wholly reach), which should be empty.
With ads offline no MREC ever fills, so no backdrop may be up either.

  tools/mrec_pictures.py                          # everything, into /tmp/mrec-pics
  tools/mrec_pictures.py --only shop --sizes 720x1280 --ads offline
  tools/mrec_pictures.py --binary build-release/scarnfold --jobs 2

The level's fail and skip panels come after real time-outs (240 s of game time, three in a row
for the skip offer) at a coarse frame step; that journey takes a few minutes.

Exit status: 0 when every journey ended cleanly and every picture was as expected, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import shutil
import sys
import tempfile

from offscreen_game import OffscreenGame

SIZES = ["1280x720", "720x1280", "1920x800"]
ADS = ["online", "offline"]
# "{ad}" stands where an interstitial or video comes up online and the player closes it;
# offline nothing comes up and the line goes. {online}...{/online} is kept online only.
AD = "{ad}"


def online(lines):
    return "{online}" + lines + "{/online}"


def offline(lines):
    return "{offline}" + lines + "{/offline}"


def for_mode(text, ads):
    for tag, keep in (("online", ads == "online"), ("offline", ads == "offline")):
        start_tag, end_tag = "{%s}" % tag, "{/%s}" % tag
        while start_tag in text:
            start = text.index(start_tag)
            end = text.index(end_tag, start)
            kept = text[start + len(start_tag):end] if keep else ""
            text = text[:start] + kept + text[end + len(end_tag):]
    return text.replace(AD, "wait 0.2\nad close\n" if ads == "online" else "")


class Stop:
    """Commands that lead to a picture, its name and the objects that must be up in it."""

    def __init__(self, name, commands, up, modes=ADS, ad=True):
        self.name = name
        self.commands = commands
        self.up = up
        self.modes = modes
        # False where the MREC went with the dialog that just closed: the screen is free again.
        self.ad = ad


class Journey:
    def __init__(self, name, args, stops):
        self.name = name
        self.args = args
        self.stops = stops


TO_LEVEL = "until-active Instruction 10\nclick StartOk\n" + AD + "wait 0.5\n"
TO_SHOP_DIALOG = ("until-scene InAppurchase 5\nwait 1.2\nclick NextPlayer\nclick UnLock\n" + AD +
                  "wait 0.3\n")
TIME_OUT = TO_LEVEL + "until-active Fail 300\nwait 0.8\n"

JOURNEYS = [
    Journey("menu", ["--scene", "Mainmenu"], [
        Stop("menu-rate-us", "until-scene Mainmenu 5\nwait 2.2\nkey Escape tap\n" + AD +
             "wait 0.5\n", ["RateUs"]),
        Stop("menu-after-exit-dialog", "click RateusNo\nclick No\nwait 0.6\n", ["PlayButton"], ad=False),
    ]),
    Journey("shop-buy", ["--scene", "InAppurchase", "--pref", "TotalScore=5000"], [
        Stop("shop-buy-dialog", TO_SHOP_DIALOG, ["Unlock"]),
        Stop("shop-after-buy-dialog", "click No\nwait 0.3\n", ["Unlockbutton"], ad=False),
        Stop("shop-buy-dialog-again", "click UnLock\nwait 0.3\n", ["Unlock"]),
        Stop("shop-after-purchase", "click UnLockCars\nwait 0.3\n", ["Playbutton"], ad=False),
    ]),
    Journey("shop-video", ["--scene", "InAppurchase"], [
        Stop("shop-video-dialog", TO_SHOP_DIALOG, ["Watchvideo"]),
        Stop("shop-after-video-dialog", "click NoWatchVideo\nwait 0.3\n", ["Unlockbutton"], ad=False),
    ]),
    # Online the first video plays; the second ask, at once, finds none ready.
    Journey("shop-no-video", ["--scene", "InAppurchase"], [
        Stop("shop-no-video-dialog", TO_SHOP_DIALOG + "click WatchVideo\n" +
             online(AD + "wait 2.2\nclick UnLock\nclick WatchVideo\n") + "wait 0.3\n",
             ["Notenoughcoins"]),
        Stop("shop-after-no-video-dialog", "click Ok\nwait 0.3\n", ["Unlockbutton"], ad=False),
    ]),
    Journey("level-pause", ["--scene", "MainScene"], [
        Stop("level-pause", TO_LEVEL + "key P tap\nwait 0.6\n", ["Pause"]),
    ]),
    Journey("level-success", ["--scene", "MainScene", "--autopilot"], [
        Stop("level-success", "until-active Success 150\nwait 0.8\n", ["Success"]),
    ]),
    # Three time-outs in a row bring the skip offer. Online a video is always ready on the
    # video panel (and Watch leaves the level), so its No leads back to the fail panel; offline
    # Watch finds none and the no-video panel's OK does.
    Journey("level-fail", ["--scene", "MainScene", "--step", "0.2"], [
        Stop("level-fail", TIME_OUT, ["Fail"]),
        Stop("level-skip", ("load MainScene\n" + TO_LEVEL + "until-active Fail 300\n") +
             "load MainScene\n" + TO_LEVEL + "until-active Skip 300\nwait 0.8\n", ["Skip"]),
        Stop("level-video", "click Skiplevel\nwait 0.6\n", ["Video"]),
        Stop("level-no-video", "click WatchVideo\nwait 0.6\n", ["VideoNot"], modes=["offline"]),
        Stop("level-fail-after-skip-offer",
             online("click VideoNotWatched\n") + offline("click VideoNotWatch\n") + "wait 0.6\n",
             ["Fail"]),
    ]),
]



def mrec_on_screen(events):
    """Shown by its last show (creation leaves it hidden) and filled by a loaded ad (the view
    keeps its ad from screen to screen: its unit never changes)."""
    shown = filled = False
    for e in events:
        if e.get("ev") != "ad" or e.get("format") != "mrec":
            continue
        op = e.get("op")
        if op == "show":
            shown = True
        elif op in ("hide", "load"):
            shown = False
        elif op == "loaded":
            filled = True
    return shown and filled


def run_journey(binary, out, journey, size, ads):
    results = []
    with tempfile.TemporaryDirectory(prefix="mrec-pic-") as tmp:
        game = OffscreenGame(binary, ["--window", size, "--ads", ads] + journey.args,
                             os.path.join(tmp, "data"))
        alive = True
        for stop in journey.stops:
            if ads not in stop.modes:
                continue
            r = {"stop": stop.name, "size": size, "ads": ads, "picture": None, "mrec": False,
                 "ad_expected": stop.ad,
                 "backdrop": False, "covered": [], "missing": list(stop.up), "errors": []}
            results.append(r)
            if not alive:
                r["errors"].append("the journey ended before this stop")
                continue
            # The capture is written at the end of the frame in which T goes down; the wait
            # spans a frame at the coarsest step.
            seen = len(game.events)
            game.send(for_mode(stop.commands, ads) + "key T tap\nwait 0.3\ndump\n")
            dump = game.until("dump")
            if dump is not None and dump.get("ev") == "error":
                dump = None  # the script stopped at this stop: the journey ends here
            shots = [e for e in game.events[seen:] if e.get("ev") == "screenshot"]
            if dump is None or not shots:
                alive = dump is not None
                r["errors"] += [e.get("text", "") for e in game.events if e.get("ev") == "error"]
                if dump is not None:
                    r["errors"].append("no capture was written")
                continue
            shot = shots[-1]
            picture = os.path.join(out, ads, "%s-%s.png" % (stop.name, size))
            shutil.copyfile(shot["path"], picture)
            active = set(dump.get("active", []))
            r.update(picture=picture, mrec=mrec_on_screen(game.events),
                     backdrop="MrecPanel" in active,
                     covered=dump.get("covered", ["(no covered list)"]),
                     missing=[o for o in stop.up if o not in active])
        status, stderr = game.end()
        if status != 0 and results:
            results[-1]["errors"].append("exit status %d: %s" % (status, stderr.strip()))
    return results


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--binary", default=os.path.join(here, "..", "build", "scarnfold"))
    p.add_argument("--out", default="/tmp/mrec-pics")
    p.add_argument("--sizes", default=",".join(SIZES), help="comma-separated WxH list")
    p.add_argument("--ads", default=",".join(ADS), help="online, offline or both")
    p.add_argument("--only", default="", help="journeys whose name contains this")
    p.add_argument("--jobs", type=int, default=4)
    a = p.parse_args()
    sizes = [s for s in a.sizes.split(",") if s]
    modes = [m for m in a.ads.split(",") if m]
    for m in modes:
        os.makedirs(os.path.join(a.out, m), exist_ok=True)
    work = [(j, s, m) for j in JOURNEYS if a.only in j.name for m in modes for s in sizes]
    # The long time-out journeys first, so they do not end the run alone.
    work.sort(key=lambda w: "--step" not in w[0].args)
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(run_journey, a.binary, a.out, j, s, m) for j, s, m in work]
        results = [r for f in futures for r in f.result()]
    order = [s.name for j in JOURNEYS for s in j.stops]
    results.sort(key=lambda r: (r["ads"], order.index(r["stop"]),
                                SIZES.index(r["size"]) if r["size"] in SIZES else 9))
    failed = False
    for r in results:
        # With ads online every dialog's stop shows its MREC (and the screen after it none);
        # offline none fills, and no empty backdrop stands in for it.
        expected = r["ads"] == "online" and r["ad_expected"]
        bad = (r["errors"] or r["missing"] or r["covered"] or not r["picture"] or
               r["mrec"] != expected or r["backdrop"] != expected)
        failed = failed or bad
        ad = ("ad" if r["mrec"] else "no ad") + (" + backdrop" if r["backdrop"] else "")
        line = "%-4s %-8s %-28s %-9s %-15s covered=%s" % (
            "BAD" if bad else "ok", r["ads"], r["stop"], r["size"], ad,
            ",".join(r["covered"]) or "-")
        if r["missing"]:
            line += " missing=" + ",".join(r["missing"])
        if r["errors"]:
            line += " errors=" + " | ".join(r["errors"])
        print(line + ("  " + r["picture"] if r["picture"] else "  (no picture)"), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
