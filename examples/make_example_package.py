#!/usr/bin/env python3
"""Builds examples/packages/NAME.zip from each folder examples/packages/NAME/
(manifest, exercise, guided solution, sample problem). Run it after changing a member."""
import os
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
packages = os.path.join(here, "packages")
for package in sorted(os.listdir(packages)):
    src = os.path.join(packages, package)
    if not os.path.isdir(src):
        continue
    out = src + ".zip"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(os.listdir(src)):
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(src, name), "rb") as f:
                z.writestr(info, f.read())
    print(out)
