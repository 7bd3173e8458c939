"""Whether two files of JSON lines hold the same records, every number to the bit: the
library's programs' against the batch tool's (whose lines may hold more keys).

    same_records.py LIBRARY-OUTPUT TOOL-OUTPUT
"""
import json
import struct
import sys


def bits(v):
    return struct.pack("<d", float(v))


mine = [json.loads(l) for l in open(sys.argv[1])]
tool = [json.loads(l) for l in open(sys.argv[2])]
if len(mine) != len(tool) or not mine:
    sys.exit(f"{len(mine)} records against the tool's {len(tool)}")
for n, (a, b) in enumerate(zip(mine, tool), 1):
    for key, value in a.items():
        if key not in b:
            sys.exit(f"record {n}: the tool has no {key}")
        if bits(value) != bits(b[key]):
            sys.exit(f"record {n}: {key} is {value!r}, the tool's {b[key]!r}")
print(f"{len(mine)} records of {len(mine[0])} values equal the tool's to the bit")
