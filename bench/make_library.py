#!/usr/bin/python3
"""Sound files for the reader benchmarks, tagged with mutagen like a real collection.

  make_library.py library BASE_DIR OUT_DIR COUNT   a library from the encoded base files
  make_library.py ranges FILE...                   "FILE OFFSET LENGTH": the comment's bytes
  make_library.py empty-flac BASE_DIR OUT          base.flac, its comment block holding as many
                                                   empty entries as 16 MiB takes (4,194,301)
  make_library.py empty-ogg BASE_DIR BYTES OUT     base.ogg, its comment packet BYTES long and
                                                   of empty entries
  make_library.py evict FILE...                    takes the files' pages out of the page cache

BASE_DIR holds base.flac, base.ogg and base.opus, encoded by flac, oggenc and opusenc.
"""
import base64
import os
import random
import shutil
import struct
import sys
import uuid
import zlib

from mutagen.flac import FLAC, Picture
from mutagen.oggopus import OggOpus
from mutagen.oggvorbis import OggVorbis

GENRES = ["Rock", "Jazz", "Classical", "Electronic", "Folk", "Hip-Hop", "Ambient", "Pop"]
WORDS = "rain light river stone night summer glass paper echo garden north signal".split()


def title(rng, words):
    return " ".join(rng.choice(WORDS).capitalize() for _ in range(rng.randint(1, words)))


def collection_tags(rng, track):
    tags = {
        "title": title(rng, 5),
        "artist": title(rng, 3),
        "albumartist": title(rng, 3),
        "album": title(rng, 4),
        "date": str(rng.randint(1960, 2024)),
        "tracknumber": str(track % 14 + 1),
        "tracktotal": "14",
        "discnumber": "1",
        "genre": rng.choice(GENRES),
        "replaygain_track_gain": "%.2f dB" % rng.uniform(-12, 3),
        "replaygain_track_peak": "%.6f" % rng.uniform(0.5, 1),
        "replaygain_album_gain": "%.2f dB" % rng.uniform(-12, 3),
        "replaygain_album_peak": "%.6f" % rng.uniform(0.5, 1),
        "musicbrainz_trackid": str(uuid.UUID(int=rng.getrandbits(128))),
        "musicbrainz_albumid": str(uuid.UUID(int=rng.getrandbits(128))),
        "musicbrainz_artistid": str(uuid.UUID(int=rng.getrandbits(128))),
        "isrc": "XX%03d%07d" % (rng.randint(0, 999), rng.randint(0, 9999999)),
    }
    if rng.random() < 0.3:
        tags["composer"] = title(rng, 3)
    if rng.random() < 0.1:
        tags["lyrics"] = " ".join(rng.choice(WORDS) for _ in range(rng.randint(200, 600)))
    return tags


def cover(rng):
    picture = Picture()
    picture.type = 3
    picture.mime = "image/jpeg"
    picture.desc = "cover"
    picture.width = picture.height = 500
    picture.depth = 24
    picture.data = b"\xff\xd8\xff\xe0" + rng.randbytes(rng.randint(75_000, 375_000))
    return picture


def tag_ogg(kind, path, tags, picture):
    audio = (OggVorbis if kind == "ogg" else OggOpus)(path)
    for key, value in tags.items():
        audio[key] = [value]
    if picture:
        audio["metadata_block_picture"] = [base64.b64encode(picture.write()).decode("ascii")]
    audio.save()


def tag_flac(path, tags, picture, picture_first):
    audio = FLAC(path)
    for key, value in tags.items():
        audio[key] = [value]
    if picture:
        audio.add_picture(picture)
        if picture_first:
            # Some taggers write the picture ahead of the comments.
            blocks = audio.metadata_blocks
            blocks.insert(1, blocks.pop())
    audio.save()


def library(base, out, count):
    rng = random.Random(11)
    os.makedirs(out, exist_ok=True)
    # 45% FLAC, 33% Vorbis, 22% Opus; a picture on 25% of the FLAC and 20% of the Ogg files.
    flac, vorbis = count * 45 // 100, count * 33 // 100
    opus = count - flac - vorbis
    files = []
    for kind, number, share in (("flac", flac, 25), ("ogg", vorbis, 20), ("opus", opus, 20)):
        pictures = number * share // 100
        files += [(kind, True)] * pictures + [(kind, False)] * (number - pictures)
    rng.shuffle(files)
    for i, (kind, with_picture) in enumerate(files):
        name = "%04d-%s%s.%s" % (i, kind, "-picture" if with_picture else "", kind)
        path = os.path.join(out, name)
        shutil.copyfile(os.path.join(base, "base." + kind), path)
        tags = collection_tags(rng, i)
        picture = cover(rng) if with_picture else None
        if kind == "flac":
            tag_flac(path, tags, picture, rng.random() < 0.5)
        else:
            tag_ogg(kind, path, tags, picture)


def flac_range(data):
    pos = 4
    while pos + 4 <= len(data):
        head = data[pos]
        length = int.from_bytes(data[pos + 1:pos + 4], "big")
        if head & 0x7F == 4:
            return pos + 4, length
        if head & 0x80:
            break
        pos += 4 + length
    raise ValueError("no comment block")


def ogg_range(data):
    """From the comment packet's first byte to its last, page headers between included."""
    pos, serial, packet, start = 0, None, 0, None
    while pos + 27 <= len(data):
        segments = data[pos + 26]
        lacing = data[pos + 27:pos + 27 + segments]
        page_serial = struct.unpack_from("<I", data, pos + 14)[0]
        body = pos + 27 + segments
        serial = page_serial if serial is None else serial
        if page_serial == serial:
            for value in lacing:
                if packet == 1 and start is None:
                    start = body
                body += value
                if value < 255:
                    if packet == 1:
                        return start, body - start
                    packet += 1
        pos = pos + 27 + segments + sum(lacing)
    raise ValueError("no comment packet")


def ranges(paths):
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        offset, length = flac_range(data) if data[:4] == b"fLaC" else ogg_range(data)
        print(path, offset, length)


def flac_blocks(data):
    """The metadata blocks of a FLAC file as (type, body), and where the audio starts."""
    pos, blocks = 4, []
    while True:
        head = data[pos]
        length = int.from_bytes(data[pos + 1:pos + 4], "big")
        blocks.append((head & 0x7F, data[pos + 4:pos + 4 + length]))
        pos += 4 + length
        if head & 0x80:
            return blocks, pos


def empty_flac(base, out):
    data = open(os.path.join(base, "base.flac"), "rb").read()
    blocks, audio = flac_blocks(data)
    kept = [(kind, body) for kind, body in blocks if kind not in (1, 4)]  # no padding, no comments
    count = ((1 << 24) - 1 - 8) // 4
    comments = struct.pack("<II", 0, count) + bytes(4 * count)
    kept.append((4, comments))
    with open(out, "wb") as f:
        f.write(b"fLaC")
        for i, (kind, body) in enumerate(kept):
            last = 0x80 if i == len(kept) - 1 else 0
            f.write(bytes([kind | last]) + len(body).to_bytes(3, "big") + body)
        f.write(data[audio:])


REVERSED = bytes(int("{:08b}".format(i)[::-1], 2) for i in range(256))


def ogg_crc(page):
    """The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, not reflected, no start or end
    value) from zlib's reflected one: on bit-reversed bytes, less its start and end values."""
    reversed_page = page.translate(REVERSED)
    raw = zlib.crc32(reversed_page) ^ zlib.crc32(bytes(len(page)))
    return int("{:032b}".format(raw)[::-1], 2)


def ogg_pages(data):
    pos = 0
    while pos < len(data):
        segments = data[pos + 26]
        size = 27 + segments + sum(data[pos + 27:pos + 27 + segments])
        yield data[pos:pos + size]
        pos += size


def sealed(page):
    page = page[:22] + bytes(4) + page[26:]
    return page[:22] + struct.pack("<I", ogg_crc(page)) + page[26:]


def empty_ogg(base, size, out):
    """base.ogg's identification page, a comment packet of size bytes holding only empty
    entries (header, vendor "", count, framing bit), then base.ogg's setup header and audio,
    renumbered."""
    pages = list(ogg_pages(open(os.path.join(base, "base.ogg"), "rb").read()))
    assert ogg_crc(sealed(pages[0])[:22] + bytes(4) + pages[0][26:]) == \
        struct.unpack_from("<I", pages[0], 22)[0], "checksum"
    count = (size - 7 - 8 - 1) // 4
    packet = b"\x03vorbis" + struct.pack("<II", 0, count) + bytes(4 * count) + b"\x01"
    serial = struct.unpack_from("<I", pages[0], 14)[0]
    # The second page of base.ogg holds its comment and setup packets; the setup packet is
    # its last one.
    second = pages[1]
    lacing = list(second[27:27 + second[26]])
    ends = [i for i, v in enumerate(lacing) if v < 255]
    setup_from = 27 + len(lacing) + sum(lacing[:ends[0] + 1])
    setup = second[setup_from:]
    setup_lacing = lacing[ends[0] + 1:]
    out_pages, sequence = [pages[0]], 1
    laced = [255] * (len(packet) // 255) + [len(packet) % 255]
    pos, continued = 0, False
    while laced:
        run, laced = laced[:255], laced[255:]
        body = packet[pos:pos + sum(run)]
        pos += len(body)
        header = struct.pack("<4sBBqIII", b"OggS", 0, 1 if continued else 0, 0, serial, sequence, 0)
        out_pages.append(sealed(header + bytes([len(run)]) + bytes(run) + body))
        sequence += 1
        continued = run[-1] == 255
    header = struct.pack("<4sBBqIII", b"OggS", 0, 0, 0, serial, sequence, 0)
    out_pages.append(sealed(header + bytes([len(setup_lacing)]) + bytes(setup_lacing) + setup))
    sequence += 1
    for page in pages[2:]:
        out_pages.append(sealed(page[:18] + struct.pack("<I", sequence) + page[22:]))
        sequence += 1
    with open(out, "wb") as f:
        f.write(b"".join(out_pages))


def evict(paths):
    for path in paths:
        fd = os.open(path, os.O_RDONLY)
        try:
            os.fdatasync(fd)
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "library":
        library(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif command == "ranges":
        ranges(sys.argv[2:])
    elif command == "empty-flac":
        empty_flac(sys.argv[2], sys.argv[3])
    elif command == "empty-ogg":
        empty_ogg(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    elif command == "evict":
        evict(sys.argv[2:])
