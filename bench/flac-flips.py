#!/usr/bin/env python3
"""Flips, one at a time, every bit of the first byte (last flag and type) of each FLAC
metadata block header up to the comment block, in the FLAC fixtures and in files made
like them by flac and metaflac, and counts what velmora-tags makes of each: the whole
list read again, an empty or other list read whole (a patch that would drop entries still
in the file), or a refusal. With a second program, counts the same for it; metaflac's own
refusals are counted beside them.

Usage: bench/flac-flips.py VELMORA_TAGS [OTHER_VELMORA_TAGS]   (needs flac and metaflac)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures")


def run(*args, **kw):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **kw)


def encode(work, name, flac_options=(), steps=()):
    """A quarter second of silence encoded by flac, then changed by metaflac, step by step."""
    path = os.path.join(work, name)
    run("flac", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed",
        "--channels=1", "--bps=16", "--sample-rate=8000", *flac_options, "-o", path,
        os.path.join(work, "silence.raw"))
    for step in steps:
        run("metaflac", *step, path)
    return path


def made_like_fixtures(work):
    with open(os.path.join(work, "silence.raw"), "wb") as f:
        f.write(bytes(4000))
    with open(os.path.join(work, "cover.bin"), "wb") as f:
        f.write(b"P" * 3000)
    with open(os.path.join(work, "one.cue"), "w") as f:
        f.write('FILE "a.wav" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n')
    picture = ("--import-picture-from=3|image/png|cover|1x1x24/0|" + os.path.join(work, "cover.bin"),)
    cue = ("--import-cuesheet-from=" + os.path.join(work, "one.cue"),)
    no_comments = ("--remove", "--block-type=VORBIS_COMMENT")
    tags = ("--set-tag=TITLE=Rain", "--set-tag=ARTIST=Ana")
    many = tuple("--set-tag=TAG%d=value %d" % (i, i) for i in range(12))
    files = []
    for padding in ("--no-padding", "--padding=64", "--padding=8192"):
        for seek in ((), ("--no-seektable",)):
            name = "tags%s%s.flac" % (padding.replace("=", ""), "".join(seek))
            files.append(encode(work, name, (padding, *seek, "-T", "TITLE=Rain", "-T", "ARTIST=Ana")))
    files.append(encode(work, "one-tag.flac", ("--no-padding", "-T", "TITLE=Rain")))
    files.append(encode(work, "many-tags.flac", ("--no-padding",), [("--remove-all-tags",), many]))
    files.append(encode(work, "empty-list.flac", ("--no-padding",), [("--remove-all-tags",)]))
    files.append(encode(work, "picture-first.flac", ("--no-padding",), [no_comments, picture, tags]))
    files.append(encode(work, "picture-last.flac", ("--no-padding", "-T", "TITLE=Rain"), [picture]))
    files.append(encode(work, "cuesheet-first.flac", ("--no-padding",), [no_comments, cue, tags]))
    files.append(encode(work, "cuesheet-last.flac", ("--no-padding", "-T", "TITLE=Rain"), [cue]))
    files.append(encode(work, "picture-cuesheet-first.flac", ("--no-padding",),
                        [no_comments, picture, cue, tags]))
    files.append(encode(work, "padding-first.flac", ("--no-padding",),
                        [no_comments, ("--add-padding=32",), tags]))
    files.append(encode(work, "three-pictures-first.flac", ("--padding=16",),
                        [no_comments, picture, picture, picture, tags]))
    files.append(encode(work, "seekpoints.flac", ("--no-padding", "-S", "10x", "-T", "TITLE=Rain")))
    # Untagged: the comment block taken out by metaflac, its place left as padding or not.
    drop = ("--remove", "--block-type=VORBIS_COMMENT", "--dont-use-padding")
    files.append(encode(work, "untagged.flac", ("--no-padding",), [drop]))
    files.append(encode(work, "untagged-padding.flac", ("--padding=64",), [no_comments]))
    files.append(encode(work, "untagged-picture.flac", ("--no-padding",), [drop, picture]))
    files.append(encode(work, "untagged-cuesheet.flac", ("--no-padding",), [drop, cue]))
    with open(os.path.join(work, "silence.raw"), "wb"):
        pass
    files.append(encode(work, "untagged-no-samples.flac", ("--no-padding",), [drop]))
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith(".flac"):
            files.append(shutil.copy(os.path.join(FIXTURES, name), os.path.join(work, "fixture-" + name)))
    return files


def headers_to_comments(data):
    """The offsets of the block headers up to the comment block's; none without one."""
    offsets, offset = [], 4
    while offset + 4 <= len(data):
        offsets.append(offset)
        if data[offset] & 0x7F == 4:
            return offsets
        if data[offset] & 0x80:
            break
        offset += 4 + int.from_bytes(data[offset + 1:offset + 4], "big")
    return []


def records(program, paths):
    out = subprocess.run([program, "--json", *paths], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout
    return [json.loads(line) for line in out.splitlines()]


def main():
    programs = sys.argv[1:]
    if not programs:
        sys.exit(__doc__)
    work = tempfile.mkdtemp()
    try:
        flips = []  # (file, flipped path)
        untagged = []
        for path in made_like_fixtures(work):
            data = open(path, "rb").read()
            headers = headers_to_comments(data)
            if not headers:
                untagged.append(path)
                continue
            for header in headers:
                for bit in range(8):
                    flipped = bytearray(data)
                    flipped[header] ^= 1 << bit
                    name = "%s.%d.%d.flac" % (path, header, bit)
                    open(name, "wb").write(flipped)
                    flips.append((path, name))
        originals = sorted({path for path, _ in flips})
        refused_by_metaflac = sum(
            subprocess.run(["metaflac", "--list", name], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL).returncode != 0 for _, name in flips)
        print("%d tagged files, %d flips; metaflac --list refuses %d" %
              (len(originals), len(flips), refused_by_metaflac))
        for program in programs:
            whole = {r["file"]: r for r in records(program, originals)}
            assert all(r["status"] == "read" for r in whole.values())
            counts = {"same list": 0, "entries dropped": 0, "refused": 0}
            for record, (path, _) in zip(records(program, [name for _, name in flips]), flips):
                if record["status"] != "read":
                    counts["refused"] += 1
                elif record["entries"] == whole[path]["entries"]:
                    counts["same list"] += 1
                else:
                    counts["entries dropped"] += 1
            plain = records(program, untagged)
            untagged_read = sum(r["status"] == "read" and not r["entries"] for r in plain)
            print("%s: read whole with the same list %d, read whole with entries dropped %d, "
                  "refused %d; untagged files read as empty lists: %d of %d" %
                  (program, counts["same list"], counts["entries dropped"], counts["refused"],
                   untagged_read, len(untagged)))
    finally:
        shutil.rmtree(work)


main()
