"""What the page art scripts share: number formatting, writing a drawing, the text card."""
import os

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


def write_text_panel(folder):
    body = ('<rect x="6" y="10" width="976" height="168" rx="30" fill="#6b4a2a" fill-opacity="0.16"/>'
            '<rect x="0" y="0" width="976" height="168" rx="30" fill="#fffaf0" stroke="#e2c48e" '
            f'stroke-width="5" {ROUND} fill-opacity="0.94"/>'
            '<rect x="10" y="10" width="956" height="148" rx="22" fill="none" stroke="#f3e2c0" '
            f'stroke-width="3" {ROUND} stroke-dasharray="2 12"/>')
    write_svg(folder, "text_panel.svg", (-4, -4, 990, 186), body,
              "The card the printed text sits on; origin at its top-left corner.")
