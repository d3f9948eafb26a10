#!/usr/bin/env python3
"""Writes the benchmark corpora, the same bytes every time, under DIR:

big   200 files of 5 MB of text
mid   5,000 files of 64 KB of text in 10 folders
many  50,000 files of about 1 KB in 50 folders
huge  one sparse file of 3 GB with the text near its end, plus small files
few   10 files of about 1 KB, no folder
stop  8 sparse files of 16 GB (zeros), for the time a stop takes while each worker reads one
periodic-2m, periodic-20m   one file of "Zq" repeated, 2 MiB and 20 MiB, where a
      periodic text ("Zq" many times, then "e") is a candidate at every other byte
repetitive  two files of 256 MiB of "Zq" repeated, for a short periodic text
csv   one file of 256 MiB of lines "0,0,...,0" of 30 fields, for a text of more zero fields

Usage: make_corpora.py DIR. A corpus already complete is left as it is.
"""
import os
import random
import sys
from pathlib import Path

# No word holds a z or a q, so the never-occurring needle "kestrunezq" never does.
WORDS = ('the of and to in is that for it as with was on be by at this are from or have an they which '
         'one you were all her she there would their we him been has when who will more no if out so '
         'said what up its about than into them can only other new some could time these two may then '
         'do first any my now such like our over man me even most made after also did many before must '
         'through back years where much your way well down should because each just those people how '
         'too little state good very make world still own see men work long get here between both life '
         'being under never day same another know while last might us great old year off come since '
         'against go came right used take three printf return struct static const void char int').split()
NEEDLE_LINE = b'a line that holds kestrunezq near the end\n'


def text_pool(size, seed):
    rng = random.Random(seed)
    out = []
    total = 0
    while total < size:
        line = ' '.join(rng.choice(WORDS) for _ in range(rng.randint(4, 14))) + '\n'
        out.append(line)
        total += len(line)
    return ''.join(out).encode('ascii')[:size]


def big(root):
    pool = text_pool(8 << 20, 1)
    for i in range(200):
        start = (i * 7919) % (len(pool) - (5 << 20) // 2)
        data = (pool[start:] + pool)[: 5 << 20]
        (root / f'big{i:03}.txt').write_bytes(data)


def mid(root):
    pool = text_pool(4 << 20, 6)
    rng = random.Random(7)
    for folder in range(10):
        d = root / f'folder{folder:02}'
        d.mkdir(parents=True, exist_ok=True)
        for i in range(500):
            start = rng.randrange(len(pool) - (64 << 10))
            (d / f'file{i:03}.txt').write_bytes(pool[start:start + (64 << 10)])


def stop(root):
    for i in range(8):
        with open(root / f'zeros{i}.bin', 'wb') as f:
            f.truncate(16 << 30)


def many(root):
    pool = text_pool(4 << 20, 2)
    rng = random.Random(3)
    for folder in range(50):
        d = root / f'folder{folder:02}'
        d.mkdir(parents=True, exist_ok=True)
        for i in range(1000):
            start = rng.randrange(len(pool) - 2048)
            (d / f'file{i:04}.txt').write_bytes(pool[start:start + rng.randint(800, 1300)])


def huge(root):
    size = 3 << 30
    with open(root / 'huge.txt', 'wb') as f:
        f.truncate(size - 4096)
        f.seek(size - 4096)
        f.write(NEEDLE_LINE + b'\0' * (4096 - len(NEEDLE_LINE)))
    pool = text_pool(64 << 10, 4)
    for i in range(20):
        (root / f'small{i:02}.txt').write_bytes(pool[i * 1000:i * 1000 + 2000])


def few(root):
    pool = text_pool(16 << 10, 5)
    for i in range(10):
        (root / f'note{i}.txt').write_bytes(pool[i * 1000:i * 1000 + 1000])


def periodic(size):
    def make(root):
        (root / 'periodic.txt').write_bytes(b'Zq' * (size // 2))
    return make


def repetitive(root):
    block = b'Zq' * (1 << 19)
    for i in range(2):
        with open(root / f'zq{i}.txt', 'wb') as f:
            for _ in range(256):
                f.write(block)


def csv(root):
    line = b','.join([b'0'] * 30) + b'\r\n'
    block = line * ((1 << 20) // len(line))
    with open(root / 'zeros.csv', 'wb') as f:
        written = 0
        while written < 256 << 20:
            part = block[:(256 << 20) - written]
            f.write(part)
            written += len(part)


def main():
    top = Path(sys.argv[1])
    for name, make in (('big', big), ('mid', mid), ('many', many), ('huge', huge), ('few', few), ('stop', stop),
                       ('periodic-2m', periodic(2 << 20)), ('periodic-20m', periodic(20 << 20)),
                       ('repetitive', repetitive), ('csv', csv)):
        root = top / name
        done = top / f'.{name}-complete'
        if done.exists():
            continue
        root.mkdir(parents=True, exist_ok=True)
        print(f'making corpus {name} in {root}', file=sys.stderr)
        make(root)
        done.touch()


if __name__ == '__main__':
    main()
