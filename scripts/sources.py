#!/usr/bin/env python3
"""Source lists of the CMake files under src/.

  scripts/sources.py --write   turns a file(GLOB <var> ... <patterns>) source list into an
                               explicit set(<var> ...) of the files it matches (for a new
                               library written with a glob first)
  scripts/sources.py --check   fails when a source file under src/ is named by no
                               CMakeLists.txt of its folder or a folder above it, when an
                               include leaves its library's links, or when a shell room
                               includes a room after it (SHELL_ROOMS)
  scripts/sources.py --self-test  plants wrong-way includes in a small tree and fails
                               unless the include check finds each of them
"""
import fnmatch
import glob
import os
import re
import subprocess
import sys
import tempfile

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


# The shell's rooms, lowest first: a room includes only itself and the rooms before it.
SHELL_ROOMS = ['controls', 'frame', 'grid', 'shapes']
TARGET = re.compile(r'add_(?:library|executable)\((\w+)')
LINKS = re.compile(r'target_link_libraries\((\w+)([^)]*)\)')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_files(root):
    for d, dirs, names in os.walk(os.path.join(root, 'src')):
        dirs.sort()
        for n in sorted(names):
            if n.endswith(SOURCE_EXT):
                yield os.path.relpath(os.path.join(d, n), root)


def libraries(root):
    """Folder (relative to root) -> its library, and library -> every library it may include."""
    owner, links = {}, {}
    for d, dirs, names in os.walk(os.path.join(root, 'src')):
        dirs.sort()
        if 'CMakeLists.txt' not in names:
            continue
        text = open(os.path.join(d, 'CMakeLists.txt'), encoding='utf-8').read()
        text = re.sub(r'#.*', '', text)
        targets = TARGET.findall(text)
        if targets:
            owner[os.path.relpath(d, root)] = targets[0]
        for target, args in LINKS.findall(text):
            links.setdefault(target, set()).update(
                a for a in args.split() if a not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
    reach = {}

    def closure(lib, seen=()):
        if lib not in reach:
            out = {lib}
            for dep in links.get(lib, ()):
                if dep not in seen:
                    out |= closure(dep, seen + (lib,))
            reach[lib] = out
        return reach[lib]

    return owner, {lib: closure(lib) for lib in set(owner.values())}


def library_of(path, owner):
    folder = os.path.dirname(path)
    while folder.startswith('src'):
        if folder in owner:
            return owner[folder]
        folder = os.path.dirname(folder)
    return None


def room_of(path):
    parts = path.split(os.sep)
    if parts[:2] != ['src', 'shell']:
        return None
    return parts[2] if len(parts) > 3 else ''


def include_faults(root):
    owner, allowed = libraries(root)
    faults = []
    for f in source_files(root):
        lib = library_of(f, owner)
        room = room_of(f)
        if room is not None and room not in SHELL_ROOMS:
            faults.append('%s: in no room of the shell (%s)' % (f, ', '.join(SHELL_ROOMS)))
            room = None
        text = open(os.path.join(root, f), encoding='utf-8', errors='replace').read()
        for inc in INCLUDE.findall(text):
            target = next((t for t in (os.path.normpath(os.path.join(os.path.dirname(f), inc)),
                                       os.path.normpath(os.path.join('src', inc)))
                           if os.path.isfile(os.path.join(root, t))), None)
            if target is None:
                continue  # generated or outside src/
            dep = library_of(target, owner)
            if lib and dep and dep not in allowed.get(lib, {lib}):
                faults.append('%s: includes %s of %s, which %s does not link' % (f, inc, dep, lib))
            dep_room = room_of(target)
            if room in SHELL_ROOMS and dep_room in SHELL_ROOMS and \
                    SHELL_ROOMS.index(dep_room) > SHELL_ROOMS.index(room):
                faults.append('%s: room %s includes %s of the later room %s' % (f, room, inc, dep_room))
    return faults


def check_includes():
    faults = include_faults(ROOT)
    for f in faults:
        print(f)
    return 1 if faults else 0


def self_test():
    """A tree of two libraries and the shell's rooms: sound, then with each wrong way planted."""
    files = {
        'src/platform/CMakeLists.txt': 'add_library(hrms_platform STATIC a.cpp)\n',
        'src/platform/Db.h': '#pragma once\n',
        'src/shell/CMakeLists.txt':
            'add_library(hrms_shell STATIC x)\ntarget_link_libraries(hrms_shell PUBLIC hrms_platform Qt6::Core)\n',
        'src/shell/controls/Look.h': '#pragma once\n#include "platform/Db.h"\n',
        'src/shell/frame/Shell.h': '#pragma once\n#include "shell/controls/Look.h"\n',
        'src/shell/grid/Grid.h': '#pragma once\n#include "shell/frame/Shell.h"\n#include "ui_Grid.h"\n',
        'src/shell/shapes/Report.cpp': '#include "shell/grid/Grid.h"\n#include "Report.moc"\n',
        'src/wip/CMakeLists.txt': 'add_library(hrms_wip STATIC x)\ntarget_link_libraries(hrms_wip PUBLIC hrms_shell)\n',
        'src/wip/Lot.cpp': '#include "shell/shapes/Report.h"\n#include "platform/Db.h"\n',
        'src/shell/shapes/Report.h': '#pragma once\n',
    }
    planted = [
        ('src/shell/frame/Shell.h', '#include "shell/grid/Grid.h"\n', 'later room grid'),
        ('src/shell/controls/Look.h', '#include "shell/shapes/Report.h"\n', 'later room shapes'),
        ('src/platform/Db.h', '#include "shell/frame/Shell.h"\n', 'which hrms_platform does not link'),
        ('src/shell/grid/Grid.h', '#include "wip/Lot.h"\n', 'which hrms_shell does not link'),
        ('src/shell/screens/Login.cpp', '#include "shell/frame/Shell.h"\n', 'in no room'),
    ]
    files['src/wip/Lot.h'] = '#pragma once\n'
    failed = 0
    for plant in [None] + planted:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), 'a', encoding='utf-8') as out:
                    out.write(text)
            if plant:
                os.makedirs(os.path.dirname(os.path.join(root, plant[0])), exist_ok=True)
                with open(os.path.join(root, plant[0]), 'a', encoding='utf-8') as out:
                    out.write(plant[1])
            faults = include_faults(root)
            if plant is None and faults:
                print('self-test: the sound tree is faulted:', faults)
                failed = 1
            elif plant and not (len(faults) == 1 and plant[2] in faults[0] and faults[0].startswith(plant[0])):
                print('self-test: %s planted in %s, found %s' % (plant[1].strip(), plant[0], faults))
                failed = 1
    if not failed:
        print('self-test: every planted include found')
    return failed


if __name__ == '__main__':
    if sys.argv[1:] == ['--write']:
        write()
    elif sys.argv[1:] == ['--check']:
        sys.exit(check() | check_includes())
    elif sys.argv[1:] == ['--self-test']:
        sys.exit(self_test())
    else:
        sys.exit(__doc__)
