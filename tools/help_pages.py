"""The page template and the writing of the programs' help pages (data/<program>/help).

Each page is "<context>.html": a title, a body and a link back to the program's index. A command's
page sits at 65536 + the command number, which is what the help pointer and F1 on a menu entry
open. Used by make_viewer_help.py and make_formwerk_help.py.
"""

import html
import os

COMMAND_BASE = 0x10000


def page(title, body, style, back=None):
    """A whole page; back is (href, text) of the link at its foot, or None for the index."""
    foot = f'<p><a href="{back[0]}">{back[1]}</a></p>\n' if back else ""
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>"
            f"{html.escape(title)}</title><style>{style}</style></head>\n<body>\n"
            f"<h1>{html.escape(title)}</h1>\n{body}\n{foot}</body>\n</html>\n")


def command_body(where, key, text):
    """Where a command is, its key and what it does (text is HTML)."""
    rows = f"<tr><td>Where</td><td>{html.escape(where)}</td></tr>"
    if key:
        rows += f"<tr><td>Key</td><td><kbd>{html.escape(key)}</kbd></td></tr>"
    return f"<table>{rows}</table>\n<p>{text}</p>"


def write_pages(folder, pages, owned=lambda context: True):
    """Writes {context: text} into folder and removes the pages it owns that are no longer made."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if not name.endswith(".html") or not name[:-5].isdigit():
            continue
        context = int(name[:-5])
        if owned(context) and context not in pages:
            os.remove(os.path.join(folder, name))
    for context, text in sorted(pages.items()):
        with open(os.path.join(folder, f"{context}.html"), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    print(f"{len(pages)} pages in {folder}")
