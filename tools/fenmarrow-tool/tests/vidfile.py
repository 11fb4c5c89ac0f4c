"""Independent reader and writer of the ".vid" project file, written from the file's table:
u32 track count; per track GUID (memory order), effect-chain size S and S-4 more bytes when
S > 4, f32 gain, u32 height, archive string title, u32 clip count; per clip archive string path,
four i64 (begin, end, crop begin, crop end), u32 transition. Archive strings: u8 length below
255, 0xFF + u16 below 65534, 0xFF 0xFFFF + u32 otherwise; the UTF-16 form is 0xFF 0xFFFE and then
a length as above counted in 16-bit units."""
import struct
import uuid

VIDEO = "19E1A2BB-800A-4879-8551-641C3D735E43"
AUDIO = "14F01F66-9ED9-43B3-9D37-ABFFF57BEC21"


def guid_bytes(text):
    return uuid.UUID(text).bytes_le


def length_prefix(n):
    if n < 0xFF:
        return struct.pack("<B", n)
    if n < 0xFFFE:
        return struct.pack("<BH", 0xFF, n)
    return struct.pack("<BHI", 0xFF, 0xFFFF, n)


def string8(text):
    raw = text.encode("utf-8")
    return length_prefix(len(raw)) + raw


def string16(text):
    raw = text.encode("utf-16-le")
    return struct.pack("<BH", 0xFF, 0xFFFE) + length_prefix(len(raw) // 2) + raw


def track(kind, height, title, clips=(), gain=1.0, effects=None, wide_title=False):
    """kind "video"/"audio"; effects None (size 0), or the bytes after the 4-byte size, or an int
    written as the lone size field."""
    out = guid_bytes(VIDEO if kind == "video" else AUDIO)
    if effects is None:
        out += struct.pack("<I", 0)
    elif isinstance(effects, int):
        out += struct.pack("<I", effects)
    else:
        out += struct.pack("<I", len(effects) + 4) + effects
    out += struct.pack("<fI", gain, height)
    out += string16(title) if wide_title else string8(title)
    out += struct.pack("<I", len(clips))
    for c in clips:
        out += string8(c["path"])
        out += struct.pack("<qqqqI", c["begin"], c["end"], c["crop_begin"], c["crop_end"], c.get("transition", 0))
    return out


def project(tracks, count=None):
    return struct.pack("<I", len(tracks) if count is None else count) + b"".join(tracks)


def new_project_tracks():
    return [track("video", 120, "Pista de vídeo")] + [track("audio", 60, f"Pista de audio {i}") for i in range(1, 7)]


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("truncated at %d" % self.pos)
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def unpack(self, fmt):
        return struct.unpack("<" + fmt, self.take(struct.calcsize("<" + fmt)))

    def string(self):
        (n,) = self.unpack("B")
        wide = False
        if n == 0xFF:
            (w,) = self.unpack("H")
            if w == 0xFFFE:
                wide = True
                (n,) = self.unpack("B")
                if n == 0xFF:
                    (w,) = self.unpack("H")
            if n == 0xFF:
                n = w if w < 0xFFFF else self.unpack("I")[0]
        if wide:
            return self.take(2 * n).decode("utf-16-le")
        return self.take(n).decode("utf-8")


def read(data):
    r = Reader(data)
    (count,) = r.unpack("I")
    tracks = []
    for _ in range(count):
        kind = {guid_bytes(VIDEO): "video", guid_bytes(AUDIO): "audio"}.get(r.take(16), "?")
        (size,) = r.unpack("I")
        effects = (struct.pack("<I", size) + r.take(size - 4)).hex() if size > 4 else ""
        gain, height = r.unpack("fI")
        title = r.string()
        (n,) = r.unpack("I")
        clips = []
        for _ in range(n):
            path = r.string()
            b, e, cb, ce, tr = r.unpack("qqqqI")
            clips.append({"path": path, "begin": b, "end": e, "crop_begin": cb, "crop_end": ce, "transition": tr})
        tracks.append({"type": kind, "effects": effects, "gain": gain, "height": height, "title": title,
                       "clips": clips})
    if r.pos != len(data):
        raise ValueError("%d bytes after the last track" % (len(data) - r.pos))
    return {"tracks": tracks}
