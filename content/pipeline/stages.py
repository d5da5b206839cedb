"""Stage files (R.U.B.E. JSON) from the compact stage descriptions in content/stages/<areaID>.toml.

Every stage gets the same frame: walls on both sides of the 320 x 430-point play area (the game adds
the spike bar along the bottom). Pieces are given in points, y up from the play area's bottom edge;
the files hold metres (100 points per metre).
"""
import glob
import json
import math
import os
import tomllib

import shapes

PTM = 100.0
PLAY_W, PLAY_H = 320, 430
WALL_W = 10
KNOCK_OUT = 100.0        # a robot whose centre sinks below this height (points) is destroyed
SPIKE_BAR_Y = -30.0      # the game places the spike bar's body ("toge" of parts.plist) here
LOWEST_PIECE = 110.0     # nothing but walls may reach below this, so a knocked-out robot reaches the spikes
CATEGORY_ENEMY = 0x0004
TOUCHING = 2.0           # a ledge this close to a wall counts as touching it
PLANK_W, PLANK_H = 156, 14   # "plank.png": seesaws, trapdoors, pendulums
HINGE_OFFSET = 6         # the hinge circle of "pivot.png" sits this far above the picture's centre


class StageError(Exception):
    pass


def load_areas(content):
    areas = []
    for path in sorted(glob.glob(os.path.join(content, "stages", "area*.toml"))):
        with open(path, "rb") as f:
            area = tomllib.load(f)
        area["source"] = os.path.relpath(path, os.path.dirname(content))
        areas.append(area)
    return areas


def load_robots(content):
    with open(os.path.join(content, "physics", "robots.toml"), "rb") as f:
        robots = tomllib.load(f)
    for name, robot in robots.items():
        pattern = os.path.join(content, "art", "atlas", name, f"{name}_broken*.svg")
        robot["numBroken"] = len(glob.glob(pattern))
    return robots


def _m(v):
    return round(v / PTM, 5)


def _vertices(points):
    return {"x": [_m(x) for x, _ in points], "y": [_m(y) for _, y in points]}


def _props(**values):
    out = []
    for name, value in values.items():
        kind = "float" if isinstance(value, float) else "string"
        out.append({"name": name, kind: value})
    return out


def _box(w, h):
    return [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]


def _body(name, kind, x, y, fixtures, props, angle=0.0, **extra):
    body = {"name": name, "type": kind, "position": {"x": _m(x), "y": _m(y)}, "angle": round(angle, 6),
            "awake": True, "fixture": fixtures, "customProperties": props}
    body.update(extra)
    return body


def _polygon_fixture(points, density=1.0, friction=0.5, restitution=0.2, category=1):
    return {"name": "fixture", "density": density, "friction": friction, "restitution": restitution,
            "filter-categoryBits": category, "filter-maskBits": 65535, "polygon": {"vertices": _vertices(points)}}


def _circle_fixture(radius, density=1.0, friction=0.5, restitution=0.2):
    return {"name": "fixture", "density": density, "friction": friction, "restitution": restitution,
            "filter-categoryBits": 1, "filter-maskBits": 65535, "circle": {"center": 0, "radius": _m(radius)}}


def _lowest(points, x, y, angle):
    c, s = math.cos(angle), math.sin(angle)
    return min(y + px * s + py * c for px, py in points)


class StageWriter:
    """Turns one stage description into a scene; checks the rules a playable stage keeps."""

    def __init__(self, area, stage, robots, spike_top):
        self.spike_top = spike_top
        self.area = area
        self.stage = stage
        self.robots = robots
        self.where = f"{area['source']}: stage {stage['name']}"
        self.bodies = []
        self.joints = []
        self.enemy_names = []
        self.ledge_spans = []
        self.widest_robot = 0.0

    def fail(self, reason):
        raise StageError(f"{self.where}: {reason}")

    def scene(self):
        pattern = self.area["wall_pattern"]
        for i, x in enumerate((WALL_W / 2, PLAY_W - WALL_W / 2)):
            self.bodies.append(_body(f"wall{i}", 0, x, PLAY_H / 2 + 40, [_polygon_fixture(_box(WALL_W, PLAY_H + 200))],
                                     _props(imageType="fill", imageName=pattern, type="wall")))
        for piece in self.stage["pieces"]:
            handler = getattr(self, "piece_" + piece[0], None)
            if handler is None:
                self.fail(f"unknown piece kind {piece[0]!r}")
            handler(*piece[1:])
        if not self.enemy_names:
            self.fail("has no robot")
        self._check_wall_gaps()
        return {
            "gravity": {"x": 0, "y": -10}, "allowSleep": True, "autoClearForces": True, "warmStarting": True,
            "continuousPhysics": True, "subStepping": False, "stepsPerSecond": 60,
            "velocityIterations": 10, "positionIterations": 10,
            "body": self.bodies, "joint": self.joints,
        }

    def _check_static(self, points, x, y, angle, what):
        low = _lowest(points, x, y, angle)
        if low < LOWEST_PIECE:
            self.fail(f"{what} at ({x}, {y}) reaches down to {low:.0f} points (lowest allowed {LOWEST_PIECE:.0f}): "
                      "a robot resting on it could not reach the spikes")
        if x < WALL_W or x > PLAY_W - WALL_W:
            self.fail(f"{what} at ({x}, {y}) lies outside the walls")

    def _check_wall_gaps(self):
        """A gap between a ledge and a wall is either closed or wide enough for every robot to fall through."""
        for (left, right), where in self.ledge_spans:
            for gap in (left - WALL_W, PLAY_W - WALL_W - right):
                if TOUCHING < gap < self.widest_robot + 4:
                    self.fail(f"ledge at {where} leaves a {gap:.0f}-point gap to a wall: a robot "
                              f"({self.widest_robot:.0f} points wide) could wedge there")

    def piece_ledge(self, x, y, w, h, degrees=0.0, pattern=None):
        angle = math.radians(degrees)
        points = _box(w, h)
        self._check_static(points, x, y, angle, "ledge")
        c, s = math.cos(angle), math.sin(angle)
        xs = [x + px * c - py * s for px, py in points]
        self.ledge_spans.append(((min(xs), max(xs)), (x, y)))
        self.bodies.append(_body(f"ledge{len(self.bodies)}", 0, x, y, [_polygon_fixture(points)],
                                 _props(imageType="fill", imageName=pattern or self.area["pattern"], type="wall"),
                                 angle=angle))

    def piece_robot(self, kind, x, y, scale=1.0):
        robot = self.robots.get(kind)
        if robot is None:
            self.fail(f"robot kind {kind!r} is not in content/physics/robots.toml")
        points = [(px * scale, py * scale) for px, py in robot["polygon"]]
        if y <= KNOCK_OUT or _lowest(points, x, y, 0) <= KNOCK_OUT - 10:
            self.fail(f"robot {kind} starts at height {y}, not above the knock-out height {KNOCK_OUT:.0f}")
        self.widest_robot = max(self.widest_robot, max(px for px, _ in points) - min(px for px, _ in points))
        reach = max(math.hypot(px, py) for px, py in points)
        if self.spike_top + reach >= KNOCK_OUT:
            self.fail(f"robot {kind} at scale {scale} could rest on the spike bar above the knock-out height")
        fixture = _polygon_fixture(points, robot["density"], robot["friction"], robot["restitution"], CATEGORY_ENEMY)
        self.bodies.append(_body(f"{kind}{len(self.bodies)}", 2, x, y, [fixture],
                                 _props(imageType="sprite", imageName=f"{kind}_body.png", type="enemy",
                                        imageScale=float(scale), enemyName=kind)))
        if kind not in self.enemy_names:
            self.enemy_names.append(kind)

    def piece_bumper(self, x, y):
        self._check_static(_box(38, 38), x, y, 0, "bumper")
        self.bodies.append(_body(f"bumper{len(self.bodies)}", 0, x, y, [_circle_fixture(19, restitution=1.1)],
                                 _props(imageType="sprite", imageName="bumper.png", type="gimic", imageScale=1.0)))

    def piece_rotor(self, x, y, speed=1.5):
        points = _box(116, 16)
        if y - 58 < LOWEST_PIECE:
            self.fail(f"rotor at ({x}, {y}) sweeps below {LOWEST_PIECE:.0f} points")
        self.bodies.append(_body(f"rotor{len(self.bodies)}", 1, x, y, [_polygon_fixture(points, friction=0.3)],
                                 _props(imageType="sprite", imageName="rotor.png", type="gimic", imageScale=1.0),
                                 angularVelocity=speed))

    def _pivot(self, x, y, offset):
        """A static pivot picture whose hinge circle sits `offset` points above its centre; returns its index."""
        index = len(self.bodies)
        self.bodies.append(_body(f"pivot{index}", 0, x, y - offset, [_polygon_fixture([(0, 11), (-12, -12), (12, -12)])],
                                 _props(imageType="sprite", imageName="pivot.png", type="gimic", imageScale=1.0)))
        return index

    def _plank(self, x, y, angle, density):
        index = len(self.bodies)
        self.bodies.append(_body(f"plank{index}", 2, x, y, [_polygon_fixture(_box(PLANK_W, PLANK_H), density=density)],
                                 _props(imageType="sprite", imageName="plank.png", type="gimic", imageScale=1.0),
                                 angle=angle))
        return index

    def piece_trapdoor(self, x, y, side, hold, limit_degrees=50.0):
        """A plank hinged at (x, y) reaching out to `side` ("left" or "right"), held level by a brake of
        `hold` newton metres: weight beyond that swings its free end down to `limit_degrees`."""
        if side not in ("left", "right"):
            self.fail(f"trapdoor at ({x}, {y}): side must be \"left\" or \"right\", not {side!r}")
        sign = 1 if side == "right" else -1
        limit = math.radians(limit_degrees)
        if y - PLANK_W * math.sin(limit) - PLANK_H / 2 * math.cos(limit) < LOWEST_PIECE:
            self.fail(f"trapdoor at ({x}, {y}) swings below {LOWEST_PIECE:.0f} points")
        pivot = self._pivot(x, y, HINGE_OFFSET)
        plank = self._plank(x + sign * PLANK_W / 2, y, 0.0, 0.4)
        lower, upper = (-limit, 0.0) if sign > 0 else (0.0, limit)
        self.joints.append({"type": "revolute", "name": f"trapdoor{pivot}", "bodyA": pivot, "bodyB": plank,
                            "anchorA": {"x": 0, "y": _m(HINGE_OFFSET)}, "anchorB": {"x": _m(-sign * PLANK_W / 2), "y": 0},
                            "collideConnected": False, "enableLimit": True, "lowerLimit": lower,
                            "upperLimit": upper, "refAngle": 0, "enableMotor": True, "motorSpeed": 0,
                            "maxMotorTorque": float(hold)})

    def piece_pendulum(self, x, y, degrees):
        """A plank hanging from a hinge at (x, y), let go `degrees` from straight down: it swings for ever."""
        if y - PLANK_W - PLANK_H / 2 < LOWEST_PIECE:
            self.fail(f"pendulum at ({x}, {y}) swings below {LOWEST_PIECE:.0f} points")
        angle = math.radians(degrees)
        pivot = self._pivot(x, y, HINGE_OFFSET)
        half = PLANK_W / 2
        # The plank lies along x; hanging down is a quarter turn, then the release angle.
        plank = self._plank(x + half * math.sin(angle), y - half * math.cos(angle), angle + math.pi / 2, 1.0)
        self.joints.append({"type": "revolute", "name": f"pendulum{pivot}", "bodyA": pivot, "bodyB": plank,
                            "anchorA": {"x": 0, "y": _m(HINGE_OFFSET)}, "anchorB": {"x": _m(half), "y": 0},
                            "collideConnected": False, "enableLimit": False, "refAngle": 0})

    def piece_seesaw(self, x, y, limit_degrees=20.0):
        limit = math.radians(limit_degrees)
        if y - 80 * math.sin(limit) - 9 < LOWEST_PIECE:
            self.fail(f"seesaw at ({x}, {y}) tilts below {LOWEST_PIECE:.0f} points")
        pivot = len(self.bodies)
        pivot_points = [(0, 11), (-12, -12), (12, -12)]
        self.bodies.append(_body(f"pivot{pivot}", 0, x, y - 21, [_polygon_fixture(pivot_points)],
                                 _props(imageType="sprite", imageName="pivot.png", type="gimic", imageScale=1.0)))
        self.bodies.append(_body(f"plank{pivot + 1}", 2, x, y, [_polygon_fixture(_box(156, 14), density=0.4)],
                                 _props(imageType="sprite", imageName="plank.png", type="gimic", imageScale=1.0)))
        self.joints.append({"type": "revolute", "name": f"seesaw{pivot}", "bodyA": pivot, "bodyB": pivot + 1,
                            "anchorA": {"x": 0, "y": _m(21)}, "anchorB": 0, "collideConnected": False,
                            "enableLimit": True, "lowerLimit": -limit, "upperLimit": limit, "refAngle": 0})


def build(content, assets):
    """Writes every stage file; returns the areas with each stage's enemy list filled in."""
    robots = load_robots(content)
    areas = load_areas(content)
    spike_top = SPIKE_BAR_Y + max(y for _, y in shapes.polygon_of(shapes.load(content)["toge"]))
    for area in areas:
        if len(area["stage"]) > 16:
            raise StageError(f"{area['source']}: more than 16 stages")
        for stage in area["stage"]:
            writer = StageWriter(area, stage, robots, spike_top)
            scene = writer.scene()
            stage["enemies"] = writer.enemy_names
            path = os.path.join(assets, "stages", f"{area['id']}-{stage['name']}.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(scene, f, indent=1, ensure_ascii=False)
                f.write("\n")
    return areas, robots
