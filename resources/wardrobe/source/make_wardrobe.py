"""Writes resources/wardrobe/*.json, the wardrobe's drawings: python3 make_wardrobe.py"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kit import write  # noqa: E402
import figure  # noqa: E402

OUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOX = [figure.W, figure.H]


def slot(name, variants, box=BOX):
    doc = {'box': box, 'variants': []}
    for title, front, back in variants:
        v = {'name': title, 'shapes': front.export()}
        if back is not None:
            v['back'] = back.export()
        doc['variants'].append(v)
    write(os.path.join(OUT, name + '.json'), doc)


def main():
    fig, head = figure.body()
    write(os.path.join(OUT, 'body.json'), {'box': BOX, 'figure': fig.export(), 'head': head.export()})
    modules = [('hair', 'hair'), ('eye', 'eyes'), ('top', 'tops'), ('bottom', 'bottoms'),
               ('underwear', 'underwear'), ('socks', 'socks'), ('shoes', 'shoes'), ('background', 'backgrounds')]
    for name, module in modules:
        try:
            mod = __import__(module)
        except ImportError:
            continue
        slot(name, mod.variants(), getattr(mod, 'BOX', BOX))


if __name__ == '__main__':
    main()
