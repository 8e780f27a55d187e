#!/usr/bin/env python3
"""Writes the user guide's pages, one per language (guide/<language>.html, named like the language
files), from the texts in guide/texts.py: one structure for all eleven, so a section added or
moved is added or moved everywhere. The pages are plain HTML with their own small style sheet, read
offline from the installed folder or the browser site. usage: guide_pages.py"""
import html
import os
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "guide")
sys.path.insert(0, root)
from texts import G  # noqa: E402

STYLE = """body{margin:0;background:#080b1b;color:#f6f1e9;font:17px/1.55 system-ui,"Noto Sans","Noto Sans CJK JP",sans-serif}
main{max-width:40em;margin:0 auto;padding:2em 1.2em 3em}h1{font-weight:400;font-size:1.9em;margin:.2em 0 .6em}
h2{font-weight:500;font-size:1.2em;color:#d1705e;margin:1.6em 0 .4em}p,li{color:#cfd3ea}em{font-style:normal;color:#f6f1e9}
ul{padding-left:1.2em}kbd{border:1px solid #5c668f;border-radius:.3em;padding:0 .35em;font:inherit;color:#f6f1e9}
.lead{font-size:1.05em;color:#f6f1e9}nav{font-size:.9em;margin-top:3em;color:#8489b3}nav a{color:#b0b8dc}"""


def page(name, t, names):
    out = ['<!DOCTYPE html>', '<html lang="%s">' % t['lang'], '<head>', '<meta charset="utf-8">',
           '<meta name="viewport" content="width=device-width, initial-scale=1">',
           '<title>%s</title>' % html.escape(t['title']), '<style>%s</style>' % STYLE, '</head>', '<body>', '<main>',
           '<h1>%s</h1>' % html.escape(t['h1']), '<p class="lead">%s</p>' % t['intro']]
    for heading, paras in t['s']:
        out.append('<h2>%s</h2>' % html.escape(heading))
        if any(p.startswith('<kbd>') for p in paras):
            out.append('<ul>' + ''.join('<li>%s</li>' % p for p in paras) + '</ul>')
        else:
            out.extend('<p>%s</p>' % p for p in paras)
    out.append('<p>%s</p>' % t['other'])
    others = ' · '.join('<a href="%s.html" hreflang="%s">%s</a>' % (n, G[n]['lang'], html.escape(G[n]['h1']))
                        for n in names if n != name)
    out += ['<nav>%s</nav>' % others, '</main>', '</body>', '</html>', '']
    return '\n'.join(out)


def main():
    names = list(G)
    for name in names:
        with open(os.path.join(root, name + '.html'), 'w', encoding='utf-8') as f:
            f.write(page(name, G[name], names))


if __name__ == '__main__':
    main()
