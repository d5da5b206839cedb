"""XML property-list writer with a stable layout (dict keys sorted, tab indent)."""
from xml.sax.saxutils import escape

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


class Real(float):
    """Marks a number that must be written as <real> even when it is whole."""


def _value(v, depth, out):
    pad = "\t" * depth
    if isinstance(v, bool):
        out.append(f"{pad}<{'true' if v else 'false'}/>")
    elif isinstance(v, Real) or isinstance(v, float):
        out.append(f"{pad}<real>{_real(v)}</real>")
    elif isinstance(v, int):
        out.append(f"{pad}<integer>{v}</integer>")
    elif isinstance(v, str):
        out.append(f"{pad}<string>{escape(v)}</string>")
    elif isinstance(v, dict):
        if not v:
            out.append(f"{pad}<dict/>")
            return
        out.append(f"{pad}<dict>")
        for k in sorted(v):
            out.append(f"{pad}\t<key>{escape(k)}</key>")
            _value(v[k], depth + 1, out)
        out.append(f"{pad}</dict>")
    elif isinstance(v, (list, tuple)):
        if not v:
            out.append(f"{pad}<array/>")
            return
        out.append(f"{pad}<array>")
        for item in v:
            _value(item, depth + 1, out)
        out.append(f"{pad}</array>")
    else:
        raise TypeError(f"cannot write {type(v).__name__} to a property list")


def _real(v):
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def dumps(root):
    out = []
    _value(root, 0, out)
    return HEADER + "\n".join(out) + "\n</plist>\n"


def write(path, root):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(root))
