"""Reads where a Windows shortcut (.lnk, the Shell Link format) points.

The target is put together from the link's shell items, each folder's and file's long name in
UTF-16, as Windows' shell resolves it. The link's ANSI path (its LinkInfo) is not read: Wine
writes it in the system's ANSI code page, where Cyrillic letters become "?", and Wine's own
IShellLink::GetPath reads that one back.
"""
import struct

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
IS_UNICODE = 0x80
HEADER_SIZE = 0x4C


def _long_name(item):
    """A file or folder item's long name: the last UTF-16 string before the item's closing
    offset, in its extension block."""
    end = len(item) - 2  # the closing WORD: where the extension block starts
    if end < 4 or item[end - 2:end] != b"\0\0":
        raise ValueError("a shell item without a long name")
    start = end - 2
    while start >= 2:
        unit = struct.unpack_from("<H", item, start - 2)[0]
        if unit < 0x20:
            break
        start -= 2
    return item[start:end - 2].decode("utf-16-le")


def _target(id_list):
    parts = []
    at = 0
    while at + 2 <= len(id_list):
        size = struct.unpack_from("<H", id_list, at)[0]
        if size == 0:
            break
        item = id_list[at:at + size]
        kind = item[2] & 0x70
        if kind == 0x20:  # a drive: "C:\" in ASCII
            parts.append(item[3:item.index(b"\0", 3)].decode("ascii").rstrip("\\"))
        elif kind == 0x30:  # a folder or a file
            parts.append(_long_name(item))
        at += size
    return "\\".join(parts)


def read(path):
    """(target, working folder) of the shortcut; the folder is empty when it names none."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"L\0\0\0":
        raise ValueError("%s is no Shell Link" % path)
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = HEADER_SIZE
    target = ""
    if flags & HAS_ID_LIST:
        size = struct.unpack_from("<H", data, at)[0]
        target = _target(data[at + 2:at + 2 + size])
        at += 2 + size
    if flags & HAS_LINK_INFO:
        at += struct.unpack_from("<I", data, at)[0]
    strings = []
    width = 2 if flags & IS_UNICODE else 1
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            text = data[at + 2:at + 2 + count * width]
            # Wine counts the closing zero in.
            strings.append(text.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0"))
            at += 2 + count * width
        else:
            strings.append("")
    return target, strings[2]
