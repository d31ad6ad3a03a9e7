#!/usr/bin/env python3
"""Source lists of the CMake files under src/.

  scripts/sources.py --write   turns a file(GLOB <var> ... <patterns>) source list into an
                               explicit set(<var> ...) of the files it matches (for a new
                               library written with a glob first)
  scripts/sources.py --check   fails when a source file under src/ is named by no
                               CMakeLists.txt of its folder or a folder above it
"""
import fnmatch
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_EXT = ('.cpp', '.h', '.c', '.qrc')
GLOB = re.compile(r'file\((GLOB|GLOB_RECURSE)\s+(\w+)\s+((?:CONFIGURE_DEPENDS\s+)?)([^)]*)\)')


def cmake_files():
    out = subprocess.run(['git', 'ls-files', 'src/*CMakeLists.txt', 'src/CMakeLists.txt'], cwd=ROOT,
                         capture_output=True, text=True, check=True).stdout.split()
    return sorted(set(out))


def write():
    for rel in cmake_files():
        path = os.path.join(ROOT, rel)
        folder = os.path.dirname(path)
        text = open(path, encoding='utf-8').read()

        def explicit(m):
            kind, var, _, patterns = m.groups()
            pats = patterns.split()
            if any(p in ('RELATIVE', 'LIST_DIRECTORIES') or '$' in p and 'CMAKE_CURRENT_SOURCE_DIR' not in p
                   for p in pats):
                return m.group(0)  # not a source list of this folder
            files = set()
            for p in pats:
                p = p.replace('${CMAKE_CURRENT_SOURCE_DIR}/', '')
                if kind == 'GLOB_RECURSE':
                    for d, _, names in os.walk(folder):
                        files.update(os.path.relpath(os.path.join(d, n), folder)
                                     for n in fnmatch.filter(names, p))
                else:
                    files.update(os.path.relpath(f, folder) for f in glob.glob(os.path.join(folder, p)))
            if not files:
                return m.group(0)
            return 'set(%s\n  %s)' % (var, '\n  '.join(sorted(files)))

        new = GLOB.sub(explicit, text)
        if new != text:
            open(path, 'w', encoding='utf-8').write(new)
            print('listed', rel)


def check():
    tracked = subprocess.run(['git', 'ls-files', 'src'], cwd=ROOT, capture_output=True, text=True,
                             check=True).stdout.split()
    lists = {}
    missing = []
    for f in tracked:
        if not f.endswith(SOURCE_EXT):
            continue
        folder = os.path.dirname(f)
        found = False
        while folder.startswith('src') and not found:
            cm = os.path.join(folder, 'CMakeLists.txt')
            if cm not in lists:
                p = os.path.join(ROOT, cm)
                lists[cm] = set(open(p, encoding='utf-8').read().split()) if os.path.exists(p) else set()
            rel = os.path.relpath(f, folder)
            found = any(tok.rstrip(')') == rel for tok in lists[cm])
            folder = os.path.dirname(folder)
        if not found:
            missing.append(f)
    for f in missing:
        print('not in any source list:', f)
    return 1 if missing else 0


if __name__ == '__main__':
    if sys.argv[1:] == ['--write']:
        write()
    elif sys.argv[1:] == ['--check']:
        sys.exit(check())
    else:
        sys.exit(__doc__)
