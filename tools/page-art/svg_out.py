"""What the page art scripts share: number formatting, writing a drawing."""
import os

# The art folder the scripts write into.
ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                    "assets", "art"))

ROUND = 'stroke-linecap="round" stroke-linejoin="round"'


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def write_svg(folder, name, box, body, comment):
    x, y, w, h = box
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{f(x)} {f(y)} {f(w)} {f(h)}">\n'
            f"<!-- {comment} -->\n{body}\n</svg>\n")
    with open(os.path.join(folder, name), "w") as out:
        out.write(text)
