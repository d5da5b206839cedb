#!/usr/bin/env python3
"""Writes the game's effect content into assets/gamedata:

- the particle lists "clear_particle.plist", "get_star.plist", "spawn_particle.plist"
  (Particle Designer keys; the pictures particle_*.png are in assets/HD and assets/SD),
- the armature export "ZorvelAnimations.ExportJson" (docs/armature-format.md),
- the title's tree layout "title_tree.json" (docs/layout-format.md).

Run it after changing a value here; the outputs are committed. Frames come from the atlases
explosion, clear_effect, tutorial and title (content/art/atlas/...).
"""
import json
import math
import os
import plistlib
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "gamedata")

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771


def particle_list(texture, max_particles, life, emitter, look, blend_additive, duration=-1.0,
                  spawn_box=(0.0, 0.0)):
    values = {
        "emitterType": 0 if emitter["type"] == "gravity" else 1,
        "maxParticles": max_particles,
        "duration": duration,
        "particleLifespan": life[0], "particleLifespanVariance": life[1],
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": spawn_box[0], "sourcePositionVariancey": spawn_box[1],
        "angle": emitter["angle"][0], "angleVariance": emitter["angle"][1],
        "blendFuncSource": GL_SRC_ALPHA,
        "blendFuncDestination": GL_ONE if blend_additive else GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": texture,
        "yCoordFlipped": 1,
    }
    if emitter["type"] == "gravity":
        values.update({
            "speed": emitter["speed"][0], "speedVariance": emitter["speed"][1],
            "gravityx": emitter["gravity"][0], "gravityy": emitter["gravity"][1],
            "radialAcceleration": emitter.get("radial", (0.0, 0.0))[0],
            "radialAccelVariance": emitter.get("radial", (0.0, 0.0))[1],
            "tangentialAcceleration": emitter.get("tangential", (0.0, 0.0))[0],
            "tangentialAccelVariance": emitter.get("tangential", (0.0, 0.0))[1],
        })
    else:
        values.update({
            "maxRadius": emitter["from_radius"][0], "maxRadiusVariance": emitter["from_radius"][1],
            "minRadius": emitter["to_radius"][0], "minRadiusVariance": emitter["to_radius"][1],
            "rotatePerSecond": emitter["turn"][0], "rotatePerSecondVariance": emitter["turn"][1],
        })
    values.update({
        "startParticleSize": look["size"][0], "startParticleSizeVariance": look["size"][1],
        "finishParticleSize": look["end_size"][0], "finishParticleSizeVariance": look["end_size"][1],
        "rotationStart": look["spin"][0], "rotationStartVariance": look["spin"][1],
        "rotationEnd": look["end_spin"][0], "rotationEndVariance": look["end_spin"][1],
    })
    for prefix, (rgba, variance) in (("startColor", look["color"]), ("finishColor", look["end_color"])):
        for channel, value, spread in zip(("Red", "Green", "Blue", "Alpha"), rgba, variance):
            values[prefix + channel] = float(value)
            values[prefix + "Variance" + channel] = float(spread)
    return values


PARTICLES = {
    # Stars bursting up over the cleared stage; the clear state stops emission after 0.5 s.
    "clear_particle.plist": particle_list(
        "particle_star.png", 120, (1.2, 0.4),
        {"type": "gravity", "angle": (90.0, 60.0), "speed": (230.0, 80.0), "gravity": (0.0, -380.0),
         "tangential": (0.0, 40.0)},
        {"size": (18.0, 6.0), "end_size": (6.0, 2.0), "spin": (0.0, 180.0), "end_spin": (360.0, 180.0),
         "color": ((1.0, 0.85, 0.25, 1.0), (0.0, 0.15, 0.25, 0.0)),
         "end_color": ((1.0, 0.45, 0.1, 0.0), (0.0, 0.2, 0.1, 0.0))},
        blend_additive=True, spawn_box=(60.0, 8.0)),
    # Sparkles swirling out from the star dialog; stopped after 1.0 s.
    "get_star.plist": particle_list(
        "particle_sparkle.png", 80, (0.9, 0.3),
        {"type": "gravity", "angle": (0.0, 180.0), "speed": (130.0, 40.0), "gravity": (0.0, 0.0),
         "radial": (-40.0, 10.0), "tangential": (60.0, 20.0)},
        {"size": (16.0, 5.0), "end_size": (4.0, 2.0), "spin": (0.0, 90.0), "end_spin": (180.0, 90.0),
         "color": ((1.0, 0.9, 0.35, 1.0), (0.0, 0.1, 0.2, 0.0)),
         "end_color": ((1.0, 1.0, 1.0, 0.0), (0.0, 0.0, 0.0, 0.0))},
        blend_additive=True),
    # Motes gathering into a new mold on the tree; stopped after 0.3 s, removed 1.0 s later, so
    # every mote must live less than 1.0 s.
    "spawn_particle.plist": particle_list(
        "particle_dot.png", 30, (0.6, 0.2),
        {"type": "radial", "angle": (0.0, 180.0), "from_radius": (30.0, 6.0), "to_radius": (0.0, 0.0),
         "turn": (180.0, 60.0)},
        {"size": (10.0, 3.0), "end_size": (2.0, 1.0), "spin": (0.0, 0.0), "end_spin": (0.0, 0.0),
         "color": ((0.75, 1.0, 0.6, 1.0), (0.1, 0.0, 0.2, 0.0)),
         "end_color": ((1.0, 1.0, 1.0, 0.0), (0.0, 0.0, 0.0, 0.0))},
        blend_additive=True),
}


def key(frame, **pose):
    return dict(frame=frame, **pose)


def explosion():
    """60 fps. A first light (0-24), a gathering glow while the robot's silhouette shakes (24-60),
    the blast at 60, then fire and smoke fade (to 100)."""
    tracks = {
        "ex_flash": [key(0, scale=0.2, opacity=255), key(12, scale=1.6), key(24, scale=2.2, opacity=0),
                     key(56, scale=0.3), key(60, scale=2.5, opacity=255), key(72, scale=3.2, opacity=0)],
        "ex_ring": [key(0, scale=0.1, opacity=0), key(24), key(30, scale=1.0, opacity=200),
                    key(40, scale=0.6, opacity=230), key(50, scale=1.0, opacity=200),
                    key(58, scale=0.4, opacity=255), key(60, scale=0.5), key(80, scale=3.0, opacity=0)],
        "ex_fire": [key(0, scale=0.2, opacity=0), key(59), key(60, scale=0.6, opacity=255),
                    key(70, scale=1.6, rotation=30), key(92, scale=2.0, rotation=60, opacity=0)],
        "ex_smoke": [key(0, scale=0.8, opacity=0), key(62), key(75, y=20, scale=1.6, opacity=200),
                     key(100, y=50, scale=2.4, opacity=0)],
    }
    for i, degrees in enumerate((45, 135, 225, 315)):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        at = lambda r: dict(x=round(c * r, 2), y=round(s * r, 2))
        tracks[f"ex_spark{i + 1}"] = [
            key(0, opacity=0, **at(80)), key(24, opacity=255, **at(80)), key(58, rotation=180, **at(5)),
            key(60, **at(0)), key(90, rotation=360, opacity=0, **at(140))]
    return {"name": "explosion", "length": 100, "fps": 60, "loop": False, "tracks": tracks,
            "events": [{"frame": 24, "name": "first_light_end"}, {"frame": 60, "name": "explosion"}]}


def clear_effect():
    """60 fps, played once; its last frame stays on screen under the result panel."""
    tracks = {
        "cl_burst": [key(0, scale=0, opacity=0), key(10, scale=1.1, opacity=200),
                     key(90, scale=1.0, rotation=90, opacity=160)],
        "cl_ribbon": [key(0, y=-12, scaleX=0, scaleY=1), key(12, scaleX=1.1), key(18, scaleX=1.0)],
        "cl_text": [key(0, scale=3, opacity=0), key(10, scale=0.9, opacity=255), key(16, scale=1.05),
                    key(22, scale=1.0)],
    }
    for i, (x, y, start) in enumerate(((-100, 34, 14), (96, 38, 24), (62, -34, 34))):
        tracks[f"cl_sparkle{i + 1}"] = [
            key(0, x=x, y=y, scale=0, opacity=255), key(start), key(start + 10, scale=1.2, rotation=90),
            key(start + 24, scale=0, rotation=180)]
    return {"name": "clear_effect", "length": 90, "fps": 60, "loop": False, "tracks": tracks}


def touch_next():
    """60 fps, looping: a finger taps, a ring spreads from the tap, an arrow nudges onwards."""
    tracks = {
        "tn_ring": [key(0, y=-8, scale=0.4, opacity=0), key(20), key(22, scale=0.5, opacity=220),
                    key(45, scale=1.4, opacity=0)],
        "tn_hand": [key(0, x=8, y=10), key(18, y=0, scale=0.95), key(24), key(40, y=10, scale=1.0), key(60)],
        "tn_arrow": [key(0, x=40, y=-4), key(30, x=46), key(60, x=40)],
    }
    return {"name": "touch_next", "length": 60, "fps": 60, "loop": True, "tracks": tracks}


def armature():
    bones = [("ex_smoke", "explosion_smoke.png", "alpha"), ("ex_fire", "explosion_fire.png", "alpha"),
             ("ex_ring", "explosion_ring.png", "additive"), ("ex_flash", "explosion_flash.png", "additive")]
    bones += [(f"ex_spark{i}", "explosion_spark.png", "additive") for i in range(1, 5)]
    bones += [("cl_burst", "clear_burst.png", "additive"), ("cl_ribbon", "clear_ribbon.png", "alpha"),
              ("cl_text", "clear_text.png", "alpha")]
    bones += [(f"cl_sparkle{i}", "clear_sparkle.png", "additive") for i in range(1, 4)]
    bones += [("tn_ring", "touch_next_ring.png", "additive"), ("tn_hand", "touch_next_hand.png", "alpha"),
              ("tn_arrow", "touch_next_arrow.png", "alpha")]
    return {
        "format": "zorvel-armature",
        "version": 1,
        "armatures": [{
            "name": "ZorvelAnimations",
            "size": [200, 200],
            "bones": [{"name": n, "frame": f, "blend": b} for n, f, b in bones],
            "animations": [explosion(), clear_effect(), touch_next()],
        }],
    }


def title_tree():
    """The root is placed by the title at (0, visible height / 2 - 20). Its anchor sits 140 points
    above its lower edge, so at 568 points of height the root spans y 124 .. 572: the ground's top
    meets the physics ground (y 130) and the crown hangs over the molds' crown box (y 334 .. 404)."""
    sprite = lambda frame, **fields: dict(type="sprite", frame=frame, **fields)
    return {
        "format": "zorvel-layout",
        "version": 1,
        "root": {
            "name": "title_tree",
            "size": [320, 448],
            "anchor": [0, 0.3125],
            "touchEnabled": True,
            "children": [
                sprite("title_ground.png", name="ground", anchor=[0.5, 1], position=[160, 16], z=0),
                {"type": "node", "name": "tree", "tag": 1, "size": [310, 420], "anchor": [0.5, 0],
                 "position": [160, 4], "z": 1,
                 "children": [
                     sprite("title_tree_trunk.png", name="trunk", anchor=[0.5, 0], position=[155, 0], scaleX=1.15,
                            scaleY=1.5),
                     sprite("title_tree_crown.png", name="crown", position=[155, 330], z=1),
                 ]},
                sprite("title_dancer1.png", name="dancer1", tag=100, anchor=[0.5, 0], position=[40, 14], z=2),
                sprite("title_elder.png", name="elder", tag=100, anchor=[0.5, 0], position=[92, 12], z=2),
                sprite("title_dancer2.png", name="dancer2", tag=100, anchor=[0.5, 0], position=[282, 14], z=2),
            ],
        },
    }


def write_json(folder, name, value):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        json.dump(value, out, indent=1, ensure_ascii=False)
        out.write("\n")


def main(argv):
    """argv[0], when given, is the gamedata folder to write into (content/build's staging folder)."""
    folder = argv[0] if argv else OUT
    os.makedirs(folder, exist_ok=True)
    for name, values in PARTICLES.items():
        with open(os.path.join(folder, name), "wb") as out:
            plistlib.dump(values, out, fmt=plistlib.FMT_XML, sort_keys=True)
    write_json(folder, "ZorvelAnimations.ExportJson", armature())
    write_json(folder, "title_tree.json", title_tree())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
