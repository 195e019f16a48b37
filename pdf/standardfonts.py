#!/usr/bin/env python3
"""Writes pdf/standardfontmetrics.inc: the widths and heights of the 14 standard PDF fonts.

They are read from the AFM files of fonts-urw-base35, whose fonts carry the standard fonts' metrics.
Usage: pdf/standardfonts.py [AFM_DIR] > pdf/standardfontmetrics.inc
"""
import os
import sys

AFM_DIR = "/usr/share/fonts/type1/urw-base35"

# The PDF name of each standard font and the AFM file that carries its metrics.
FONTS = [
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Times-Roman", "NimbusRoman-Regular"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Symbol", "StandardSymbolsPS"),
    ("ZapfDingbats", "D050000L"),
]

# Fonts drawn in their own built-in encoding rather than WinAnsiEncoding.
BUILT_IN = {"Symbol", "ZapfDingbats"}

# WinAnsiEncoding's glyph names from 128 to 159 (None: no character) and from 160 to 255.
WIN_ANSI_HIGH = (
    "Euro None quotesinglbase florin quotedblbase ellipsis dagger daggerdbl circumflex perthousand Scaron "
    "guilsinglleft OE None Zcaron None None quoteleft quoteright quotedblleft quotedblright bullet endash "
    "emdash tilde trademark scaron guilsinglright oe None zcaron Ydieresis "
    "space exclamdown cent sterling currency yen brokenbar section dieresis copyright ordfeminine "
    "guillemotleft logicalnot hyphen registered macron degree plusminus twosuperior threesuperior acute mu "
    "paragraph periodcentered cedilla onesuperior ordmasculine guillemotright onequarter onehalf "
    "threequarters questiondown Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave Eacute "
    "Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute Ocircumflex Otilde "
    "Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls agrave aacute "
    "acircumflex atilde adieresis aring ae ccedilla egrave eacute ecircumflex edieresis igrave iacute "
    "icircumflex idieresis eth ntilde ograve oacute ocircumflex otilde odieresis divide oslash ugrave "
    "uacute ucircumflex udieresis yacute thorn ydieresis"
).split()
ASCII = (
    "space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft parenright asterisk "
    "plus comma hyphen period slash zero one two three four five six seven eight nine colon semicolon less "
    "equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z bracketleft backslash "
    "bracketright asciicircum underscore grave a b c d e f g h i j k l m n o p q r s t u v w x y z "
    "braceleft bar braceright asciitilde"
).split()


def win_ansi_names():
    names = [None] * 256
    names[32:127] = ASCII
    names[128:256] = [None if name == "None" else name for name in WIN_ANSI_HIGH]
    return names


def read_afm(path):
    header, glyphs = {}, []
    with open(path, encoding="latin-1") as afm:
        in_metrics = False
        for line in afm:
            line = line.strip()
            if line.startswith("StartCharMetrics"):
                in_metrics = True
            elif line.startswith("EndCharMetrics"):
                in_metrics = False
            elif in_metrics:
                fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
                glyphs.append((int(fields["C"]), fields["N"], round(float(fields["WX"])),
                               [int(float(v)) for v in fields["B"].split()]))
            elif " " in line:
                key, value = line.split(" ", 1)
                header[key] = value
    return header, glyphs


def metrics(pdf_name, afm_name, afm_dir):
    header, glyphs = read_afm(os.path.join(afm_dir, afm_name + ".afm"))
    widths = [0] * 256
    if pdf_name in BUILT_IN:
        for code, _, width, _ in glyphs:
            if 0 <= code < 256:
                widths[code] = width
    else:
        by_name = {name: width for _, name, width, _ in glyphs}
        for code, name in enumerate(win_ansi_names()):
            if name is not None:
                widths[code] = by_name.get(name, 0)
    bbox = [int(v) for v in header["FontBBox"].split()]
    boxes = {name: box for _, name, _, box in glyphs}
    # These AFM files give 0 for both; the usual definition is the top of "d" and the foot of "p",
    # and the font's box for fonts without letters.
    ascender = int(header.get("Ascender", "0")) or boxes.get("d", bbox)[3]
    descender = int(header.get("Descender", "0")) or boxes.get("p", bbox)[1]
    return {
        "name": pdf_name,
        "fixed": header.get("IsFixedPitch", "false") == "true",
        "widths": widths,
        "ascender": ascender,
        "descender": descender,
        "capHeight": int(header.get("CapHeight", "0")),
        "bbox": bbox,
    }


def main():
    afm_dir = sys.argv[1] if len(sys.argv) > 1 else AFM_DIR
    out = ["// Written by pdf/standardfonts.py from the AFM files of fonts-urw-base35: do not edit.",
           "// Widths by WinAnsiEncoding code (Symbol, ZapfDingbats: their built-in encoding), 0 where no glyph."]
    for pdf_name, afm_name in FONTS:
        font = metrics(pdf_name, afm_name, afm_dir)
        out.append("StandardFont{")
        out.append('    "%s", %s,' % (font["name"], "true" if font["fixed"] else "false"))
        out.append("    {{")
        for row in range(0, 256, 16):
            out.append("        " + ", ".join(str(w) for w in font["widths"][row:row + 16]) + ",")
        out.append("    }},")
        out.append("    %d, %d, %d, {{%s}}," % (font["ascender"], font["descender"], font["capHeight"],
                                                ", ".join(str(v) for v in font["bbox"])))
        out.append("},")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
