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


def documents(root):
    """2,000 documents of 20-200 KB each, a third each Word, Excel and
    OpenDocument text, with the parts and the markup their writers give
    them: styles, a theme, settings beside the text; runs with properties,
    shared strings and numbered cells, paragraphs with spans."""
    import io
    import zipfile
    rng = random.Random(8)
    words = text_pool(2 << 20, 9).decode().split()
    at = [0]

    def sentence():
        n = rng.randint(6, 40)
        start = at[0] % (len(words) - n)
        at[0] += n
        return ' '.join(words[start:start + n])

    ns_w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
    boiler_styles = ''.join(f'<w:style w:type="paragraph" w:styleId="S{i}"><w:name w:val="Style {i}"/><w:pPr>'
                            f'<w:spacing w:before="{i * 10}" w:after="120"/></w:pPr><w:rPr><w:rFonts w:ascii="Calibri" '
                            f'w:hAnsi="Calibri"/><w:sz w:val="{20 + i % 8}"/></w:rPr></w:style>' for i in range(120))
    theme = '<a:theme>' + ''.join(f'<a:font script="S{i}" typeface="Font {i}"/>' for i in range(200)) + '</a:theme>'

    def word_paragraph():
        runs = []
        for _ in range(rng.randint(1, 3)):
            bold = '<w:b/>' if rng.random() < 0.2 else ''
            runs.append(f'<w:r w:rsidRPr="00{rng.randint(10, 99)}A1"><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri"/>'
                        f'{bold}<w:lang w:val="en-US"/></w:rPr><w:t xml:space="preserve">{sentence()} </w:t></w:r>')
        return (f'<w:p w:rsidR="00B1{rng.randint(10, 99)}" w:rsidRDefault="00B1" w:rsidP="00C2"><w:pPr>'
                f'<w:pStyle w:val="S{rng.randint(0, 119)}"/><w:spacing w:after="120"/></w:pPr>{"".join(runs)}</w:p>')

    def word(n):
        body = ''.join(word_paragraph() for _ in range(n))
        return [('[Content_Types].xml', '<Types/>'), ('_rels/.rels', '<Relationships/>'),
                ('word/document.xml', f'<w:document {ns_w}><w:body>{body}</w:body></w:document>'),
                ('word/styles.xml', f'<w:styles {ns_w}>{boiler_styles}</w:styles>'),
                ('word/theme/theme1.xml', theme), ('word/settings.xml', '<w:settings/>'),
                ('docProps/core.xml', '<cp:coreProperties/>')]

    def excel(n):
        strings = [sentence()[:rng.randint(5, 60)] for _ in range(max(n // 4, 1))]
        shared = '<sst>' + ''.join(f'<si><t>{s}</t></si>' for s in strings) + '</sst>'
        rows = []
        for r in range(1, n + 1):
            cells = ''.join(f'<c r="{chr(65 + c)}{r}" s="1" t="s"><v>{rng.randrange(len(strings))}</v></c>' if c % 2 == 0
                            else f'<c r="{chr(65 + c)}{r}" s="2"><v>{rng.randint(0, 10 ** 6) / 100}</v></c>'
                            for c in range(8))
            rows.append(f'<row r="{r}" spans="1:8">{cells}</row>')
        sheet = '<worksheet><sheetData>' + ''.join(rows) + '</sheetData></worksheet>'
        return [('[Content_Types].xml', '<Types/>'), ('xl/workbook.xml', '<workbook/>'),
                ('xl/sharedStrings.xml', shared), ('xl/worksheets/sheet1.xml', sheet),
                ('xl/styles.xml', '<styleSheet>' + boiler_styles + '</styleSheet>'), ('xl/theme/theme1.xml', theme)]

    def odt(n):
        paragraphs = ''.join(f'<text:p text:style-name="P{rng.randint(1, 30)}">{sentence()} <text:span '
                             f'text:style-name="T{rng.randint(1, 9)}">{sentence()}</text:span></text:p>' for _ in range(n))
        return [('mimetype', 'application/vnd.oasis.opendocument.text'),
                ('content.xml', f'<office:document-content><office:body><office:text>{paragraphs}</office:text>'
                                '</office:body></office:document-content>'),
                ('styles.xml', '<office:document-styles>' + boiler_styles + '</office:document-styles>'),
                ('meta.xml', '<office:meta/>'), ('settings.xml', '<office:settings/>'),
                ('META-INF/manifest.xml', '<manifest/>')]

    kinds = (('docx', word), ('xlsx', excel), ('odt', odt))

    def archive(members):
        out = io.BytesIO()
        with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
            for name, data in members:
                z.writestr(name, data, zipfile.ZIP_STORED if name == 'mimetype' else zipfile.ZIP_DEFLATED)
        return out.getvalue()

    # Paragraphs (rows) for a size, learnt from each document made: a first
    # guess, then the count scaled to the size that guess gave.
    per = {ext: 100 for ext, _ in kinds}
    for i in range(2000):
        ext, make = kinds[i % 3]
        target = rng.randint(20 << 10, 200 << 10)
        state = rng.getstate()
        n = max(target // per[ext], 1)
        data = archive(make(n))
        n = max(int(n * target / len(data)), 1)
        per[ext] = max(len(data) // n, 1)
        rng.setstate(state)
        (root / f'doc{i:04}.{ext}').write_bytes(archive(make(n)))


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
                       ('documents', documents),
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
