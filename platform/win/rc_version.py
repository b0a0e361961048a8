#!/usr/bin/env python3
"""Compiles the VERSIONINFO block of a resource script into a version resource.

    rc_version.py SCRIPT.rc OUTPUT.c [OUTPUT.bin]

The block is written in the layout of a version resource (nodes of length, value length, type,
UTF-16 key and value, children, each on a four-byte boundary of the block): the fixed file
information under "VS_VERSION_INFO", then the StringFileInfo tables and the VarFileInfo values
of the script. OUTPUT.c puts those bytes into the ELF section ".qm_version" of the program or
library it is compiled into (a section that is not loaded: the version calls read it from the
file). OUTPUT.bin gets the bare block. Scripts are UTF-8; a trailing "\\0" of a text is dropped,
since every text gets its NUL.
"""
import re
import struct
import sys

SECTION = ".qm_version"
FIXED = ["FILEVERSION", "PRODUCTVERSION", "FILEFLAGSMASK", "FILEFLAGS", "FILEOS", "FILETYPE", "FILESUBTYPE"]
TOKEN = re.compile(r'\s+|//[^\n]*|/\*.*?\*/|"(?:[^"\\]|\\.|"")*"|0[xX][0-9A-Fa-f]+[lL]?|\d+[lL]?|\w+|\S', re.S)
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "a": "\a"}


class ScriptError(Exception):
    pass


def tokens(text):
    for m in TOKEN.finditer(text):
        t = m.group(0)
        if t.isspace() or t.startswith("//") or t.startswith("/*"):
            continue
        yield t


def unquote(t):
    body, out, i = t[1:-1], [], 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        elif c == '"' and body[i + 1:i + 2] == '"':
            out.append('"')
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def number(t):
    t = t.rstrip("lL")
    return int(t, 16) if t[:2].lower() == "0x" else int(t)


class Parser:
    def __init__(self, text):
        # Preprocessor lines other than the text of the block are not the compiler's business.
        lines = [line for line in text.splitlines() if not line.lstrip().startswith("#")]
        self.toks = list(tokens("\n".join(lines)))
        self.i = 0

    def peek(self):
        return self.toks[self.i] if self.i < len(self.toks) else None

    def take(self):
        t = self.peek()
        if t is None:
            raise ScriptError("the VERSIONINFO block ends too early")
        self.i += 1
        return t

    def expression(self):
        """A number, or numbers joined by "|"."""
        value = number(self.take())
        while self.peek() == "|":
            self.take()
            value |= number(self.take())
        return value

    def find_block(self):
        for k in range(1, len(self.toks)):
            if self.toks[k].upper() == "VERSIONINFO":
                self.i = k + 1
                return True
        return False

    def fixed(self):
        values = {}
        while self.peek() is not None and self.peek().upper() not in ("BEGIN", "{"):
            name = self.take().upper()
            if name not in FIXED:
                raise ScriptError("unknown VERSIONINFO statement " + name)
            parts = [self.expression()]
            while self.peek() == ",":
                self.take()
                parts.append(self.expression())
            values[name] = parts
        return values

    def body(self):
        """The entries between BEGIN and END: ("block", key, children) or ("value", key, items)."""
        if self.take().upper() not in ("BEGIN", "{"):
            raise ScriptError("BEGIN expected")
        entries = []
        while self.peek() is not None and self.peek().upper() not in ("END", "}"):
            kind = self.take().upper()
            key = self.take()
            if not key.startswith('"'):
                raise ScriptError("a quoted name expected after " + kind)
            key = unquote(key)
            if kind == "BLOCK":
                entries.append(("block", key, self.body()))
            elif kind == "VALUE":
                items = []
                while self.peek() == ",":
                    self.take()
                    t = self.take()
                    if t.startswith('"'):
                        text = unquote(t)
                        while self.peek() is not None and self.peek().startswith('"'):
                            text += unquote(self.take())
                        items.append(text)
                    else:
                        items.append((number(t), t[-1:] in "lL"))
                entries.append(("value", key, items))
            else:
                raise ScriptError("BLOCK or VALUE expected, not " + kind)
        self.take()
        return entries


def pad(b):
    return b + b"\0" * (-len(b) % 4)


def node(key, value, value_length, value_type, children=()):
    body = pad(struct.pack("<HHH", 0, 0, 0) + (key + "\0").encode("utf-16-le"))
    body += value
    for child in children:
        body = pad(body) + child
    if len(body) > 0xFFFF:
        raise ScriptError("the version block is longer than 65535 bytes")
    return struct.pack("<HHH", len(body), value_length, value_type) + body[6:]


def entry(e):
    kind, key, rest = e
    if kind == "block":
        return node(key, b"", 0, 1, [entry(c) for c in rest])
    texts = [x for x in rest if isinstance(x, str)]
    if texts:
        text = "".join(texts).rstrip("\0") + "\0"
        data = text.encode("utf-16-le")
        return node(key, data, len(data) // 2, 1)
    data = b"".join(struct.pack("<L" if wide else "<H", v) for v, wide in rest)
    return node(key, data, len(data), 0)


def fixed_info(values):
    def version(name):
        v = (values.get(name, []) + [0, 0, 0, 0])[:4]
        return (v[0] << 16) | v[1], (v[2] << 16) | v[3]

    def one(name, default=0):
        return values.get(name, [default])[0]

    fms, fls = version("FILEVERSION")
    pms, pls = version("PRODUCTVERSION")
    return struct.pack("<13L", 0xFEEF04BD, 0x00010000, fms, fls, pms, pls, one("FILEFLAGSMASK", 0x3F),
                       one("FILEFLAGS"), one("FILEOS", 0x4), one("FILETYPE", 0x1), one("FILESUBTYPE"), 0, 0)


def compile_script(text):
    p = Parser(text)
    if not p.find_block():
        raise ScriptError("no VERSIONINFO block")
    values = p.fixed()
    children = [entry(e) for e in p.body()]
    return node("VS_VERSION_INFO", fixed_info(values), 52, 0, children)


def c_source(block, script):
    lines = ["/* The version resource of %s, written by rc_version.py. */" % script.replace("*/", "* /"),
             "__asm__(\".pushsection %s,\\\"\\\",@progbits\\n\"" % SECTION]
    for k in range(0, len(block), 16):
        lines.append('        ".byte %s\\n"' % ",".join("0x%02x" % b for b in block[k:k + 16]))
    lines.append('        ".popsection\\n");')
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    script = sys.argv[1]
    with open(script, encoding="utf-8") as f:
        try:
            block = compile_script(f.read())
        except (ScriptError, ValueError) as e:
            sys.exit("%s: %s" % (script, e))
    with open(sys.argv[2], "w", encoding="ascii") as f:
        f.write(c_source(block, script.rsplit("/", 1)[-1]))
    if len(sys.argv) == 4:
        with open(sys.argv[3], "wb") as f:
            f.write(block)


if __name__ == "__main__":
    main()
