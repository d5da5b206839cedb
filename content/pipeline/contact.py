"""Contact sheets: every frame of an atlas on a checkerboard, with its name, for review."""
from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CELL = 120
LABEL = 14
COLUMNS = 6


def _checker(w, h):
    board = Image.new("RGBA", (w, h), (235, 235, 235, 255))
    draw = ImageDraw.Draw(board)
    for y in range(0, h, 8):
        for x in range((y // 8 % 2) * 8, w, 16):
            draw.rectangle((x, y, x + 7, y + 7), fill=(210, 210, 210, 255))
    return board


def write(title, frame_pngs, path):
    names = sorted(frame_pngs)
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (COLUMNS * CELL, rows * (CELL + LABEL) + 24), (255, 255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 10)
    draw.text((4, 4), title, fill=(0, 0, 0, 255), font=ImageFont.truetype(FONT, 14))
    for i, name in enumerate(names):
        cx, cy = (i % COLUMNS) * CELL, (i // COLUMNS) * (CELL + LABEL) + 24
        with Image.open(frame_pngs[name]) as im:
            pic = im.convert("RGBA")
        fit = min((CELL - 8) / pic.width, (CELL - 8) / pic.height, 1.0)
        pic = pic.resize((max(1, round(pic.width * fit)), max(1, round(pic.height * fit))), Image.LANCZOS)
        cell = _checker(CELL - 4, CELL - 4)
        cell.alpha_composite(pic, ((cell.width - pic.width) // 2, (cell.height - pic.height) // 2))
        sheet.paste(cell, (cx + 2, cy + 2))
        draw.text((cx + 3, cy + CELL), name[:22], fill=(0, 0, 0, 255), font=font)
    sheet.convert("RGB").save(path, optimize=True)
