"""Draws the game's SVG art from one set of style rules and writes it under content/art/.

The SVG files it writes are the sources the build rasterises; this script keeps the families
(molds, robots, buttons, icons) consistent. Run it again after changing a palette or a shape,
then run content/build. Sizes are in points: 1x for SD, the build doubles them for HD.
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

INK = "#3b2a26"
FONT = "font-family:'M PLUS 1';font-weight:900"
WHITE = "#ffffff"

MOLD_COLOURS = {
    "mold.png": ("#8fd46a", "#5fae45"),
    "mold_pink.png": ("#f9a3c7", "#e0709e"),
    "mold_sky.png": ("#86cdf5", "#4f9fd6"),
    "mold_sunny.png": ("#ffd75e", "#f0a92d"),
    "mold_grape.png": ("#bb9cf2", "#8a68cf"),
    "mold_star.png": ("#ff9b5c", "#e0652d"),
    "mold_king.png": ("#ffe27a", "#d9a520"),
}

MOLD_KEYS = {name: name[5:-4] if name.startswith("mold_") else "mold" for name in MOLD_COLOURS}


BLEED_ALL = "top right bottom left"


def svg(w, h, body, defs="", bleed=""):
    """bleed names the edges the drawing may run past (tiles, full-width bands, backgrounds): the
    build refuses any other drawing that reaches outside its box, because the picture is cut there."""
    d = f"<defs>{defs}</defs>" if defs else ""
    b = f' data-bleed="{bleed}"' if bleed else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"{b}>{d}{body}</svg>\n')


def write(rel, text):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def text(x, y, s, size, fill=WHITE, stroke=INK, sw=None, anchor="middle", extra=""):
    sw = size * 0.16 if sw is None else sw
    return (f'<text x="{x}" y="{y}" text-anchor="{anchor}" style="{FONT};font-size:{size}px" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" '
            f'paint-order="stroke" {extra}>{s}</text>')


def grad(gid, top, bottom, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient>')


def radial(gid, inner, outer, inner_op=1, outer_op=1):
    return (f'<radialGradient id="{gid}"><stop offset="0" stop-color="{inner}" stop-opacity="{inner_op}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_op}"/></radialGradient>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def star(cx, cy, r, fill="#ffd447", stroke=INK, sw=2, inner=0.48):
    return (f'<polygon points="{star_points(cx, cy, r, r * inner)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linejoin="round"/>')


def face(cx, cy, s, mood="happy"):
    """Two shiny eyes and a mouth, s = face scale (1 for a 24-point mold)."""
    ex, ey, er = 4.2 * s, -1.0 * s, 2.1 * s
    out = []
    for sx in (-1, 1):
        out.append(f'<ellipse cx="{cx + sx * ex}" cy="{cy + ey}" rx="{er * 0.85}" ry="{er * 1.15}" fill="{INK}"/>')
        out.append(f'<circle cx="{cx + sx * ex + er * 0.3}" cy="{cy + ey - er * 0.45}" r="{er * 0.38}" fill="#fff"/>')
    if mood == "happy":
        out.append(f'<path d="M{cx - 2.6 * s},{cy + 2.6 * s} Q{cx},{cy + 5.6 * s} {cx + 2.6 * s},{cy + 2.6 * s}" '
                   f'fill="#e2584f" stroke="{INK}" stroke-width="{1.1 * s}" stroke-linejoin="round"/>')
    elif mood == "oh":
        out.append(f'<ellipse cx="{cx}" cy="{cy + 3.6 * s}" rx="{1.5 * s}" ry="{1.9 * s}" fill="{INK}"/>')
    out.append(f'<ellipse cx="{cx - 7.2 * s}" cy="{cy + 2.6 * s}" rx="{1.9 * s}" ry="{1.1 * s}" fill="#ff8a8a" opacity="0.6"/>')
    out.append(f'<ellipse cx="{cx + 7.2 * s}" cy="{cy + 2.6 * s}" rx="{1.9 * s}" ry="{1.1 * s}" fill="#ff8a8a" opacity="0.6"/>')
    return "".join(out)


def blob_path(cx, cy, r, bumps=8, depth=0.035, seed=1):
    """A soft, slightly lumpy circle: a closed Catmull-Rom curve through jittered points."""
    rnd = random.Random(seed)
    pts = []
    for i in range(bumps * 2):
        a = 2 * math.pi * i / (bumps * 2)
        rr = r * (1 + (depth if i % 2 == 0 else -depth * 0.4) + rnd.uniform(-0.012, 0.012))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    n = len(pts)
    d = f"M{pts[0][0]:.2f},{pts[0][1]:.2f} "
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{c1[0]:.2f},{c1[1]:.2f} {c2[0]:.2f},{c2[1]:.2f} {p2[0]:.2f},{p2[1]:.2f} "
    return d + "Z"


def mold_body(cx, cy, r, light, dark, seed=1, gid="g"):
    defs = (f'<radialGradient id="{gid}" cx="0.38" cy="0.32" r="0.75">'
            f'<stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>'
            f'<stop offset="0.25" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></radialGradient>')
    body = (f'<path d="{blob_path(cx, cy, r, seed=seed)}" fill="url(#{gid})" stroke="{INK}" '
            f'stroke-width="{r * 0.14:.2f}" stroke-linejoin="round"/>')
    spots = "".join(f'<circle cx="{cx + dx * r}" cy="{cy + dy * r}" r="{rr * r}" fill="{dark}" opacity="0.45"/>'
                    for dx, dy, rr in ((-0.55, -0.45, 0.12), (0.5, -0.6, 0.09), (0.62, 0.3, 0.08)))
    return defs, body + spots


def mold_picture(name, size=28):
    light, dark = MOLD_COLOURS[name]
    c = size / 2
    r = size * 0.41
    defs, body = mold_body(c, c, r, light, dark, seed=len(name))
    extra = ""
    if name == "mold_star.png":
        extra = star(c, c - r + 3.6, r * 0.38, sw=1.2)
    elif name == "mold_king.png":
        base = c - r + 4.5
        extra = (f'<path d="M{c - 5},{base} L{c - 6},{base - 4.5} L{c - 2.5},{base - 2} L{c},{base - 5.5} '
                 f'L{c + 2.5},{base - 2} L{c + 6},{base - 4.5} L{c + 5},{base} Z" fill="#ffd447" '
                 f'stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>')
    elif name == "mold_sunny.png":
        extra = "".join(f'<circle cx="{c + (r + 0.6) * math.cos(a):.2f}" cy="{c + (r + 0.6) * math.sin(a):.2f}" '
                        f'r="1.1" fill="{dark}" stroke="{INK}" stroke-width="0.6"/>'
                        for a in [i * math.pi / 4 for i in range(8)])
    elif name == "mold_grape.png":
        extra = (f'<path d="M{c},{c - r + 1.8} q2,-2.4 5.5,-2.4" fill="none" stroke="#5a9a3a" stroke-width="1.6" '
                 f'stroke-linecap="round"/>')
    elif name == "mold_sky.png":
        extra = f'<path d="M{c - 3},{c - r + 2} q3,-5 6,0" fill="#ffffff" stroke="{INK}" stroke-width="1"/>'
    return svg(size, size, body + extra + face(c, c + 1, size / 28), defs)


# --- friend: molds and the stage's effect pictures -------------------------------------------------

def draw_friend():
    for name in MOLD_COLOURS:
        write(f"atlas/friend/{name[:-4]}.svg", mold_picture(name))
    shard = (f'<polygon points="{star_points(7, 7, 6.5, 2.5, 4, -45)}" fill="#fff59a" stroke="{INK}" '
             f'stroke-width="1.2" stroke-linejoin="round"/>')
    write("atlas/friend/gizagiza.svg", svg(14, 14, shard))
    write("atlas/friend/shock_wave.svg", svg(48, 48,
          f'<circle cx="24" cy="24" r="19" fill="none" stroke="#fff7b0" stroke-width="6"/>'
          f'<circle cx="24" cy="24" r="19" fill="none" stroke="#ffffff" stroke-width="2.5"/>'))
    ghost = (f'<path d="M4,16 a10,10 0 0 1 20,0 v12 l-3.3,-3 l-3.3,3 l-3.4,-3 l-3.3,3 l-3.4,-3 l-3.3,3 Z" '
             f'fill="#ffffff" fill-opacity="0.85" stroke="#b8c6e0" stroke-width="1.5" stroke-linejoin="round"/>'
             f'<ellipse cx="10.5" cy="15" rx="1.6" ry="2.2" fill="#7d8bb0"/>'
             f'<ellipse cx="17.5" cy="15" rx="1.6" ry="2.2" fill="#7d8bb0"/>'
             f'<ellipse cx="14" cy="20.5" rx="1.8" ry="1.3" fill="#7d8bb0"/>')
    write("atlas/friend/goast.svg", svg(28, 32, ghost))
    write("atlas/friend/mowamowa.svg", svg(22, 22, '<circle cx="11" cy="11" r="10" fill="url(#m)"/>'
                                           '<circle cx="8" cy="9" r="4" fill="#ffffff" opacity="0.7"/>',
                                           radial("m", "#ffffff", "#d8f0c8", 0.95, 0)))
    write("atlas/friend/light_circle.svg", svg(40, 40,
          '<circle cx="20" cy="20" r="16" fill="none" stroke="#fff6a8" stroke-width="5" opacity="0.9"/>'
          '<circle cx="20" cy="20" r="16" fill="none" stroke="#ffffff" stroke-width="2"/>'))
    write("atlas/friend/peke.svg", svg(18, 18,
          f'<path d="M4,4 L14,14 M14,4 L4,14" stroke="{INK}" stroke-width="5.5" stroke-linecap="round"/>'
          '<path d="M4,4 L14,14 M14,4 L4,14" stroke="#ff4d4d" stroke-width="3" stroke-linecap="round"/>'))
    write("atlas/friend/mold_light.svg", svg(44, 44, '<circle cx="22" cy="22" r="21" fill="url(#l)"/>',
                                             radial("l", "#fffbd0", "#ffe680", 0.9, 0)))


# --- robots ---------------------------------------------------------------------------------------

ROBOTS = {
    # name: (width, height, body colour, dark, broken count)
    "robo_box": (44, 44, "#a9c1d9", "#6a84a3", 3),
    "robo_dome": (46, 40, "#f4b26b", "#c97c35", 3),
    "robo_tall": (32, 60, "#9fd9c4", "#5aa88c", 4),
    "robo_tank": (64, 40, "#c7a3e0", "#8c66ad", 4),
}


def robot_eyes(cx, cy, gap, r):
    return "".join(f'<circle cx="{cx + sx * gap}" cy="{cy}" r="{r}" fill="#2b2b3a"/>'
                   f'<circle cx="{cx + sx * gap}" cy="{cy}" r="{r * 0.55}" fill="#ff5b5b"/>'
                   f'<circle cx="{cx + sx * gap + r * 0.25}" cy="{cy - r * 0.3}" r="{r * 0.22}" fill="#fff"/>'
                   for sx in (-1, 1))


def robot_body(name):
    w, h, col, dark, _ = ROBOTS[name]
    sw = 2.4
    if name == "robo_box":
        b = (f'<line x1="22" y1="7" x2="22" y2="2.5" stroke="{INK}" stroke-width="2"/>'
             f'<circle cx="22" cy="3" r="2.4" fill="#ff6b6b" stroke="{INK}" stroke-width="1.2"/>'
             f'<rect x="2" y="7" width="40" height="35" rx="8" fill="url(#rb)" stroke="{INK}" stroke-width="{sw}"/>'
             f'<rect x="8" y="12" width="28" height="16" rx="5" fill="#e8f4ff" stroke="{INK}" stroke-width="1.6"/>'
             + robot_eyes(22, 20, 7, 3.6) +
             f'<rect x="12" y="32" width="20" height="5" rx="2.5" fill="{dark}" stroke="{INK}" stroke-width="1.2"/>'
             f'<circle cx="8" cy="36" r="1.6" fill="{dark}"/><circle cx="36" cy="36" r="1.6" fill="{dark}"/>')
    elif name == "robo_dome":
        b = (f'<path d="M3,30 A20,22 0 0 1 43,30 L43,33 Q43,38 38,38 L8,38 Q3,38 3,33 Z" fill="url(#rb)" '
             f'stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>'
             f'<path d="M10,22 A13,12 0 0 1 36,22 Z" fill="#fff1dc" stroke="{INK}" stroke-width="1.6"/>'
             + robot_eyes(23, 18, 6, 3.2) +
             f'<rect x="8" y="28" width="30" height="4" rx="2" fill="{dark}"/>')
    elif name == "robo_tall":
        b = (f'<rect x="4" y="4" width="24" height="20" rx="6" fill="url(#rb)" stroke="{INK}" stroke-width="{sw}"/>'
             + robot_eyes(16, 14, 5, 3) +
             f'<rect x="7" y="24" width="18" height="4" fill="{dark}" stroke="{INK}" stroke-width="1.2"/>'
             f'<rect x="3" y="28" width="26" height="29" rx="6" fill="url(#rb)" stroke="{INK}" stroke-width="{sw}"/>'
             f'<circle cx="16" cy="40" r="5" fill="#fff" stroke="{INK}" stroke-width="1.4"/>'
             f'<circle cx="16" cy="40" r="2.2" fill="#ffcf40"/>'
             f'<rect x="8" y="49" width="16" height="3.5" rx="1.7" fill="{dark}"/>')
    else:
        b = (f'<rect x="2" y="28" width="60" height="11" rx="5.5" fill="#6b6f80" stroke="{INK}" stroke-width="2"/>'
             + "".join(f'<circle cx="{x}" cy="33.5" r="3.2" fill="#c9ccd8" stroke="{INK}" stroke-width="1.1"/>'
                       for x in (9, 20, 32, 44, 55)) +
             f'<rect x="6" y="9" width="52" height="21" rx="8" fill="url(#rb)" stroke="{INK}" stroke-width="{sw}"/>'
             f'<rect x="14" y="3" width="36" height="10" rx="4" fill="url(#rb)" stroke="{INK}" stroke-width="2"/>'
             + robot_eyes(32, 19, 9, 3.8) +
             f'<rect x="26" y="24" width="12" height="3" rx="1.5" fill="{dark}"/>')
    return b


def draw_robots():
    for name, (w, h, col, dark, broken) in ROBOTS.items():
        defs = grad("rb", col, dark)
        write(f"atlas/{name}/{name}_body.svg", svg(w, h, robot_body(name), defs))
        silhouette = svg(w + 6, h + 6, f'<g transform="translate(3,3)">'
                         f'<filter id="s"><feFlood flood-color="#fff9d6"/><feComposite in2="SourceAlpha" '
                         f'operator="in"/><feMorphology operator="dilate" radius="1.5"/></filter>'
                         f'<g filter="url(#s)">{robot_body(name)}</g></g>', defs)
        write(f"atlas/{name}/{name}_shape.svg", silhouette)
        for i in range(1, broken + 1):
            write(f"atlas/{name}/{name}_broken{i}.svg", broken_piece(i, col, dark))


def broken_piece(i, col, dark):
    if i == 1:
        body = (f'<rect x="3" y="3" width="18" height="14" rx="4" fill="{col}" stroke="{INK}" stroke-width="2"/>'
                +
                f'<circle cx="9" cy="10" r="3" fill="#2b2b3a"/><circle cx="9" cy="10" r="1.5" fill="#ff5b5b"/>')
        return svg(24, 20, body)
    if i == 2:
        rnd = random.Random(i * 7 + len(col))
        pts = " ".join(f"{12 + rnd.uniform(7, 10) * math.cos(a):.1f},{12 + rnd.uniform(7, 10) * math.sin(a):.1f}"
                       for a in [k * math.pi / 3 for k in range(6)])
        return svg(24, 24, f'<polygon points="{pts}" fill="{dark}" stroke="{INK}" stroke-width="2" '
                           f'stroke-linejoin="round"/><circle cx="12" cy="12" r="2.5" fill="#e8e8f0"/>')
    if i == 3:
        return svg(22, 22, f'<path d="M3,19 L6,4 L19,7 L16,18 Z" fill="{col}" stroke="{INK}" stroke-width="2" '
                           f'stroke-linejoin="round"/><circle cx="8" cy="8" r="1.5" fill="{dark}"/>')
    teeth = "".join(f'<rect x="10" y="1.5" width="4" height="4" fill="#c9ccd8" stroke="{INK}" stroke-width="1.2" '
                    f'transform="rotate({k * 45} 12 12)"/>' for k in range(8))
    return svg(24, 24, teeth + f'<circle cx="12" cy="12" r="7.5" fill="#c9ccd8" stroke="{INK}" stroke-width="1.8"/>'
                              f'<circle cx="12" cy="12" r="2.6" fill="{dark}"/>')


def draw_scrap():
    write("atlas/scrap/scrap1.svg", svg(24, 24,
          f'<polygon points="{star_points(12, 12, 10, 6, 6, 0)}" fill="#c9ccd8" stroke="{INK}" stroke-width="1.8" '
          f'stroke-linejoin="round"/><circle cx="12" cy="12" r="3.2" fill="#7f8799"/>'))
    write("atlas/scrap/scrap2.svg", svg(24, 24,
          f'<rect x="9" y="2" width="6" height="14" rx="1.5" fill="#d6d9e3" stroke="{INK}" stroke-width="1.6"/>'
          f'<rect x="5" y="15" width="14" height="6" rx="2" fill="#9aa2b5" stroke="{INK}" stroke-width="1.6"/>'))
    write("atlas/scrap/scrap3.svg", svg(24, 24,
          f'<path d="M3,8 L20,4 L21,14 L6,20 Z" fill="#f2c14e" stroke="{INK}" stroke-width="1.6" '
          f'stroke-linejoin="round"/><circle cx="9" cy="11" r="1.6" fill="{INK}"/>'
          f'<circle cx="16" cy="10" r="1.6" fill="{INK}"/>'))


# --- buttons --------------------------------------------------------------------------------------

BUTTON_COLOURS = {
    "btn_yellow": ("#ffe27a", "#f4b52a"),
    "btn_green": ("#9be27a", "#4fb33a"),
    "btn_red": ("#ff9a8a", "#e24c3c"),
    "btn_blue": ("#8fd3ff", "#3b95dd"),
}


def pill(w, h, top, bottom, gid="b"):
    defs = grad(gid, top, bottom)
    body = (f'<rect x="2" y="4" width="{w - 4}" height="{h - 6}" rx="{(h - 6) / 2}" fill="{INK}"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 6}" rx="{(h - 6) / 2}" fill="url(#{gid})" '
            f'stroke="{INK}" stroke-width="2.4"/>'
            f'<rect x="{h / 2}" y="6" width="{w - h}" height="{(h - 6) * 0.28}" rx="{(h - 6) * 0.14}" '
            f'fill="#ffffff" opacity="0.55"/>')
    return defs, body


def round_button(d, top, bottom, icon):
    defs = grad("rbtn", top, bottom)
    r = d / 2
    body = (f'<circle cx="{r}" cy="{r + 1.5}" r="{r - 2}" fill="{INK}"/>'
            f'<circle cx="{r}" cy="{r}" r="{r - 2.5}" fill="url(#rbtn)" stroke="{INK}" stroke-width="2.4"/>'
            f'<ellipse cx="{r}" cy="{r * 0.55}" rx="{r * 0.55}" ry="{r * 0.2}" fill="#fff" opacity="0.5"/>' + icon)
    return svg(d, d + 2, body, defs)


def draw_buttons():
    for name, (top, bottom) in BUTTON_COLOURS.items():
        defs, body = pill(128, 46, top, bottom)
        write(f"atlas/btn/{name}.svg", svg(128, 46, body, defs))
    for lang, label in (("jp", "シェア"), ("en", "SHARE")):
        defs, body = pill(128, 46, "#8fd3ff", "#2f86d0")
        bird = (f'<path d="M18,24 q6,-9 14,-4 q3,-4 6,-2 q-1,4 -3,5 q-2,9 -12,9 q-4,0 -7,-3 q5,0 7,-2 '
                f'q-5,-1 -5,-3 Z" fill="#ffffff" stroke="{INK}" stroke-width="1.4" stroke-linejoin="round"/>')
        write(f"atlas/btn/btn_share_{lang}.svg", svg(128, 46, body + bird + text(76, 30, label, 17), defs))
    arrow = (f'<path d="M12,20 a8,8 0 1 0 3,-6" fill="none" stroke="{INK}" stroke-width="5.5" stroke-linecap="round"/>'
             f'<path d="M12,20 a8,8 0 1 0 3,-6" fill="none" stroke="#fff" stroke-width="2.8" stroke-linecap="round"/>'
             f'<polygon points="10,8 19,11 12,18" fill="#fff" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>')
    write("atlas/btn/btn_retry.svg", round_button(40, "#ffe27a", "#f4b52a", f'<g transform="translate(0,0)">{arrow}</g>'))
    bars = "".join(f'<rect x="11" y="{y}" width="18" height="4" rx="2" fill="#fff" stroke="{INK}" stroke-width="1.5"/>'
                   for y in (12, 18, 24))
    write("atlas/btn/btn_menu.svg", round_button(40, "#8fd3ff", "#3b95dd", bars))
    write("atlas/btn/btn_help.svg", round_button(40, "#9be27a", "#4fb33a", text(20, 28, "?", 22)))
    left = (f'<path d="M{{a}},{{m}} l{{s}},-{{s}} M{{a}},{{m}} l{{s}},{{s}} M{{a}},{{m}} h{{l}}" fill="none" '
            f'stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{{a}},{{m}} l{{s}},-{{s}} M{{a}},{{m}} l{{s}},{{s}} M{{a}},{{m}} h{{l}}" fill="none" '
            f'stroke="#fff" stroke-width="3.4" stroke-linecap="round" stroke-linejoin="round"/>')
    write("atlas/btn/btn_back.svg", round_button(44, "#ff9a8a", "#e24c3c", left.format(a=13, m=22, s=8, l=18)))
    write("atlas/btn/btn_return.svg", round_button(30, "#ff9a8a", "#e24c3c", left.format(a=9, m=15, s=5, l=12)))
    light, dark = MOLD_COLOURS["mold_pink.png"]
    defs, mold = mold_body(26, 24, 11, light, dark, gid="mc")
    swap = (f'<path d="M9,40 a18,12 0 0 0 34,0" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M9,40 a18,12 0 0 0 34,0" fill="none" stroke="#fff" stroke-width="2.4" stroke-linecap="round"/>'
            f'<polygon points="40,34 47,41 38,44" fill="#fff" stroke="{INK}" stroke-width="1.4" stroke-linejoin="round"/>')
    btn = round_button(52, "#c9b6ff", "#8a68cf", mold + face(26, 25, 0.45) + swap)
    write("atlas/btn/btn_mold_change.svg", btn.replace("<defs>", "<defs>" + defs))


# --- icons ----------------------------------------------------------------------------------------

def draw_icons():
    light, dark = MOLD_COLOURS["mold.png"]
    defs, body = mold_body(12, 12, 9.5, light, dark, gid="im")
    write("atlas/icon/icon_mold.svg", svg(24, 24, body + face(12, 13, 0.42), defs))
    defs, body = mold_body(12, 13, 8.5, "#ff9a8a", "#e24c3c", gid="iu")
    use = body + face(12, 14, 0.38) + (f'<path d="M19,3 l3,3 l-3,3" fill="none" stroke="{INK}" stroke-width="1.6" '
                                       f'stroke-linecap="round"/>')
    write("atlas/icon/icon_mold_use.svg", svg(24, 24, use, defs))
    write("atlas/icon/icon_star.svg", svg(24, 24, star(12, 13, 11, sw=2)))
    write("atlas/icon/icon_star_s.svg", svg(16, 16, star(8, 8.6, 7.2, sw=1.5)))
    clock = (f'<circle cx="12" cy="12" r="10" fill="#fff" stroke="{INK}" stroke-width="2.2"/>'
             f'<path d="M12,6 V12 L16,14" fill="none" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"/>'
             f'<circle cx="12" cy="12" r="1.5" fill="#e24c3c"/>')
    write("atlas/icon/icon_time.svg", svg(24, 24, clock))
    lock = (f'<path d="M8,13 V9 a6,6 0 0 1 12,0 V13" fill="none" stroke="{INK}" stroke-width="5"/>'
            f'<path d="M8,13 V9 a6,6 0 0 1 12,0 V13" fill="none" stroke="#c9ccd8" stroke-width="2.4"/>'
            f'<rect x="4" y="12" width="20" height="15" rx="4" fill="#ffcf40" stroke="{INK}" stroke-width="2.2"/>'
            f'<circle cx="14" cy="18.5" r="2.2" fill="{INK}"/><rect x="13" y="19" width="2" height="4" fill="{INK}"/>')
    write("atlas/icon/icon_lock.svg", svg(28, 29, lock))


# --- stage icons and stage select -----------------------------------------------------------------

AREAS = {
    "area1": ("#9fe07a", "#4fae45", "meadow"),
    "area2": ("#8fdcff", "#3b95dd", "beach"),
    "area3": ("#ffc37a", "#e07c2d", "factory"),
    "area4": ("#d7b6ff", "#8a68cf", "sky"),
}


def area_picture(area):
    top, bottom, theme = AREAS[area]
    defs = grad("ai", top, bottom)
    frame = f'<rect x="3" y="3" width="58" height="58" rx="14" fill="url(#ai)" stroke="{INK}" stroke-width="2.6"/>'
    if theme == "meadow":
        art = ('<path d="M5,46 Q20,36 34,44 T59,40 V58 H5 Z" fill="#5cb84a"/>'
               f'<rect x="29" y="22" width="6" height="22" fill="#9b6b43" stroke="{INK}" stroke-width="1.5"/>'
               f'<circle cx="32" cy="20" r="12" fill="#7ed957" stroke="{INK}" stroke-width="2"/>'
               f'<circle cx="27" cy="18" r="3" fill="#f9a3c7" stroke="{INK}" stroke-width="1"/>'
               f'<circle cx="37" cy="22" r="3" fill="#ffd75e" stroke="{INK}" stroke-width="1"/>')
    elif theme == "beach":
        art = ('<path d="M5,42 Q18,36 32,42 T59,42 V58 H5 Z" fill="#ffe7a8"/>'
               '<path d="M5,38 Q18,32 32,38 T59,38 V44 Q46,40 32,44 T5,44 Z" fill="#ffffff" opacity="0.8"/>'
               f'<circle cx="22" cy="24" r="8" fill="#ff8a8a" stroke="{INK}" stroke-width="2"/>'
               f'<circle cx="40" cy="28" r="6" fill="#ffd75e" stroke="{INK}" stroke-width="2"/>'
               '<circle cx="20" cy="21" r="2.5" fill="#fff" opacity="0.7"/>')
    elif theme == "factory":
        art = (f'<rect x="12" y="30" width="40" height="26" fill="#c98b52" stroke="{INK}" stroke-width="2"/>'
               f'<rect x="40" y="16" width="8" height="16" fill="#a36b3c" stroke="{INK}" stroke-width="2"/>'
               f'<g transform="rotate(20 26 24)"><rect x="12" y="21" width="28" height="6" rx="3" fill="#ffe27a" '
               f'stroke="{INK}" stroke-width="1.8"/></g><circle cx="26" cy="24" r="3" fill="{INK}"/>')
    else:
        art = (f'<ellipse cx="32" cy="46" rx="24" ry="9" fill="#ffffff" stroke="{INK}" stroke-width="1.5"/>'
               f'<polygon points="32,34 26,44 38,44" fill="#b39ddb" stroke="{INK}" stroke-width="1.8"/>'
               f'<g transform="rotate(-12 32 33)"><rect x="12" y="30" width="40" height="5" rx="2.5" fill="#ffd75e" '
               f'stroke="{INK}" stroke-width="1.8"/></g>' + star(46, 16, 6, sw=1.5))
    clip = '<clipPath id="ac"><rect x="3" y="3" width="58" height="58" rx="14"/></clipPath>'
    return svg(64, 64, frame + f'<g clip-path="url(#ac)">{art}</g>' +
               f'<rect x="3" y="3" width="58" height="58" rx="14" fill="none" stroke="{INK}" stroke-width="2.6"/>',
               defs + clip)


def draw_stageicon():
    for area in AREAS:
        write(f"atlas/stageicon/stageicon_{area}.svg", area_picture(area))


def plate(w, h, top, bottom, rx=12, gid="p"):
    defs = grad(gid, top, bottom)
    return defs, (f'<rect x="2" y="4" width="{w - 4}" height="{h - 6}" rx="{rx}" fill="{INK}" opacity="0.8"/>'
                  f'<rect x="2" y="2" width="{w - 4}" height="{h - 6}" rx="{rx}" fill="url(#{gid})" '
                  f'stroke="{INK}" stroke-width="2.4"/>')


def draw_stage_select():
    for name, top, bottom in (("stage_icon_notclear", "#ffffff", "#d9e6f2"),
                              ("stage_icon_normal", "#bdf29e", "#68c24e"),
                              ("stage_icon_gold", "#fff0a0", "#f2b82a"),
                              ("stage_icon_locked", "#b9bcc6", "#80838f")):
        defs, body = plate(50, 52, top, bottom, rx=11)
        if name == "stage_icon_locked":
            body += (f'<path d="M35,11 V8 a4,4 0 0 1 8,0 V11" fill="none" stroke="{INK}" stroke-width="2.2"/>'
                     f'<rect x="33" y="10" width="12" height="10" rx="2" fill="#ffcf40" stroke="{INK}" '
                     f'stroke-width="1.6"/>')
        write(f"atlas/stage_select/{name}.svg", svg(50, 52, body, defs))
    write("atlas/stage_select/stage_icon_star.svg", svg(14, 14, star(7, 7.5, 6.3, sw=1.4)))
    crown = (f'<path d="M4,20 L3,6 L10,12 L16,3 L22,12 L29,6 L28,20 Z" fill="#ffd447" stroke="{INK}" stroke-width="2" '
             f'stroke-linejoin="round"/><circle cx="16" cy="15" r="2.4" fill="#ff6b6b"/>'
             f'<rect x="4" y="19" width="24" height="4" rx="1.5" fill="#f2b82a" stroke="{INK}" stroke-width="1.6"/>')
    write("atlas/stage_select/crown.svg", svg(32, 25, crown))
    write("atlas/stage_select/area_arrow.svg", svg(22, 16,
          f'<polygon points="3,3 19,3 11,13" fill="#ff6b6b" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'))
    for name, top, bottom in (("area_icon_bg_normal", "#f3f3f3", "#c9cbd3"),
                              ("area_icon_bg_selected", "#fff6b0", "#ffc93c")):
        d = grad("ab", top, bottom)
        write(f"atlas/stage_select/{name}.svg", svg(60, 60,
              f'<circle cx="30" cy="31.5" r="27" fill="{INK}" opacity="0.7"/>'
              f'<circle cx="30" cy="30" r="27" fill="url(#ab)" stroke="{INK}" stroke-width="2.4"/>', d))
    dock = (f'<rect x="0" y="620" width="320" height="140" fill="#fff8e7" opacity="0.92"/>'
            f'<path d="M0,620 h320" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="8" y="80" width="304" height="520" rx="18" fill="#ffffff" opacity="0.35" '
            f'stroke="#ffffff" stroke-width="3" stroke-dasharray="10 8"/>')
    write("atlas/stage_select/stage_area_bg.svg", svg(320, 760, dock))


# --- ui panels ------------------------------------------------------------------------------------

def draw_ui():
    # The game writes white text on this header: keep it dark.
    defs = grad("h", "#4a8fd6", "#2a5d9c")
    write("atlas/ui/bg_area_info.svg", svg(310, 66,
          f'<rect x="2" y="4" width="306" height="60" rx="16" fill="{INK}" opacity="0.8"/>'
          f'<rect x="2" y="2" width="306" height="58" rx="16" fill="url(#h)" stroke="{INK}" stroke-width="2.4"/>'
          f'<rect x="6" y="6" width="298" height="50" rx="12" fill="none" stroke="#ffffff" stroke-width="1.5" '
          f'opacity="0.6"/>',
          defs))
    write("atlas/ui/bg_se_rect.svg", svg(320, 180,
          f'<rect x="0" y="0" width="320" height="180" fill="#1f2a44" opacity="0.72"/>'
          f'<rect x="0" y="176" width="320" height="4" fill="#ffd447"/>'))
    write("atlas/ui/bg_new_record.svg", svg(320, 50,
          '<rect x="0" y="0" width="320" height="50" fill="#e24c3c" opacity="0.85"/>'
          '<rect x="0" y="3" width="320" height="2" fill="#fff" opacity="0.7"/>'
          '<rect x="0" y="45" width="320" height="2" fill="#fff" opacity="0.7"/>'))
    write("atlas/ui/text_new_record.svg", svg(220, 44, text(110, 33, "NEW RECORD!", 30, fill="#ffe27a", sw=6)))
    write("atlas/ui/text_best_record.svg", svg(130, 28, text(65, 21, "BEST RECORD", 17, fill="#ffffff", sw=4)))
    write("atlas/ui/clear_star.svg", svg(40, 40, star(20, 21, 18, sw=2.6) +
          '<polygon points="14,15 18,13 17,18" fill="#fff" opacity="0.8"/>'))
    write("atlas/ui/unclear_star.svg", svg(40, 40, star(20, 21, 18, fill="#6b6f80", sw=2.6)))
    defs = grad("sg", "#fffbe8", "#ffe08a")
    write("atlas/ui/bg_dlg_star_get.svg", svg(290, 190,
          f'<rect x="3" y="6" width="284" height="182" rx="22" fill="{INK}" opacity="0.8"/>'
          f'<rect x="3" y="3" width="284" height="180" rx="22" fill="url(#sg)" stroke="{INK}" stroke-width="3"/>'
          + star(60, 36, 20, sw=2.4) + star(230, 36, 20, sw=2.4) +
          text(145, 48, "STAR GET!", 28, fill="#ffd447", sw=6), defs))


def draw_stage_effect():
    # 76 points tall with the spike tips 72 points above the bottom edge, where the "toge" shape's top is
    # (content/physics/parts.toml): the bar catches a falling robot with its centre near 0.6 m, so the
    # slow motion it starts below 1 m stays short.
    top = "".join(f'<polygon points="{x},{30} {x + 10},{4} {x + 20},{30}" fill="#dfe6f0" stroke="{INK}" '
                  f'stroke-width="2" stroke-linejoin="round"/>' for x in range(0, 320, 20))
    body = (top + f'<rect x="-2" y="28" width="324" height="50" fill="#5b6378" stroke="{INK}" stroke-width="2.5"/>'
            + "".join(f'<rect x="{x}" y="36" width="18" height="6" fill="#ffd447"/>' for x in range(4, 320, 36)))
    write("atlas/stage_effect/toge.svg", svg(320, 76, body, bleed="right bottom left"))
    space = (f'<rect x="0" y="0" width="320" height="340" fill="url(#sp)"/>'
             f'<rect x="0" y="0" width="320" height="5" fill="{INK}"/>'
             + "".join(f'<circle cx="{(i * 73) % 320}" cy="{40 + (i * 47) % 290}" r="{1 + i % 3 * 0.6}" '
                       f'fill="#ffffff" opacity="{0.3 + (i % 4) * 0.15:.2f}"/>' for i in range(40)))
    write("atlas/stage_effect/bg_game_space.svg",
          svg(320, 340, space, grad("sp", "#2b3556", "#141a30"), bleed="right left"))
    gun_base = (f'<rect x="6" y="4" width="44" height="30" rx="14" fill="url(#gb)" stroke="{INK}" stroke-width="2.6"/>'
                f'<circle cx="28" cy="19" r="8" fill="#ffe27a" stroke="{INK}" stroke-width="2"/>'
                f'<circle cx="28" cy="19" r="3" fill="{INK}"/>')
    write("atlas/stage_effect/gun_base.svg", svg(56, 38, gun_base, grad("gb", "#8fd3ff", "#3b95dd")))
    gun = (f'<path d="M6,2 H22 V34 Q22,38 26,40 V48 H2 V40 Q6,38 6,34 Z" fill="url(#gn)" stroke="{INK}" '
           f'stroke-width="2.4" stroke-linejoin="round"/><rect x="9" y="6" width="3" height="26" rx="1.5" fill="#fff" '
           f'opacity="0.6"/><rect x="2" y="42" width="24" height="5" fill="#ff6b6b" stroke="{INK}" stroke-width="1.6"/>')
    write("atlas/stage_effect/gun.svg", svg(28, 50, gun, grad("gn", "#ffe27a", "#f4b52a", vertical=False)))
    dots = "".join(f'<circle cx="8" cy="{y}" r="2" fill="#ffffff" opacity="{1 - y / 150:.2f}"/>'
                   for y in range(8, 100, 11))
    target = dots + ('<circle cx="8" cy="106" r="5.5" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.6"/>')
    write("atlas/stage_effect/target.svg", svg(16, 114, target))
    arrow = (f'<path d="M15,2 L28,18 H20 V38 H10 V18 H2 Z" fill="#ffe27a" stroke="{INK}" stroke-width="2.4" '
             f'stroke-linejoin="round"/>')
    write("atlas/stage_effect/second_arrow.svg", svg(30, 40, arrow))


# --- stage pieces (gimic) -------------------------------------------------------------------------

PATTERNS = {
    "pattern_grass": ("#8fd46a", "#6fb84f"),
    "pattern_brick": ("#e6a46f", "#c97c4a"),
    "pattern_sand": ("#ffe2a0", "#f0c672"),
    "pattern_metal": ("#b9c4d6", "#8e9bb2"),
    "pattern_cloud": ("#ffffff", "#e1d8ff"),
    "pattern_wood": ("#d9a066", "#a8703f"),
    "pattern_candy": ("#b58ee8", "#ffffff"),
}


def pattern_tile(name):
    base, alt = PATTERNS[name]
    if name == "pattern_brick":
        art = (f'<rect width="32" height="32" fill="{base}"/><path d="M0,16 H32 M0,0 H32 M16,0 V16 M0,16 V32 M32,16 V32"'
               f' stroke="{alt}" stroke-width="3"/>')
    elif name == "pattern_metal":
        art = (f'<rect width="32" height="32" fill="{base}"/><circle cx="4" cy="4" r="2" fill="{alt}"/>'
               f'<circle cx="28" cy="28" r="2" fill="{alt}"/><path d="M0,32 L32,0" stroke="#ffffff" '
               f'stroke-width="3" opacity="0.4"/>')
    elif name == "pattern_wood":
        art = (f'<rect width="32" height="32" fill="{base}"/><path d="M0,10.5 H32 M0,21.5 H32" stroke="{alt}" '
               f'stroke-width="2"/><circle cx="8" cy="5" r="1.3" fill="{alt}"/><circle cx="24" cy="16" r="1.3" '
               f'fill="{alt}"/><circle cx="14" cy="27" r="1.3" fill="{alt}"/>')
    elif name == "pattern_candy":
        art = (f'<rect width="32" height="32" fill="{base}"/>' + star(8, 8, 5, fill=alt, stroke="none", sw=0)
               + star(24, 24, 5, fill=alt, stroke="none", sw=0))
    elif name == "pattern_cloud":
        art = (f'<rect width="32" height="32" fill="{base}"/><circle cx="8" cy="10" r="6" fill="{alt}"/>'
               f'<circle cx="26" cy="26" r="5" fill="{alt}"/>')
    else:
        art = (f'<rect width="32" height="32" fill="{base}"/>'
               + "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="{alt}"/>'
                         for x, y in ((6, 6), (22, 10), (12, 22), (28, 28), (2, 28))))
    return svg(32, 32, art, bleed=BLEED_ALL)


def draw_gimic():
    for name in PATTERNS:
        write(f"atlas/gimic/{name}.svg", pattern_tile(name))
    write("atlas/gimic/bumper.svg", svg(44, 44,
          f'<circle cx="22" cy="22" r="19" fill="url(#bp)" stroke="{INK}" stroke-width="2.6"/>'
          f'<circle cx="22" cy="22" r="10" fill="#fff3f6" stroke="{INK}" stroke-width="2"/>'
          f'<circle cx="16" cy="14" r="4" fill="#fff" opacity="0.7"/>', radial("bp", "#ffb3c8", "#e24c7c")))
    rotor = (f'<rect x="2" y="2" width="116" height="16" rx="8" fill="url(#ro)" stroke="{INK}" stroke-width="2.4"/>'
             + "".join(f'<rect x="{x}" y="5" width="10" height="10" rx="2" fill="{INK}" opacity="0.35" '
                       f'transform="skewX(-20)"/>' for x in range(18, 110, 20)) +
             f'<circle cx="60" cy="10" r="5" fill="#ffffff" stroke="{INK}" stroke-width="2"/>')
    write("atlas/gimic/rotor.svg", svg(120, 20, rotor, grad("ro", "#ffe27a", "#f09a2d")))
    plank = (f'<rect x="2" y="2" width="156" height="14" rx="6" fill="url(#pl)" stroke="{INK}" stroke-width="2.4"/>'
             + "".join(f'<path d="M{x},4 v10" stroke="#a0703f" stroke-width="1.5"/>' for x in range(20, 150, 28)))
    write("atlas/gimic/plank.svg", svg(160, 18, plank, grad("pl", "#f2c98f", "#c98b52")))
    write("atlas/gimic/pivot.svg", svg(30, 30,
          f'<polygon points="15,4 27,27 3,27" fill="#b39ddb" stroke="{INK}" stroke-width="2.4" '
          f'stroke-linejoin="round"/><circle cx="15" cy="9" r="3.5" fill="#fff" stroke="{INK}" stroke-width="1.6"/>'))
    write("atlas/gimic/crate.svg", svg(36, 36,
          f'<rect x="2" y="2" width="32" height="32" rx="4" fill="#e6b06f" stroke="{INK}" stroke-width="2.4"/>'
          f'<path d="M6,6 L30,30 M30,6 L6,30" stroke="#b87a3e" stroke-width="3"/>'
          f'<rect x="6" y="6" width="24" height="24" fill="none" stroke="#b87a3e" stroke-width="2"/>'))


# --- title, launch, tutorial atlases --------------------------------------------------------------

def sky_scene(w, h, top, bottom, ground, hills, extra=""):
    body = (f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
            + "".join(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{rx * 0.38}" fill="#ffffff" opacity="0.85"/>'
                      for cx, cy, rx in ((60, 120, 40), (250, 200, 52), (150, 300, 34)))
            + f'<path d="M0,{h - 260} Q80,{h - 320} 170,{h - 270} T320,{h - 280} V{h} H0 Z" fill="{hills}"/>'
            + f'<path d="M0,{h - 160} Q110,{h - 200} 210,{h - 165} T320,{h - 170} V{h} H0 Z" fill="{ground}"/>'
            + extra)
    return svg(w, h, body, grad("sky", top, bottom))


def draw_title():
    flowers = "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{c}" stroke="{INK}" stroke-width="1.2"/>'
                      for x, y, c in ((30, 700, "#f9a3c7"), (90, 720, "#ffd75e"), (230, 705, "#86cdf5"),
                                      (290, 730, "#f9a3c7"), (160, 740, "#ffd75e")))
    write("atlas/title/title_bg.svg", sky_scene(320, 760, "#bfe9ff", "#fff4d6", "#7ccf5a", "#a8e08a", flowers))
    logo = text(160, 62, "ZORVEL", 58, fill="#ffe27a", sw=10) + text(160, 62, "ZORVEL", 58, fill="url(#lg)", sw=0)
    write("atlas/title/title_logo.svg", svg(320, 84, logo, grad("lg", "#fff3a0", "#ffb52a")))
    trunk = (f'<path d="M70,300 Q84,200 76,120 L104,120 Q98,200 118,300 Z" fill="url(#tr)" stroke="{INK}" '
             f'stroke-width="3" stroke-linejoin="round"/><path d="M88,180 q-20,-20 -40,-18" fill="none" '
             f'stroke="{INK}" stroke-width="8" stroke-linecap="round"/><path d="M88,180 q-20,-20 -40,-18" '
             f'fill="none" stroke="#a8774a" stroke-width="4" stroke-linecap="round"/>')
    write("atlas/title/title_tree_trunk.svg", svg(190, 304, trunk, grad("tr", "#b88656", "#8a5d36", vertical=False)))
    crown = "".join(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cr)" stroke="{INK}" stroke-width="3"/>'
                    for cx, cy, r in ((60, 72, 48), (150, 60, 56), (250, 72, 48), (105, 97, 46), (200, 97, 46)))
    crown += "".join(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#a8ec82"/>'
                     for cx, cy, r in ((55, 60, 30), (145, 48, 36), (245, 60, 30), (105, 87, 30), (200, 87, 30)))
    write("atlas/title/title_tree_crown.svg", svg(310, 150, crown, grad("cr", "#8fdc68", "#4fae45")))
    write("atlas/title/title_ground.svg", svg(320, 140,
          f'<path d="M0,20 Q80,0 160,14 T320,10 V140 H0 Z" fill="#6cbf4c" stroke="{INK}" stroke-width="3"/>'
          + "".join(f'<path d="M{x},{30 + (x * 7) % 30} q3,-8 6,0" fill="none" stroke="#4f9a37" stroke-width="2"/>'
                    for x in range(10, 320, 26)), bleed="right bottom left"))
    defs, body = mold_body(32, 38, 24, "#c7e8a8", "#7fb85a", gid="el")
    beard = (f'<path d="M20,46 Q32,66 44,46 Q38,52 32,50 Q26,52 20,46 Z" fill="#ffffff" stroke="{INK}" '
             f'stroke-width="1.6"/>')
    brows = (f'<path d="M18,28 q5,-4 9,0 M37,28 q5,-4 9,0" fill="none" stroke="#ffffff" stroke-width="3" '
             f'stroke-linecap="round"/>')
    stick = f'<path d="M56,70 L60,20" stroke="#8a5d36" stroke-width="4" stroke-linecap="round"/>'
    write("atlas/title/title_elder.svg", svg(66, 72, stick + body + face(32, 38, 1.0, "oh") + beard + brows, defs))
    for i, key in enumerate(("mold_pink.png", "mold_sky.png")):
        l2, d2 = MOLD_COLOURS[key]
        defs, body = mold_body(20, 22, 15, l2, d2, gid=f"d{i}")
        arms = (f'<path d="M6,24 q-5,-8 -3,-14 M34,24 q5,-8 3,-14" fill="none" stroke="{INK}" stroke-width="2.4" '
                f'stroke-linecap="round"/>')
        write(f"atlas/title/title_dancer{i + 1}.svg", svg(40, 40, arms + body + face(20, 23, 0.62), defs))


def draw_launch():
    light, dark = MOLD_COLOURS["mold.png"]
    write("atlas/launch/launch_bg.svg", svg(320, 760,
          '<rect width="320" height="760" fill="url(#lb)"/>'
          + "".join(f'<circle cx="{(i * 61) % 320}" cy="{(i * 97) % 760}" r="{6 + i % 5 * 3}" fill="#ffffff" '
                    f'opacity="0.35"/>' for i in range(30)), grad("lb", "#fffbe8", "#d8f3c4"), bleed=BLEED_ALL))
    for lang, sub in (("jp", "カビ シューター"), ("en", "MOLD SHOOTER")):
        defs, body = mold_body(160, 50, 34, light, dark, gid="lm")
        art = (body + face(160, 52, 1.4) + text(160, 140, "ZORVEL", 54, fill="#ffe27a", sw=9)
               + text(160, 178, sub, 22, fill="#ffffff", sw=5))
        write(f"atlas/launch/logo_{lang}.svg", svg(320, 190, art, defs))


HAND = (f'<path d="M14,40 V14 a4,4 0 0 1 8,0 V26 l10,2 q6,1 6,8 V44 q0,6 -6,8 H22 q-6,0 -9,-5 L6,36 '
        f'a3.5,3.5 0 0 1 6,-3 Z" fill="#ffffff" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>')


def draw_tutorial_atlas():
    defs = grad("st", "#fffdf3", "#ffeec4")
    bubble = (f'<rect x="4" y="8" width="292" height="200" rx="26" fill="{INK}" opacity="0.8"/>'
              f'<rect x="4" y="4" width="292" height="200" rx="26" fill="url(#st)" stroke="{INK}" stroke-width="3"/>'
              f'<path d="M230,202 L250,226 L256,202 Z" fill="#ffeec4" stroke="{INK}" stroke-width="3" '
              f'stroke-linejoin="round"/><rect x="226" y="196" width="34" height="8" fill="#ffeec4"/>')
    write("atlas/tutorial/story_bg.svg", svg(300, 230, bubble, defs))
    write("atlas/tutorial/touch_next_hand.svg", svg(44, 56, HAND))
    write("atlas/tutorial/touch_next_ring.svg", svg(40, 40,
          '<circle cx="20" cy="20" r="16" fill="none" stroke="#ffe27a" stroke-width="4"/>'))
    write("atlas/tutorial/touch_next_arrow.svg", svg(24, 18,
          f'<polygon points="3,3 21,3 12,15" fill="#ffe27a" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'))


def draw_explosion():
    write("atlas/explosion/explosion_flash.svg", svg(96, 96, '<circle cx="48" cy="48" r="47" fill="url(#f)"/>',
                                                     radial("f", "#ffffff", "#fff3a0", 1, 0)))
    write("atlas/explosion/explosion_ring.svg", svg(120, 120,
          '<circle cx="60" cy="60" r="52" fill="none" stroke="#ffcf40" stroke-width="10" opacity="0.9"/>'
          '<circle cx="60" cy="60" r="52" fill="none" stroke="#ffffff" stroke-width="4"/>'))
    fire = (f'<polygon points="{star_points(50, 50, 46, 24, 9, -90)}" fill="#ff8a3c" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/><polygon points="{star_points(50, 50, 30, 16, 9, -70)}" fill="#ffe27a"/>'
            f'<circle cx="50" cy="50" r="10" fill="#ffffff"/>')
    write("atlas/explosion/explosion_fire.svg", svg(100, 100, fire))
    smoke = "".join(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#d9d9e3" stroke="{INK}" stroke-width="2"/>'
                    for cx, cy, r in ((24, 34, 16), (44, 24, 18), (60, 36, 14), (40, 42, 14)))
    write("atlas/explosion/explosion_smoke.svg", svg(80, 60, smoke))
    write("atlas/explosion/explosion_spark.svg", svg(24, 24,
          f'<polygon points="{star_points(12, 12, 11, 3, 4, -90)}" fill="#fff59a" stroke="{INK}" stroke-width="1.2"/>'))


def draw_clear_effect():
    write("atlas/clear_effect/clear_text.svg", svg(240, 70,
          text(120, 54, "CLEAR!", 54, fill="#ffe27a", sw=10) + text(120, 54, "CLEAR!", 54, fill="url(#ct)", sw=0),
          grad("ct", "#fff7b8", "#ffb52a")))
    rays = "".join(f'<polygon points="100,100 {100 + 98 * math.cos(math.radians(a - 7)):.1f},'
                   f'{100 + 98 * math.sin(math.radians(a - 7)):.1f} {100 + 98 * math.cos(math.radians(a + 7)):.1f},'
                   f'{100 + 98 * math.sin(math.radians(a + 7)):.1f}" fill="#fff6b0" opacity="0.75"/>'
                   for a in range(0, 360, 30))
    write("atlas/clear_effect/clear_burst.svg", svg(200, 200, rays))
    write("atlas/clear_effect/clear_ribbon.svg", svg(260, 44,
          f'<path d="M2,8 H30 L22,22 L30,36 H2 Z M258,8 H230 L238,22 L230,36 H258 Z" fill="#c93b2e" '
          f'stroke="{INK}" stroke-width="2"/><rect x="22" y="4" width="216" height="32" rx="4" fill="#e24c3c" '
          f'stroke="{INK}" stroke-width="2.4"/>'))
    write("atlas/clear_effect/clear_sparkle.svg", svg(30, 30,
          f'<polygon points="{star_points(15, 15, 14, 3.5, 4, -90)}" fill="#ffffff" stroke="#ffe27a" stroke-width="1.5"/>'))


# --- loose images ---------------------------------------------------------------------------------

def draw_images():
    # Nine-slice, border 10: dialogs write white titles and light beige contents on it, so it is dark.
    write("images/bg_cmn_dlg.svg", svg(40, 40,
          f'<rect x="1.5" y="1.5" width="37" height="37" rx="8" fill="#2f3656" stroke="{INK}" stroke-width="3"/>'
          f'<rect x="5" y="5" width="30" height="30" rx="5" fill="none" stroke="#ffd98a" stroke-width="1.5"/>'))
    scenes = {
        "area1": ("#bfe9ff", "#f0fbff", "#7ccf5a", "#b2e594"),
        "area2": ("#8fdcff", "#e8f8ff", "#ffe7a8", "#7fd0f0"),
        "area3": ("#ffd9a8", "#fff3e0", "#c98b52", "#e8b078"),
        "area4": ("#c9b6ff", "#f4eeff", "#ffffff", "#e1d8ff"),
    }
    for area, (top, bottom, ground, hills) in scenes.items():
        write(f"images/bg_{area}.svg", sky_scene(320, 760, top, bottom, ground, hills))
    write("images/particle_star.svg", svg(32, 32, star(16, 17, 15, fill="#ffffff", stroke="none", sw=0)))
    write("images/particle_dot.svg", svg(32, 32, '<circle cx="16" cy="16" r="15" fill="url(#d)"/>',
                                         radial("d", "#ffffff", "#ffffff", 1, 0)))
    write("images/particle_sparkle.svg", svg(32, 32,
          f'<polygon points="{star_points(16, 16, 15, 3, 4, -90)}" fill="#ffffff"/>'))


def tutorial_picture(lang, lesson):
    """A 280 x 400 help card: a drawn scene and two lines of advice."""
    texts = {
        "shot": {"jp": ("タップでカビをはっしゃ！", "ロボットをトゲにおとそう"),
                 "en": ("Tap to shoot a mold!", "Knock robots onto the spikes")},
        "sticky": {"jp": ("タッチしつづけると", "カビがロボットにくっつく！"),
                   "en": ("Keep touching and", "the mold sticks to the robot!")},
        "jet": {"jp": ("とんでいるカビに", "もういちどタップでジェット！"),
                "en": ("Tap again while it flies", "to give the mold a jet!")},
    }[lesson][lang]
    light, dark = MOLD_COLOURS["mold.png"]
    defs, mold = mold_body(140, 190, 20, light, dark, gid="tm")
    defs += grad("tb", "#fffdf3", "#ffeec4")
    scene = (f'<rect id="card" x="3" y="3" width="274" height="394" rx="24" fill="url(#tb)" stroke="{INK}" '
             f'stroke-width="4"/>'
             f'<rect x="20" y="60" width="240" height="220" rx="14" fill="#dff4ff" stroke="{INK}" stroke-width="2.5"/>'
             f'<rect x="122" y="62" width="36" height="24" rx="10" fill="#3b95dd" stroke="{INK}" stroke-width="2"/>')
    if lesson == "shot":
        scene += (mold + face(140, 192, 1.4) +
                  f'<path d="M140,92 V160" stroke="#ffffff" stroke-width="5" stroke-dasharray="8 7"/>'
                  f'<rect x="170" y="230" width="60" height="44" rx="10" fill="#a9c1d9" stroke="{INK}" stroke-width="3"/>'
                  + robot_eyes(200, 250, 12, 5))
    elif lesson == "sticky":
        scene += (f'<rect x="100" y="200" width="80" height="64" rx="12" fill="#a9c1d9" stroke="{INK}" stroke-width="3"/>'
                  + robot_eyes(140, 228, 16, 6)
                  + f'<g transform="translate(0,-14)">{mold}{face(140, 192, 1.4)}</g>'
                  + f'<g transform="translate(196,96) scale(1.3)">{HAND}</g>'
                  + f'<circle cx="214" cy="112" r="26" fill="none" stroke="#ff6b6b" stroke-width="4" '
                    f'stroke-dasharray="6 5"/>')
    else:
        scene += (mold + face(140, 192, 1.4) +
                  f'<path d="M140,160 L196,110" stroke="#ffe27a" stroke-width="10" stroke-linecap="round"/>'
                  f'<polygon points="206,100 186,104 200,120" fill="#ffe27a" stroke="{INK}" stroke-width="2"/>'
                  f'<circle cx="140" cy="190" r="34" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.8"/>')
    title = {"shot": ("はっしゃ", "SHOOT"), "sticky": ("くっつく", "STICK"), "jet": ("ジェット", "JET")}[lesson]
    scene += text(140, 44, title[0] if lang == "jp" else title[1], 28, fill="#ffe27a", sw=6)
    scene += text(140, 324, texts[0], 18 if lang == "jp" else 17, fill=INK, stroke="none", sw=0)
    scene += text(140, 356, texts[1], 18 if lang == "jp" else 17, fill=INK, stroke="none", sw=0)
    return svg(280, 400, scene, defs)


TUTORIAL_STAGES = {"area1-1": "shot", "area1-2": "sticky", "area1-3": "jet"}

SHARE_TEXT = {
    "jp": "あたらしいカビをみつけた！",
    "en": "I found a new mold!",
}


def draw_tutorial_pictures():
    for stage, lesson in TUTORIAL_STAGES.items():
        for lang in ("jp", "en"):
            write(f"tutorial/{stage}{lang}.svg", tutorial_picture(lang, lesson))


def draw_share_pictures():
    for key_png, (light, dark) in MOLD_COLOURS.items():
        key = MOLD_KEYS[key_png]
        for lang in ("jp", "en"):
            pic = mold_picture(key_png, 28)
            inner = pic[pic.index(">", pic.index("<svg")) + 1:pic.rindex("</svg>")]
            card = (f'<rect width="200" height="200" fill="url(#sb)"/>'
                    + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#ffffff" opacity="0.5"/>'
                              for x, y in ((20, 30), (180, 40), (30, 170), (170, 160), (100, 20)))
                    + f'<g transform="translate(58,56) scale(3)">{inner}</g>'
                    + text(100, 182, SHARE_TEXT[lang], 14 if lang == "jp" else 17, fill="#ffffff", sw=4)
                    + text(100, 34, "ZORVEL", 22, fill="#ffe27a", sw=5))
            write(f"share_mold/s_{key}_{lang}.svg", svg(200, 200, card, grad("sb", light, dark)))


def main():
    draw_friend()
    draw_robots()
    draw_scrap()
    draw_buttons()
    draw_icons()
    draw_stageicon()
    draw_stage_select()
    draw_ui()
    draw_stage_effect()
    draw_gimic()
    draw_title()
    draw_launch()
    draw_tutorial_atlas()
    draw_explosion()
    draw_clear_effect()
    draw_images()
    draw_tutorial_pictures()
    draw_share_pictures()


if __name__ == "__main__":
    main()
