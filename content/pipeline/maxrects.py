"""MaxRects bin packing (best short side fit, no rotation)."""


class MaxRects:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.free = [(0, 0, width, height)]

    def insert(self, w, h):
        """Place a w x h box; returns (x, y) or None when it does not fit."""
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                short = min(fw - w, fh - h)
                long_ = max(fw - w, fh - h)
                key = (short, long_, fy, fx)
                if best is None or key < best[0]:
                    best = (key, fx, fy)
        if best is None:
            return None
        _, x, y = best
        self._split((x, y, w, h))
        return x, y

    def _split(self, used):
        ux, uy, uw, uh = used
        result = []
        for fx, fy, fw, fh in self.free:
            if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
                result.append((fx, fy, fw, fh))
                continue
            if ux > fx:
                result.append((fx, fy, ux - fx, fh))
            if ux + uw < fx + fw:
                result.append((ux + uw, fy, fx + fw - ux - uw, fh))
            if uy > fy:
                result.append((fx, fy, fw, uy - fy))
            if uy + uh < fy + fh:
                result.append((fx, uy + uh, fw, fy + fh - uy - uh))
        unique = sorted(set(result))
        self.free = [r for r in unique if not _contained(r, unique)]


def _contained(r, rects):
    x, y, w, h = r
    for o in rects:
        ox, oy, ow, oh = o
        if o != r and ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh:
            return True
    return False


def pack(sizes, padding, max_side=2048):
    """Pack (w, h) boxes, each grown by padding; returns (atlas_w, atlas_h, positions).

    Tries the candidate widths and keeps the layout with the smallest area."""
    order = sorted(range(len(sizes)), key=lambda i: (-max(sizes[i]), -sizes[i][0] * sizes[i][1], i))
    widest = max(w for w, _ in sizes) + padding
    best = None
    for width in (128, 256, 512, 1024, 2048, 4096):
        if width < widest or width > max_side:
            continue
        bins = MaxRects(width, max_side)
        places = [None] * len(sizes)
        ok = True
        for i in order:
            w, h = sizes[i]
            spot = bins.insert(w + padding, h + padding)
            if spot is None:
                ok = False
                break
            places[i] = (spot[0] + padding // 2, spot[1] + padding // 2)
        if not ok:
            continue
        height = max(places[i][1] + sizes[i][1] + padding // 2 for i in range(len(sizes)))
        height = (height + 3) // 4 * 4
        used_w = max(places[i][0] + sizes[i][0] + padding // 2 for i in range(len(sizes)))
        used_w = (used_w + 3) // 4 * 4
        if best is None or used_w * height < best[0] * best[1]:
            best = (used_w, height, places)
    if best is None:
        raise ValueError(f"frames do not fit in a {max_side}-pixel atlas")
    return best
