#!/usr/bin/env python3
"""Independent reader of a UDF 2.50 image with a metadata partition: checks every descriptor's
tag (checksum, CRC-CCITT, location), the sector plan and the mirror, walks the tree and prints a
JSON summary (layout, integrity, per-entry type, size, extents, link count, FID tag blocks)."""
import json
import struct
import sys

S = 2048


def crc_ccitt(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


class Image:
    def __init__(self, path):
        self.f = open(path, "rb")
        self.f.seek(0, 2)
        self.size = self.f.tell()
        self.errors = []

    def sector(self, n, count=1):
        self.f.seek(n * S)
        return self.f.read(S * count)

    def tag(self, buf, off, want_id, want_loc, what):
        tid, ver, csum, _, serial, crc, crclen, loc = struct.unpack_from("<HHBBHHHI", buf, off)
        s = sum(buf[off:off + 16]) - buf[off + 4]
        if tid != want_id:
            self.errors.append(f"{what}: tag id {tid} != {want_id}")
            return None
        if ver != 3:
            self.errors.append(f"{what}: version {ver}")
        if (s & 0xFF) != csum:
            self.errors.append(f"{what}: checksum")
        if crc_ccitt(buf[off + 16:off + 16 + crclen]) != crc:
            self.errors.append(f"{what}: CRC")
        if loc != want_loc:
            self.errors.append(f"{what}: location {loc} != {want_loc}")
        return crclen


def timestamp(buf, off):
    tz, year, mon, day, hour, minute, sec = struct.unpack_from("<HHBBBBB", buf, off)
    return {"typetz": tz, "year": year, "month": mon, "day": day, "hour": hour, "minute": minute, "second": sec}


def parse_efe(img, buf, want_loc, what):
    img.tag(buf, 0, 266, want_loc, what)
    ftype = buf[16 + 11]
    flags = struct.unpack_from("<H", buf, 16 + 18)[0]
    perms, link = struct.unpack_from("<IH", buf, 44)
    info_len, obj_size, blocks = struct.unpack_from("<QQQ", buf, 56)
    uid = struct.unpack_from("<Q", buf, 200)[0]
    lea, lad = struct.unpack_from("<II", buf, 208)
    ads = []
    adtype = flags & 7
    p = 216 + lea
    while p < 216 + lea + lad:
        if adtype == 0:
            ln, loc = struct.unpack_from("<II", buf, p)
            ads.append([ln, loc, None])
            p += 8
        else:
            ln, loc, part = struct.unpack_from("<IIH", buf, p)
            ads.append([ln, loc, part])
            p += 16
    return {"type": ftype, "flags": flags, "perms": perms, "link": link, "size": info_len, "objsize": obj_size,
            "blocks": blocks, "uid": uid, "ads": ads, "mtime": timestamp(buf, 92)}


def main(path):
    img = Image(path)
    out = {"sectors": img.size // S}
    if img.size % S:
        img.errors.append("size not a multiple of 2048")
    for i, ident in ((16, b"BEA01"), (17, b"NSR03"), (18, b"TEA01")):
        if img.sector(i)[1:6] != ident:
            img.errors.append(f"VRS {i}")
    n = out["sectors"]
    anchors = [a for a in (256, n - 1) if a >= 0]
    rvds = None
    for a in anchors:
        buf = img.sector(a)
        img.tag(buf, 0, 2, a, f"anchor {a}")
        ml, mloc, rl, rloc = struct.unpack_from("<IIII", buf, 16)
        if (ml, mloc) != (32768, 32):
            img.errors.append("anchor main extent")
        rvds = rloc
    out["rvds"] = rvds
    info = {}
    for base in (32, rvds):
        ids = [1, 4, 5, 6, 7, 8]
        for k, tid in enumerate(ids):
            buf = img.sector(base + k)
            img.tag(buf, 0, tid, base + k, f"VDS {base}+{k}")
            if tid == 1:
                info["vid"] = buf[25:25 + buf[24 + 31] - 1].decode("latin-1")
                info["pvd_time"] = timestamp(buf, 376)
            if tid == 5:
                info["access"], info["pstart"], info["plen"] = struct.unpack_from("<III", buf, 184)
            if tid == 6:
                info["lvid_id"] = buf[85:85 + buf[84 + 127] - 1].decode("latin-1")
                info["fsd_block"], info["fsd_part"] = struct.unpack_from("<IH", buf, 252)
                info["maptable"], info["nmaps"] = struct.unpack_from("<II", buf, 264)
                m = 440 + 6
                info["meta_file"], info["mirror_file"], info["bitmap"], info["au"] = struct.unpack_from("<IIII", buf, m + 40)
                info["dup_flag"] = buf[m + 58]
    out.update(info)
    lvid = img.sector(64)
    img.tag(lvid, 0, 9, 64, "LVID")
    img.tag(img.sector(65), 0, 8, 65, "LVID terminator")
    out["integrity"] = struct.unpack_from("<I", lvid, 28)[0]
    out["next_uid"] = struct.unpack_from("<Q", lvid, 40)[0]
    out["size_table"] = list(struct.unpack_from("<II", lvid, 88))
    out["numfiles"], out["numdirs"] = struct.unpack_from("<II", lvid, 96 + 32)
    pstart = info["pstart"]
    meta = parse_efe(img, img.sector(pstart + info["meta_file"]), info["meta_file"], "metadata file")
    mirror = parse_efe(img, img.sector(pstart + info["mirror_file"]), info["mirror_file"], "mirror file")
    out["meta"], out["mirror"] = meta, mirror
    mstart = pstart + meta["ads"][0][1]
    mlen = meta["size"] // S
    out["meta_start"], out["mirror_start"], out["meta_blocks"] = mstart, pstart + mirror["ads"][0][1], mlen
    if img.sector(mstart, mlen) != img.sector(out["mirror_start"], mlen):
        img.errors.append("mirror content differs")

    def mblock(b):
        return img.sector(mstart + b)

    fsd = mblock(0)
    img.tag(fsd, 0, 256, 0, "FSD")
    out["fsid"] = fsd[305:305 + fsd[304 + 31] - 1].decode("latin-1")
    root_blk = struct.unpack_from("<I", fsd, 404)[0]
    entries = []

    def walk(blk, path):
        e = parse_efe(img, mblock(blk), blk, path or "/")
        e["path"] = path or "/"
        e["block"] = blk
        entries.append(e)
        if e["type"] != 4:
            return
        data = b"".join(img.sector(mstart + loc, (ln + S - 1) // S) for ln, loc, _ in e["ads"])[:e["size"]]
        first = e["ads"][0][1] if e["ads"] else 0
        e["fid_blocks"] = []
        p = 0
        children = []
        while p < len(data):
            l_fi = data[p + 19]
            l_iu = struct.unpack_from("<H", data, p + 36)[0]
            length = (38 + l_iu + l_fi + 3) // 4 * 4
            img.tag(data, p, 257, first + p // S, f"FID in {path or '/'} at {p}")
            e["fid_blocks"].append(first + p // S)
            chars = data[p + 19 - 1]
            icb = struct.unpack_from("<IIH", data, p + 20)
            if chars & 8 == 0:
                name = data[p + 38 + l_iu + 1:p + 38 + l_iu + l_fi].decode("latin-1")
                children.append((name, icb[1], bool(chars & 2)))
            p += length
        e["dirsize_ok"] = p == len(data)
        for name, b, _ in children:
            walk(b, f"{path}/{name}")

    walk(root_blk, "")
    out["entries"] = entries
    out["errors"] = img.errors
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
