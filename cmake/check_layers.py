#!/usr/bin/env python3
"""Fails when a source file of src/ includes a header of a layer it may not use (cmake/layers.txt)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
layers = {}
for line in (root / "cmake" / "layers.txt").read_text().splitlines():
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    name, _, below = line.partition(":")
    layers[name.strip()] = set(below.split()) | {name.strip()}

include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
faults = []
for path in sorted((root / "src").rglob("*")):
    if path.suffix not in (".h", ".cpp") or not path.is_file():
        continue
    layer = path.relative_to(root / "src").parts[0]
    if layer not in layers:
        faults.append(f"{path.relative_to(root)}: folder src/{layer} is not in cmake/layers.txt")
        continue
    for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = include.match(text)
        if match and (root / "src" / match.group(1)).is_dir() and match.group(1) not in layers[layer]:
            faults.append(f"{path.relative_to(root)}:{number}: {layer}/ may not include {match.group(1)}/ "
                          f"(see cmake/layers.txt)")
for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
