#!/usr/bin/env python3
# Test helper: rewrites an MPEG-2 video elementary stream so that only every second GOP is
# preceded by its sequence header (and sequence extensions): two GOPs per sequence.
#   strip_sequence_headers.py IN OUT
import re
import sys

data = open(sys.argv[1], 'rb').read()
starts = [m.start() for m in re.finditer(b'\x00\x00\x01', data)]
starts.append(len(data))
out = bytearray(data[:starts[0]])
seq = 0
skipping = False
for a, b in zip(starts, starts[1:]):
    code = data[a + 3] if a + 3 < len(data) else -1
    if code == 0xB3:
        seq += 1
        skipping = seq > 1 and seq % 2 == 0
    elif code != 0xB5:
        skipping = False
    if not skipping:
        out += data[a:b]
open(sys.argv[2], 'wb').write(out)
