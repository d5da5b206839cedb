"""Star conditions and the stage table from the level solver's summary (tools/README.md).

The summary holds JSON lines: "solve" lines (the fewest molds the solver cleared a stage with) and
"naive" lines (seeded random players; their three-star count is taken from the molds of each run
under the thresholds set here). From them this module sets each stage's star conditions in
content/stages/<areaID>.toml -- 9999, twice the best, the best (plus the stage's `star_margin`); a
tutorial 9999 and the best -- and
writes content/stages/table.md, which lists per stage what the solver and the naive player achieved
next to the thresholds. It refuses a stage the solver did not clear, thresholds that do not follow
the solver, and a stage (other than a tutorial) on which the naive player earns three stars in more
than a quarter of its runs.
"""
import json
import os
import re
import shutil
import sys

NAIVE_THREE_STAR_LIMIT = 0.25
TABLE = os.path.join("stages", "table.md")


def stage_key(area, stage):
    return f"{area['id']}-{stage['name']}"


def read_summary(path):
    """The last "solve" (or "play": a given sequence played as the solver replays its finds) and "naive"
    line of each stage: ({stage: line}, {stage: line})."""
    solved, naive = {}, {}
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            if not text.strip():
                continue
            try:
                line = json.loads(text)
            except json.JSONDecodeError as error:
                raise ValueError(f"{path}: line {number}: not JSON ({error})") from None
            if line.get("mode") in ("solve", "play"):
                solved[line["stage"]] = line
            elif line.get("mode") == "naive":
                naive[line["stage"]] = line
    return solved, naive


def naive_three_stars(run, best):
    """Runs of a naive line that cleared within `best` molds; its molds list (-1: not cleared) makes
    the count follow thresholds set after the runs."""
    if "molds" not in run:
        return run["threeStars"]
    return sum(1 for molds in run["molds"] if 0 <= molds <= best)


def thresholds(fewest, margin=0, tutorial=False):
    """Star conditions for a stage the solver cleared with `fewest` molds; a tutorial gives two stars,
    the second at the best."""
    best = fewest + margin
    return [9999, best] if tutorial else [9999, max(2 * best, best + 1), best]


def set_stars(content, areas, solved):
    """Rewrites the `stars = [...]` line of every stage the solver cleared; returns the files changed."""
    changed = []
    for area in areas:
        path = os.path.join(os.path.dirname(content), area["source"])
        with open(path, encoding="utf-8") as f:
            text = f.read()
        blocks = re.split(r"(?m)^(?=\[\[stage\]\])", text)
        for i, stage in enumerate(area["stage"]):
            line = solved.get(stage_key(area, stage))
            if not line or not line.get("cleared"):
                continue
            stars = thresholds(line["molds"], stage.get("star_margin", 0), stage.get("tutorial", False))
            stage["stars"] = stars
            blocks[i + 1] = re.sub(r"(?m)^stars = \[[^\]]*\]", f"stars = {json.dumps(stars)}", blocks[i + 1], 1)
        new_text = "".join(blocks)
        if new_text != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new_text)
            changed.append(area["source"])
    return changed


def problems_of(areas, solved, naive):
    problems = []
    for area in areas:
        for stage in area["stage"]:
            key = stage_key(area, stage)
            where = f"{area['source']}: stage {stage['name']}"
            line = solved.get(key)
            if not line:
                problems.append(f"{where}: the solver's summary has no result for {key}")
                continue
            if not line.get("cleared"):
                problems.append(f"{where}: the solver did not clear {key}")
                continue
            best = stage["stars"][-1]
            count = 2 if stage.get("tutorial") else 3
            if len(stage["stars"]) != count or not line["molds"] <= best <= line["molds"] + 1:
                problems.append(f"{where}: all {count} stars at {best} molds, but the solver needs {line['molds']} "
                                f"(all stars belong at the solver's best or one more)")
            run = naive.get(key)
            three = naive_three_stars(run, best) if run else 0
            if run and not stage.get("tutorial") and three > NAIVE_THREE_STAR_LIMIT * run["runs"]:
                problems.append(f"{where}: a naive player earns three stars in {three} of {run['runs']} "
                                f"runs (at most a quarter allowed)")
    return problems


def _rate(count, run):
    return f"{count}/{run['runs']}" if run else "-"


def write(content, areas, solved, naive):
    rows = ["# Stages and their star conditions",
            "",
            "Written by `content/build --solver SUMMARY` from the level solver's summary (see tools/README.md);",
            "do not edit. Fewest molds and shots are the solver's best clear, played through the real stage",
            "screen; the naive player presses at random times (seeded; every other shot on average also uses",
            "the jet or a held finger), 20 runs a stage, and",
            "its three stars are counted under the thresholds shown. \"Played, not searched\": a sequence found",
            "by hand or by an earlier search, played through the solver's `play`; its molds are an upper bound.",
            "",
            "| stage | file | solver | fewest molds | play time | shots | stars (molds) | naive clears | naive three stars |",
            "|---|---|---|---|---|---|---|---|---|"]
    for area in areas:
        for stage in area["stage"]:
            key = stage_key(area, stage)
            line = solved.get(key, {})
            run = naive.get(key)
            cleared = ("cleared" if line.get("cleared") else "not cleared") if line else "-"
            if line.get("mode") == "play":
                cleared += " (played, not searched)"
            elif line and not line.get("complete", True):
                cleared += " (search cut by its budget)"
            fewest = str(line["molds"]) if line.get("cleared") else "-"
            time = f"{line['playTimeMs'] / 1000:.1f} s" if line.get("cleared") else "-"
            shots = f"`{line['shots']}`" if line.get("shots") else "-"
            stars = " / ".join(str(s) for s in stage["stars"])
            rows.append(f"| {area['id']}/{stage['name']} | stages/{key}.json | {cleared} | {fewest} | {time} | "
                        f"{shots} | {stars} | {_rate(run and run['clears'], run)} | "
                        f"{_rate(run and naive_three_stars(run, stage['stars'][-1]), run)} |")
    with open(os.path.join(content, TABLE), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")


def keep(new_summary, kept_summary, levels_dir):
    """Adds a solver run's lines to the kept summary (later lines win), and writes the latest "solve"
    line of every stage, with its replay script, where the `levels` tests read them."""
    with open(new_summary, encoding="utf-8") as f:
        added = [line for line in f if line.strip()]
    with open(kept_summary, "a", encoding="utf-8") as f:
        f.writelines(added)
    solved, _ = read_summary(kept_summary)
    os.makedirs(levels_dir, exist_ok=True)
    run_folder = os.path.dirname(new_summary)
    for stage, line in solved.items():
        script = os.path.join(run_folder, line["script"])
        if os.path.exists(script) and any(json.loads(a).get("stage") == stage for a in added):
            shutil.copyfile(script, os.path.join(levels_dir, line["script"]))
    with open(os.path.join(levels_dir, "summary.jsonl"), "w", encoding="utf-8") as f:
        for stage in sorted(solved):
            f.write(json.dumps(solved[stage], separators=(",", ":"), ensure_ascii=False) + "\n")


if __name__ == "__main__":
    # table.py keep NEW_SUMMARY KEPT_SUMMARY LEVELS_DIR (used by content/solve)
    if len(sys.argv) != 5 or sys.argv[1] != "keep":
        sys.exit("usage: table.py keep NEW_SUMMARY KEPT_SUMMARY LEVELS_DIR")
    keep(*sys.argv[2:])
