#!/usr/bin/python3
"""Sound files for the reader benchmarks, tagged with mutagen like a real collection.

  make_library.py library BASE_DIR OUT_DIR COUNT   a library from the encoded base files
  make_library.py ranges FILE...                   "FILE OFFSET LENGTH": the comment's bytes

BASE_DIR holds base.flac, base.ogg and base.opus, encoded by flac, oggenc and opusenc.
"""
import base64
import os
import random
import shutil
import struct
import sys
import uuid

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


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "library":
        library(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif command == "ranges":
        ranges(sys.argv[2:])
