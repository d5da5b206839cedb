#!/usr/bin/env python3
"""Writes the benchmark table (Markdown) from the JSON results bench/run leaves in a folder.

usage: table.py RESULTS_DIR BUILD_TYPE
"""
import json
import os
import platform
import sys


def load(folder):
    found = []
    context = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            data = json.load(f)
        context = context or data.get("context", {})
        found += data.get("benchmarks", [])
    return found, context


def find(results, prefix):
    """The result of the benchmark whose run name is prefix, or starts with it and a "/" (run names
    carry /iterations:N and the like): the median over repetitions when it was repeated."""
    matching = [bench for bench in results
                if bench.get("run_name", bench["name"]) == prefix
                or bench.get("run_name", bench["name"]).startswith(prefix + "/")]
    if not matching or any(bench.get("error_occurred") for bench in matching):
        return None
    medians = [bench for bench in matching if bench.get("aggregate_name") == "median"]
    return (medians or matching)[-1]


def mean_us(bench):
    """Google Benchmark's mean real time of an iteration, in microseconds."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[bench.get("time_unit", "ns")]
    return bench["real_time"] * scale


def ms(us):
    return f"{us / 1000:.3f} ms" if us < 10000 else f"{us / 1000:.1f} ms"


def verdict(ok):
    return "met" if ok else "**not met**"


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def stage_rows(results):
    rows = []
    game = find(results, "stageFrame/molds:50")
    floor = find(results, "stageRawStep/molds:50")
    if game and floor:
        ratio = game["median_us"] / floor["median_us"]
        ok = ratio <= 1.15 and game["median_us"] <= 2000 and game["p99_us"] <= 3000
        rows.append((
            "heaviest stage frame, physics + game logic, no pixels (50 molds; median / p99)",
            f"{ms(game['median_us'])} / {ms(game['p99_us'])}",
            f"raw `b2World::Step` {ms(floor['median_us'])} / {ms(floor['p99_us'])}",
            f"{ratio:.2f}x",
            "<= 1.15x; <= 2 ms median, <= 3 ms p99",
            verdict(ok)))
    drawn = find(results, "stageFrameDrawn/molds:50")
    raw = find(results, "stageRawGeometry/molds:50")
    if drawn and raw:
        ratio = drawn["median_us"] / raw["median_us"]
        calls, batches = int(drawn["draw_calls"]), int(drawn["batches"])
        pairs = int(drawn["texture_blend_pairs"])
        rows.append((
            "the same frame drawn, 640 x 1136, headless opengles2 (median / p99)",
            f"{ms(drawn['median_us'])} / {ms(drawn['p99_us'])}, {calls} draw calls",
            f"one `SDL_RenderGeometry` per texture: {ms(raw['median_us'])} / {ms(raw['p99_us'])}, "
            f"{int(raw['draw_calls'])} calls",
            f"{ratio:.2f}x",
            f"<= 1.2x; draw calls = texture/blend batches ({calls} calls, {batches} runs, "
            f"{pairs} textures)",
            verdict(ratio <= 1.2 and calls == batches)))
    return rows


def title_rows(results):
    paired = find(results, "titleFrameAndWorldStep/steps:1")
    if not paired:
        return []
    game, floor = paired["title_median_us"], paired["world_median_us"]
    ratio = game / floor
    return [(
        "title frame: 50 molds, one 1/180 s step, tree, dancers (median / p99)",
        f"{ms(game)} / {ms(paired['title_p99_us'])}",
        f"raw step of the same world {ms(floor)} / {ms(paired['world_p99_us'])}",
        f"{ratio:.2f}x",
        "<= 1.15x; <= 1 ms median",
        verdict(ratio <= 1.15 and game <= 1000))]


def load_rows(results):
    rows = []
    game = find(results, "stageLoad/bodies:60")
    floor = find(results, "stageLoadFloor/bodies:60")
    drawing = find(results, "stageLoadGeometry/bodies:60")
    floors = []
    if floor:
        floors.append((floor, "read + rapidjson parse + direct Box2D + one render-to-texture", "<= 1.5x",
                       lambda ratio: verdict(ratio <= 1.5)))
    if drawing:
        floors.append((
            drawing,
            f"the same, drawing the bake's {drawing['triangles'] / 1000:.0f}k triangles raw "
            f"({int(drawing['draw_calls'])} `SDL_RenderGeometry` into {int(drawing['targets'])} targets, "
            f"{'the same pixels' if drawing['same_pixels'] else 'DIFFERENT pixels'}; "
            f"{drawing['draw_ns_per_triangle']:.0f} ns a triangle)",
            "(the engine's share over the drawing the pictures need)",
            lambda ratio: "recorded"))
    for against, floor_text, target, judge in floors if game else []:
        ratio = game["median_us"] / against["median_us"]
        rows.append((
            "stage load: read + parse + build + fill bake (60 bodies; median)",
            ms(game["median_us"]),
            f"{floor_text} {ms(against['median_us'])}",
            f"{ratio:.2f}x",
            target,
            judge(ratio)))
    loader = find(results, "loadStage/bodies:60")
    parse = find(results, "parseStageText/bodies:60")
    if loader and parse:
        ratio = mean_us(loader) / mean_us(parse)
        rows.append((
            "the scene loader alone into a world (60 bodies; mean)",
            ms(mean_us(loader)),
            f"rapidjson parse alone {ms(mean_us(parse))}",
            f"{ratio:.2f}x",
            "3x faster than b2dJson: cannot be built here, parse-only ratio recorded",
            "recorded"))
    return rows


def start_rows(results):
    rows = []
    first = find(results, "startToFirstFrame")
    empty = find(results, "startEmptyScene")
    if first and empty:
        extra = first["median_us"] - empty["median_us"]
        rows.append((
            "cold start, `zorvel --headless --frames 1` (median / p99)",
            f"{ms(first['median_us'])} / {ms(first['p99_us'])}",
            f"`--scene empty` {ms(empty['median_us'])} / {ms(empty['p99_us'])}",
            f"+{ms(extra)}",
            "extra <= 150 ms; whole <= 300 ms",
            verdict(extra <= 150000 and first["median_us"] <= 300000)))
    shown = find(results, "startToTitleShown")
    empty_long = find(results, "startEmptySceneAsLong")
    if shown and empty_long:
        extra = shown["median_us"] - empty_long["median_us"]
        rows.append((
            "start until the title is shown (180 frames, the 2.3 s logo drawn unpaced; median)",
            ms(shown["median_us"]),
            f"`--scene empty`, as many frames {ms(empty_long['median_us'])}",
            f"+{ms(extra)}",
            "(the game's share of those frames)",
            "recorded"))
    return rows


def scene_rows(results):
    change = find(results, "sceneChange")
    alone = find(results, "decodePicturesAlone")
    if not (change and alone):
        return []
    floor = f"SDL_image reading the same {int(alone['pictures'])} PNGs {ms(alone['median_us'])}"
    ratio = change["median_us"] / alone["median_us"]
    rows = [(
        "scene change title -> stage select -> stage, HD, no pixels (median)",
        f"{ms(change['median_us'])} ({int(change['decodes'])} pictures decoded)",
        floor,
        f"{ratio:.2f}x",
        "<= 1.5x",
        verdict(ratio <= 1.5))]
    if "less_render_textures_median_us" in change:
        less = change["less_render_textures_median_us"]
        rows.append((
            "the same change less its drawing into render textures (the stage's fill bake, "
            f"{ms(change['render_textures_median_us'])}; median)",
            ms(less),
            floor,
            f"{less / alone['median_us']:.2f}x",
            "(the bake is the stage-load figure's)",
            "recorded"))
    return rows


def memory_rows(results):
    rows = []
    heavy = find(results, "peakMemoryHeavyStage")
    sprite = find(results, "peakMemoryOneSprite")
    if heavy and sprite:
        share = heavy["peak_rss_mib"] - sprite["peak_rss_mib"]
        rows.append((
            "peak RSS, the runner in the heaviest stage (50 molds, 640 x 1136, opengles2)",
            f"{heavy['peak_rss_mib']:.1f} MiB",
            f"SDL + opengles2 drawing one sprite {sprite['peak_rss_mib']:.1f} MiB",
            f"game's share {share:.1f} MiB",
            "<= 32 MiB",
            verdict(share <= 32)))
    drawn = find(results, "stageFrameDrawn/molds:50")
    if drawn:
        once = int(drawn["pictures_decoded"]) == int(drawn["pictures_distinct"])
        rows.append((
            "texture memory in the heaviest stage (pictures on the renderer)",
            f"{drawn['texture_mib']:.1f} MiB in {int(drawn['textures'])} textures",
            f"the decoded atlases {drawn['decoded_mib']:.1f} MiB "
            f"({int(drawn['pictures_distinct'])} pictures)",
            f"{drawn['texture_mib'] / drawn['decoded_mib']:.2f}x",
            f"no atlas loaded twice ({int(drawn['pictures_decoded'])} decodes of "
            f"{int(drawn['pictures_distinct'])} pictures)",
            verdict(once)))
    return rows


def growth_tables(results):
    lines = ["", "### Stage frame by molds (no pixels; medians and p99 over the frames after the last shot)", "",
             "| molds | bodies | joints | awake | game median | game p99 | raw step median | raw step p99 | ratio (medians) |",
             "|---|---|---|---|---|---|---|---|---|"]
    for molds in (10, 25, 50, 100):
        game = find(results, f"stageFrame/molds:{molds}")
        floor = find(results, f"stageRawStep/molds:{molds}")
        if not (game and floor):
            lines.append(f"| {molds} | not run | | | | | | | |")
            continue
        lines.append(
            f"| {int(game['molds'])} | {int(game['bodies'])} | {int(game['joints'])} | {int(game['awake'])} | "
            f"{ms(game['median_us'])} | {ms(game['p99_us'])} | {ms(floor['median_us'])} | "
            f"{ms(floor['p99_us'])} | {game['median_us'] / floor['median_us']:.2f}x |")
    lines += ["", "### Stage load by bodies (medians)", "",
              "| bodies | file | game | floor | ratio | triangles baked | drawing floor | ratio | "
              "loader alone | rapidjson parse alone | parse-only ratio |",
              "|---|---|---|---|---|---|---|---|---|---|---|"]
    for bodies in (20, 60, 200):
        game = find(results, f"stageLoad/bodies:{bodies}")
        floor = find(results, f"stageLoadFloor/bodies:{bodies}")
        drawing = find(results, f"stageLoadGeometry/bodies:{bodies}")
        loader = find(results, f"loadStage/bodies:{bodies}")
        parse = find(results, f"parseStageText/bodies:{bodies}")
        cells = [str(bodies)]
        if game and floor:
            cells += [f"{game['file_kib']:.0f} KiB", ms(game["median_us"]), ms(floor["median_us"]),
                      f"{game['median_us'] / floor['median_us']:.2f}x"]
        else:
            cells += ["not run", "", "", ""]
        if game and drawing:
            cells += [f"{drawing['triangles'] / 1000:.1f}k", ms(drawing["median_us"]),
                      f"{game['median_us'] / drawing['median_us']:.2f}x"]
        else:
            cells += ["", "", ""]
        if loader and parse:
            cells += [ms(mean_us(loader)), ms(mean_us(parse)), f"{mean_us(loader) / mean_us(parse):.2f}x"]
        else:
            cells += ["", "", ""]
        lines.append("| " + " | ".join(cells) + " |")
    return lines


def main():
    folder, build_type = sys.argv[1], sys.argv[2]
    results, context = load(folder)
    load_avg = context.get("load_avg", [])
    lines = [
        f"Measured {context.get('date', '?')} on {cpu_model()} ({context.get('num_cpus', '?')} cores, "
        f"load average {', '.join(f'{x:.1f}' for x in load_avg) or '?'} when the first program started), "
        f"{build_type} build, every program pinned to one core with taskset. Times are CPU time of the "
        "measuring process (all its threads, so the GL rasteriser's too), medians and 99th percentiles of "
        "single iterations; the JSON beside this table also has the wall times.",
        "",
        "| figure | game | floor | ratio | target | |",
        "|---|---|---|---|---|---|",
    ]
    for row in (stage_rows(results) + title_rows(results) + load_rows(results) + start_rows(results) +
                scene_rows(results) + memory_rows(results)):
        lines.append("| " + " | ".join(row) + " |")
    lines += growth_tables(results)
    failed = [f"{bench['name']} ({bench.get('error_message', '')})" for bench in results
              if bench.get("error_occurred")]
    if failed:
        lines += ["", "Did not run: " + "; ".join(failed)]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
