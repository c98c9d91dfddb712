#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""read-lnk.py FILE.lnk: prints a Windows shortcut's target, working folder,
arguments and icon, one "name=value" line each (MS-SHLLINK)."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, \
    HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = (1 << i for i in range(8))
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def read(data):
    if len(data) < 76 or struct.unpack_from("<I", data)[0] != 76 or data[4:20] != LINK_CLSID:
        raise ValueError("not a shell link")
    flags, = struct.unpack_from("<I", data, 20)
    icon_index, = struct.unpack_from("<i", data, 56)
    pos = 76
    if flags & HAS_ID_LIST:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    fields = {"icon_index": str(icon_index)}
    if flags & HAS_LINK_INFO:
        size, header, info_flags, _, base_off = struct.unpack_from("<IIIII", data, pos)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:
                off, = struct.unpack_from("<I", data, pos + 28)
                end = data.index(b"\0\0", pos + off)
                end += (end - pos - off) % 2
                fields["target"] = data[pos + off:end].decode("utf-16-le")
            else:
                end = data.index(b"\0", pos + base_off)
                fields["target"] = data[pos + base_off:end].decode("cp1252")
        pos += size
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count, = struct.unpack_from("<H", data, pos)
            pos += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[pos:pos + count * width]
            fields[name] = raw.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
            pos += count * width
    return fields


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        for key, value in read(f.read()).items():
            print(f"{key}={value}")
