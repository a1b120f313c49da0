#!/usr/bin/env python3
"""Writes the application's own artwork into images/: simple SVG icons (white, tinted when drawn),
illustrations and the flags of the transcription languages. Run it after changing a drawing; the
SVG files it writes are committed, so the build needs no Python."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

YELLOW = "#F5C542"
GREY20 = "#3A3A3C"
GREY50 = "#8E8E93"
BLUE = "#4A7DFF"
PURPLE = "#8E5CF7"
PINK = "#F25C9A"
GREEN = "#3CC87A"


def write(name, width, height, body):
    os.makedirs(OUT, exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def stroke(d, width=2):
    return (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def fill(d, opacity=1, rule="nonzero"):
    return f'<path d="{d}" fill="#FFFFFF" fill-opacity="{opacity}" fill-rule="{rule}"/>'


def circle(cx, cy, r, filled=False, opacity=1):
    if filled:
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF" fill-opacity="{opacity}"/>'
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#FFFFFF" stroke-width="2"/>'


def icon(name, *parts):
    write(name, 24, 24, "\n".join(parts))


def lines(spans):
    return stroke(" ".join(f"M{a} {y} H{b}" for y, (a, b) in zip((6, 10, 14, 18), spans)))


# Text alignment: four lines, the short ones placed as the alignment places them.
icon("iconTextAlignLeft", lines([(4, 20), (4, 14), (4, 20), (4, 12)]))
icon("iconTextAlignCenter", lines([(4, 20), (8, 16), (4, 20), (9, 15)]))
icon("iconTextAlignRight", lines([(4, 20), (10, 20), (4, 20), (12, 20)]))
icon("iconTextAlignJustifyLeft", lines([(4, 20), (4, 20), (4, 20), (4, 12)]))
icon("iconTextAlignJustifyCenter", lines([(4, 20), (4, 20), (4, 20), (8, 16)]))
icon("iconTextAlignJustifyRight", lines([(4, 20), (4, 20), (4, 20), (12, 20)]))
icon("iconTextAlignJustifyFull", lines([(4, 20), (4, 20), (4, 20), (4, 20)]))

# Vertical alignment: a guide line and a block against it.
icon("icVerticalAlignmentTop", stroke("M4 4 H20"), fill("M9 7 H15 V16 H9 Z"))
icon("icVerticalAlignmentMiddle", stroke("M4 12 H20"), fill("M9 6 H15 V10 H9 Z M9 14 H15 V18 H9 Z"))
icon("icVerticalAlignmentBottom", stroke("M4 20 H20"), fill("M9 8 H15 V17 H9 Z"))

# Arrows.
icon("iconArrowBack", stroke("M15 5 L8 12 L15 19"))
icon("iconArrowDown", stroke("M6 9 L12 15 L18 9"))
icon("iconArrowUp", stroke("M6 15 L12 9 L18 15"))
icon("iconArrowLeft", stroke("M19 12 H5 M11 6 L5 12 L11 18"))
icon("iconArrowRight", stroke("M5 12 H19 M13 6 L19 12 L13 18"))
icon("iconArrowSliderLeft", fill("M15 6 L8 12 L15 18 Z"))
icon("iconArrowSliderRight", fill("M9 6 L16 12 L9 18 Z"))

# Actions.
icon("iconCross", stroke("M6 6 L18 18 M18 6 L6 18"))
icon("iconDelete", stroke("M4 7 H20 M9 7 V4 H15 V7 M6 7 L7 20 H17 L18 7 M10 11 V16 M14 11 V16"))
icon("iconEdit", stroke("M4 20 L8.5 19 L19 8.5 L15.5 5 L5 15.5 Z M13.5 7 L17 10.5"))
icon("iconSearch", circle(11, 11, 6), stroke("M15.5 15.5 L20 20"))
icon("iconShare", stroke("M12 3 V15 M7 8 L12 3 L17 8 M5 12 V20 H19 V12"))
icon("iconSettings", circle(12, 12, 3), circle(12, 12, 7),
     stroke("M12 2 V5 M12 19 V22 M2 12 H5 M19 12 H22 M4.9 4.9 L7 7 M17 17 L19.1 19.1 M4.9 19.1 L7 17 M17 7 L19.1 4.9"))
EYE = "M2 12 C5 6 19 6 22 12 C19 18 5 18 2 12 Z"
icon("iconEyeDefault", stroke(EYE), circle(12, 12, 3))
icon("iconEyeHidden", stroke(EYE), circle(12, 12, 3), stroke("M4 4 L20 20"))

# Pairs: the plain outline, then the filled (or active) one.
icon("iconHouse", stroke("M3 11 L12 4 L21 11 M5 9.5 V20 H19 V9.5"))
icon("iconHouseFilled", fill("M2.5 11 L12 3.5 L21.5 11 H19 V20.5 H5 V11 Z"))
icon("iconText", stroke("M5 7 V4 H19 V7 M12 4 V20 M9 20 H15"))
icon("iconTextFilled", fill("M3 3 H21 V21 H3 Z M6.5 6 H17.5 V8.5 H13.25 V18 H10.75 V8.5 H6.5 Z", rule="evenodd"))
STAR = "M12 3 L14.6 9 L21 9.5 L16.1 13.6 L17.6 20 L12 16.6 L6.4 20 L7.9 13.6 L3 9.5 L9.4 9 Z"
icon("iconStar", stroke(STAR))
icon("iconStarFilled", fill(STAR))
icon("iconTransition", stroke("M3 6 H13 V18 H3 Z M11 6 H21 V18 H11"))
icon("iconTransitionFilled", fill("M3 6 H13 V18 H3 Z"), stroke("M13 6 H21 V18 H13"))
icon("iconLibrary", stroke("M4 4 V20 M8 4 V20 M12 4 V20 M15 5 L19 20"))
icon("iconLibraryFilled", fill("M3 4 H6 V20 H3 Z M7.5 4 H10.5 V20 H7.5 Z M12 4 H15 V20 H12 Z M15.5 5.5 L18.4 4.7 L21.5 19.2 L18.6 20 Z"))
icon("iconInfo", circle(12, 12, 9), stroke("M12 11 V17"), circle(12, 7.5, 1.2, filled=True))
icon("iconInfoFilled", fill("M12 2 A10 10 0 1 1 11.99 2 Z M11 10 H13 V17 H11 Z M11 6.5 H13 V8.5 H11 Z", rule="evenodd"))
QUESTION = "M9 9.5 C9 6 15 6 15 9.5 C15 12 12 12 12 14.5"
icon("iconQuestion", circle(12, 12, 9), stroke(QUESTION), circle(12, 17.5, 1.2, filled=True))
icon("iconQuestionActive", circle(12, 12, 10, filled=True, opacity=0.35), stroke(QUESTION), circle(12, 17.5, 1.2, filled=True))

# Other.
icon("iconBook", stroke("M12 6 C9 4 5 4 3 5 V19 C5 18 9 18 12 20 C15 18 19 18 21 19 V5 C19 4 15 4 12 6 Z M12 6 V20"))
icon("iconSupport", circle(12, 12, 9), circle(12, 12, 4),
     stroke("M5.6 5.6 L9.2 9.2 M14.8 14.8 L18.4 18.4 M18.4 5.6 L14.8 9.2 M9.2 14.8 L5.6 18.4"))
icon("iconUserAvatar", circle(12, 8, 4), stroke("M4 21 C4 16 8 14 12 14 C16 14 20 16 20 21"))
# The empty library: a crescent moon with two letters z rising from it.
icon("sleeping", fill("M10.5 5 A8 8 0 1 0 19 15.5 A6.5 6.5 0 0 1 10.5 5 Z"),
     stroke("M14 3 H18.5 L14 7.5 H18.5", 1.6), stroke("M18.5 9.5 H21.5 L18.5 12.5 H21.5", 1.4))

# Radio buttons (drawn in their own colours).
write("ic_radio_button_selected", 20, 20,
      f'<circle cx="10" cy="10" r="8.5" fill="none" stroke="{YELLOW}" stroke-width="1.5"/>\n'
      f'<circle cx="10" cy="10" r="4.5" fill="{YELLOW}"/>')
write("ic_radio_button_unselected", 20, 20,
      f'<circle cx="10" cy="10" r="8.5" fill="none" stroke="{GREY50}" stroke-width="1.5"/>')


# The play badge: a filled circle with the triangle cut out of it.
icon("iconPlayCircleFill", fill("M12 2 A10 10 0 1 0 12 22 A10 10 0 1 0 12 2 Z M10 7.5 L16.5 12 L10 16.5 Z", rule="evenodd"))

# Illustrations: a card in the illustration's colour with a motif of white shapes.
def illustration(name, colour, motif, width=160, height=120):
    write(name, width, height,
          f'<rect x="0" y="0" width="{width}" height="{height}" rx="16" fill="{colour}"/>\n' + motif)


W = 'fill="#FFFFFF"'
illustration("imgLogo", GREY20,
             f'<rect x="40" y="20" width="80" height="80" rx="20" fill="{YELLOW}"/>\n'
             f'<path d="M58 42 H102 V52 H85 V84 H75 V52 H58 Z" fill="{GREY20}"/>', 160, 120)
illustration("imgNoresults", GREY20,
             f'<circle cx="72" cy="54" r="24" fill="none" stroke="#FFFFFF" stroke-width="8"/>\n'
             f'<path d="M90 72 L112 94" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>')
illustration("imgSuccessCode", GREEN,
             '<circle cx="80" cy="60" r="34" fill="#FFFFFF"/>\n'
             f'<path d="M64 60 L76 72 L98 48" fill="none" stroke="{GREEN}" stroke-width="8" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
illustration("imgDocumentText", BLUE,
             f'<path d="M52 16 H96 L112 32 V104 H52 Z" {W}/>\n'
             f'<path d="M62 44 H102 M62 58 H102 M62 72 H102 M62 86 H88" stroke="{BLUE}" stroke-width="5" '
             'stroke-linecap="round"/>')
illustration("imgArrow", PURPLE,
             '<path d="M36 84 C52 40 92 34 116 52" fill="none" stroke="#FFFFFF" stroke-width="8" '
             'stroke-linecap="round"/>\n'
             f'<path d="M104 36 L128 56 L100 66 Z" {W}/>')
illustration("imgCallout", PINK,
             f'<path d="M28 24 H132 V80 H72 L52 100 V80 H28 Z" {W}/>\n'
             f'<path d="M44 44 H116 M44 60 H96" stroke="{PINK}" stroke-width="6" stroke-linecap="round"/>')
illustration("imgEssential", BLUE,
             f'<rect x="34" y="30" width="92" height="18" rx="9" {W}/>\n'
             f'<rect x="34" y="58" width="64" height="12" rx="6" {W} fill-opacity="0.7"/>\n'
             f'<rect x="34" y="78" width="78" height="12" rx="6" {W} fill-opacity="0.5"/>')
illustration("imgFreebies", GREEN,
             f'<rect x="44" y="50" width="72" height="50" rx="6" {W}/>\n'
             f'<rect x="38" y="38" width="84" height="16" rx="4" {W}/>\n'
             f'<path d="M80 38 V100" stroke="{GREEN}" stroke-width="8"/>')
illustration("imgRetro", "#E8833A",
             f'<circle cx="80" cy="66" r="34" fill="{YELLOW}"/>\n'
             f'<path d="M40 70 H120 M44 80 H116 M50 90 H110" stroke="#E8833A" stroke-width="5"/>')
illustration("imgSocialMedia", PURPLE,
             f'<circle cx="52" cy="60" r="14" {W}/>\n<circle cx="108" cy="36" r="14" {W}/>\n'
             f'<circle cx="108" cy="84" r="14" {W}/>\n'
             '<path d="M52 60 L108 36 M52 60 L108 84" stroke="#FFFFFF" stroke-width="5"/>')
illustration("imgSplitScreen", BLUE,
             f'<rect x="24" y="24" width="54" height="72" rx="6" {W}/>\n'
             f'<rect x="82" y="24" width="54" height="72" rx="6" {W} fill-opacity="0.6"/>')
illustration("imgTransitionShape", PINK,
             f'<circle cx="60" cy="60" r="30" {W}/>\n<rect x="78" y="34" width="52" height="52" rx="4" {W} '
             'fill-opacity="0.6"/>')
illustration("imgTransitionSimple", GREEN,
             f'<rect x="24" y="34" width="52" height="52" rx="4" {W}/>\n'
             f'<rect x="84" y="34" width="52" height="52" rx="4" {W} fill-opacity="0.5"/>')
illustration("imgTransitionSmooth", PURPLE,
             f'<rect x="24" y="34" width="112" height="52" rx="26" {W} fill-opacity="0.35"/>\n'
             f'<rect x="24" y="34" width="70" height="52" rx="26" {W}/>')
illustration("titleSettingsHint", GREY20,
             f'<rect x="20" y="66" width="120" height="14" rx="4" fill="{YELLOW}"/>\n'
             f'<rect x="36" y="86" width="88" height="10" rx="4" {W} fill-opacity="0.7"/>\n'
             f'<path d="M20 30 H140" stroke="{GREY50}" stroke-width="2"/>', 160, 120)
illustration("titleSettingsBoxHint", GREY20,
             f'<rect x="16" y="56" width="128" height="48" rx="8" fill="none" stroke="{YELLOW}" '
             'stroke-width="3" stroke-dasharray="6,4"/>\n'
             f'<rect x="28" y="68" width="104" height="10" rx="4" {W}/>\n'
             f'<rect x="44" y="84" width="72" height="10" rx="4" {W} fill-opacity="0.7"/>', 160, 120)
illustration("imgSelectFileBg", GREY20,
             f'<rect x="12" y="12" width="136" height="96" rx="12" fill="none" stroke="{GREY50}" '
             'stroke-width="3" stroke-dasharray="8,6"/>\n'
             f'<path d="M80 40 V78 M66 54 L80 40 L94 54" fill="none" stroke="{GREY50}" stroke-width="6" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
illustration("text_alignment_hint_image", GREY20,
             f'<path d="M20 30 H100 M20 46 H70" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>\n'
             f'<path d="M40 66 H120 M55 82 H105" stroke="{YELLOW}" stroke-width="6" stroke-linecap="round"/>\n'
             f'<path d="M60 100 H140" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>')


# A media item's picture before (or without) its remote image: a dark card with a framed landscape.
illustration("placeholder", GREY20,
             f'<rect x="52" y="30" width="136" height="110" rx="10" fill="none" stroke="{GREY50}" stroke-width="4"/>\n'
             f'<circle cx="88" cy="62" r="11" fill="{GREY50}"/>\n'
             f'<path d="M60 132 L104 84 L132 112 L150 94 L180 132 Z" fill="{GREY50}"/>', 240, 170)


# Flags of the transcription languages, 30 by 20, simplified.
def flag(code, body):
    write(code, 30, 20, body)


def hstripes(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total, y, out = sum(weights), 0.0, []
    for colour, weight in zip(colours, weights):
        h = 20 * weight / total
        out.append(f'<rect x="0" y="{y:g}" width="30" height="{h:g}" fill="{colour}"/>')
        y += h
    return "\n".join(out)


def vstripes(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total, x, out = sum(weights), 0.0, []
    for colour, weight in zip(colours, weights):
        w = 30 * weight / total
        out.append(f'<rect x="{x:g}" y="0" width="{w:g}" height="20" fill="{colour}"/>')
        x += w
    return "\n".join(out)


def star(cx, cy, r, colour):
    import math
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.4
        angle = -math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return f'<polygon points="{" ".join(points)}" fill="{colour}"/>'


flag("en", '<rect width="30" height="20" fill="#012169"/>\n'
     '<path d="M0 0 L30 20 M30 0 L0 20" stroke="#FFFFFF" stroke-width="4"/>\n'
     '<path d="M0 0 L30 20 M30 0 L0 20" stroke="#C8102E" stroke-width="1.5"/>\n'
     '<path d="M15 0 V20 M0 10 H30" stroke="#FFFFFF" stroke-width="6"/>\n'
     '<path d="M15 0 V20 M0 10 H30" stroke="#C8102E" stroke-width="3.5"/>')
flag("es", hstripes("#AA151B", "#F1BF00", "#AA151B", weights=[1, 2, 1]))
flag("fr", vstripes("#0055A4", "#FFFFFF", "#EF4135"))
flag("de", hstripes("#000000", "#DD0000", "#FFCE00"))
flag("it", vstripes("#009246", "#FFFFFF", "#CE2B37"))
flag("pt", vstripes("#006600", "#FF0000", weights=[2, 3]) +
     '\n<circle cx="12" cy="10" r="4" fill="#FFCC00"/>\n<circle cx="12" cy="10" r="2.2" fill="#FF0000"/>')
flag("nl", hstripes("#AE1C28", "#FFFFFF", "#21468B"))
flag("hi", hstripes("#FF9933", "#FFFFFF", "#138808") +
     '\n<circle cx="15" cy="10" r="2.6" fill="none" stroke="#000080" stroke-width="0.8"/>')
flag("ja", '<rect width="30" height="20" fill="#FFFFFF"/>\n<circle cx="15" cy="10" r="6" fill="#BC002D"/>')
flag("zh", '<rect width="30" height="20" fill="#DE2910"/>\n' + star(6, 6, 3.5, "#FFDE00"))
flag("fi", '<rect width="30" height="20" fill="#FFFFFF"/>\n'
     '<path d="M11 0 V20 M0 10 H30" stroke="#002F6C" stroke-width="5"/>')
flag("ko", '<rect width="30" height="20" fill="#FFFFFF"/>\n'
     '<path d="M10 10 A5 5 0 0 1 20 10 Z" fill="#CD2E3A"/>\n<path d="M10 10 A5 5 0 0 0 20 10 Z" fill="#0047A0"/>\n'
     '<path d="M3 4 L6 2 M4 5.5 L7 3.5 M23 2 L27 5 M24 15 L27 17 M3 16 L6 18" stroke="#000000" stroke-width="1"/>')
flag("pl", hstripes("#FFFFFF", "#DC143C"))
flag("ru", hstripes("#FFFFFF", "#0039A6", "#D52B1E"))
flag("tr", '<rect width="30" height="20" fill="#E30A17"/>\n<circle cx="11" cy="10" r="5" fill="#FFFFFF"/>\n'
     '<circle cx="12.3" cy="10" r="4" fill="#E30A17"/>\n' + star(18, 10, 2.6, "#FFFFFF"))
flag("uk", hstripes("#0057B7", "#FFD700"))
flag("vi", '<rect width="30" height="20" fill="#DA251D"/>\n' + star(15, 10, 6, "#FFFF00"))

# The application's icon (window, desktop entry, About): a rounded tile in the titles gradient with
# a woven "T", two white threads crossing over and under, and a yellow caption line beneath.
write("appIcon", 256, 256,
      '<defs><linearGradient id="tile" x1="0" y1="0" x2="1" y2="1">'
      '<stop offset="0" stop-color="#262257"/><stop offset="1" stop-color="#5E59CF"/></linearGradient></defs>\n'
      '<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#tile)"/>\n'
      '<path d="M64 70 H192" stroke="#FFFFFF" stroke-width="28" stroke-linecap="round"/>\n'
      '<path d="M128 70 V176" stroke="#FFFFFF" stroke-width="28" stroke-linecap="round"/>\n'
      '<path d="M110 70 H146" stroke="#262257" stroke-width="6"/>\n'
      '<path d="M84 206 H172" stroke="#FFD34D" stroke-width="12" stroke-linecap="round"/>')

print("wrote", len(os.listdir(OUT)), "images into", OUT)
