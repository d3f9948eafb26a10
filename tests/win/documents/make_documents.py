#!/usr/bin/env python3
"""Makes the documents that the document tests search, with the members and
XML that Word, Excel, PowerPoint and LibreOffice write, into three folders:

  OUT/table  the documents of the table of searches (document_test.cpp says
             which text each holds where);
  OUT/huge   a.txt and z.txt holding "a hit", and huge.docx, whose text
             inflates to more than 1 GiB and holds "hit" only at its end;
  OUT/bomb   bomb.docx, whose directory names one deflated member 1,000
             times (an overlapping-entry bomb), and after.txt holding "a hit".

Parts whose bytes must not be found are stored uncompressed, so that a search
of the bytes would find them there."""
import os
import struct
import sys
import zipfile
import zlib

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"')
A = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"'
P = 'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"'
S = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
ODF = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
       'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
       'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"')
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
TYPES = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="xml" ContentType="application/xml"/></Types>')
RELS = (DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '</Relationships>')


def write_zip(path, members):
    """members: (name, text or bytes, stored?)"""
    with zipfile.ZipFile(path, 'w') as z:
        for name, data, stored in members:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data,
                       zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED)


def run(text, bold=False):
    props = '<w:rPr><w:b/></w:rPr>' if bold else ''
    return f'<w:r w:rsidR="00A1">{props}<w:t xml:space="preserve">{text}</w:t></w:r>'


def para(*runs):
    return '<w:p w:rsidR="00A1" w:rsidRDefault="00A1"><w:pPr><w:pStyle w:val="Normal"/></w:pPr>' + ''.join(runs) + '</w:p>'


def word(body, parts=(), stored_body=False):
    document = DECL + f'<w:document {W}><w:body>{body}<w:sectPr/></w:body></w:document>'
    return [('[Content_Types].xml', TYPES, False), ('_rels/.rels', RELS, False),
            ('word/document.xml', document, stored_body), *parts]


def letter_docx():
    body = (para(run('Invoice 4711')) +
            para(run('Quar'), run('ter', bold=True), run('ly report')) +
            para(run('Smith &amp; Sons')) +
            para(run('Gr\u00f6\u00dfe')) +
            para(run('Alpha')) + para(run('Beta')) +
            # Markup, a field code, deleted text and alternate content's
            # fallback: stored, so that their bytes stand in the file.
            '<w:p w:rsidR="Attrmarker"><w:r><w:instrText> Fieldcodeword </w:instrText></w:r>'
            '<w:del><w:r><w:delText>Deletedword</w:delText></w:r></w:del>'
            '<mc:AlternateContent><mc:Choice Requires="wps">' + run('Choiceword') +
            '</mc:Choice><mc:Fallback>' + run('Fallbackword') + '</mc:Fallback></mc:AlternateContent></w:p>'
            '<w:tbl><w:tr><w:tc><w:p>' + run('Cellvalue') + '</w:p></w:tc><w:tc><w:p>' + run('Nextcell') +
            '</w:p></w:tc></w:tr></w:tbl>')
    header = DECL + f'<w:hdr {W}>' + para(run('Headertext')) + '</w:hdr>'
    footnotes = DECL + f'<w:footnotes {W}><w:footnote w:id="1">' + para(run('Footnotetext')) + '</w:footnote></w:footnotes>'
    styles = DECL + f'<w:styles {W}><w:style w:styleId="Stylemarker"><w:name w:val="Stylemarker"/></w:style></w:styles>'
    return word(body, [('word/header1.xml', header, False), ('word/footnotes.xml', footnotes, False),
                       ('word/styles.xml', styles, True)], stored_body=True)


def book_xlsx():
    shared = (DECL + f'<sst {S} count="2" uniqueCount="2"><si><t>Gr\u00f6\u00dfe</t></si>'
              '<si><r><t>Shared</t></r><r><rPr><b/></rPr><t>string</t></r></si></sst>')
    sheet = (DECL + f'<worksheet {S}><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>31415</v></c>'
             '<c r="C1" t="s"><v>1</v></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>Inlineword</t></is></c>'
             '<c r="B2"><f>B1*2</f><v>62830</v></c></row></sheetData></worksheet>')
    return [('[Content_Types].xml', TYPES, False), ('xl/workbook.xml', DECL + f'<workbook {S}/>', False),
            ('xl/sharedStrings.xml', shared, False), ('xl/worksheets/sheet1.xml', sheet, False)]


def deck_pptx():
    def slide(text):
        return (DECL + f'<p:sld {A} {P}><p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en-US"/>'
                f'<a:t>{text}</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>')
    return [('[Content_Types].xml', TYPES, False), ('ppt/presentation.xml', DECL + f'<p:presentation {P}/>', False),
            ('ppt/slides/slide1.xml', slide('Roadmap'), False),
            ('ppt/notesSlides/notesSlide1.xml', slide('Speakernote'), False),
            # The layout's placeholder, stored so that its bytes stand in the file.
            ('ppt/slideLayouts/slideLayout1.xml', slide('Placeholdertitle'), True)]


def odf(mimetype, body, styles=''):
    content = DECL + f'<office:document-content {ODF}><office:body>{body}</office:body></office:document-content>'
    styles_xml = DECL + f'<office:document-styles {ODF}><office:master-styles>{styles}</office:master-styles></office:document-styles>'
    return [('mimetype', mimetype, True), ('content.xml', content, False), ('styles.xml', styles_xml, False),
            ('META-INF/manifest.xml', DECL + '<manifest/>', False)]


def letter_odt():
    return odf('application/vnd.oasis.opendocument.text',
               '<office:text><text:p text:style-name="P1">Offerte<text:s text:c="2"/>0815</text:p>'
               '<text:p>Gr<text:span text:style-name="T1">\u00f6</text:span>\u00dfe</text:p></office:text>',
               '<style:master-page><style:header><text:p>Kopfzeile</text:p></style:header></style:master-page>')


def sheet_ods():
    return odf('application/vnd.oasis.opendocument.spreadsheet',
               '<office:spreadsheet><table:table><table:table-row><table:table-cell office:value-type="float" '
               'office:value="2718"><text:p>2718</text:p></table:table-cell><table:table-cell><text:p>Tabellenwert'
               '</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>')


def slides_odp():
    return odf('application/vnd.oasis.opendocument.presentation',
               '<office:presentation><draw:page><draw:frame><draw:text-box><text:p>Folientext</text:p>'
               '</draw:text-box></draw:frame></draw:page></office:presentation>')


def wide_docx():
    document = ('<?xml version="1.0" encoding="UTF-16" standalone="yes"?>\n'
                f'<w:document {W}><w:body>' + para(run('Widetext')) + '</w:body></w:document>')
    return [('[Content_Types].xml', TYPES, False), ('word/document.xml', b'\xff\xfe' + document.encode('utf-16-le'), False)]


def make_table(folder):
    os.makedirs(folder, exist_ok=True)
    write_zip(f'{folder}/letter.docx', letter_docx())
    write_zip(f'{folder}/book.xlsx', book_xlsx())
    write_zip(f'{folder}/deck.pptx', deck_pptx())
    write_zip(f'{folder}/letter.odt', letter_odt())
    write_zip(f'{folder}/sheet.ods', sheet_ods())
    write_zip(f'{folder}/slides.odp', slides_odp())
    write_zip(f'{folder}/wide.docx', wide_docx())
    # A document by its members, whatever its name.
    write_zip(f'{folder}/renamed.dat', word(para(run('Renamedword'))))
    # A plain zip: its stored member is found by its bytes.
    write_zip(f'{folder}/plain.zip', [('notes.txt', 'Plainzipword', True)])
    # A document whose end record is cut off: its stored text is found by its bytes.
    damaged = f'{folder}/damaged.docx'
    write_zip(damaged, word(para(run('Damagedword')), stored_body=True))
    with open(damaged, 'r+b') as f:
        f.truncate(os.path.getsize(damaged) - 10)


def huge_docx(path, inflated=1200 << 20):
    """A Word document whose body inflates to `inflated` bytes of paragraphs,
    with "hit" in its last one. Made cheaply: one block of paragraphs is
    deflated once after a full flush, which resets the compressor, so the
    same bytes stand for it again and again."""
    block = (para(run('filler text of a very long document')) * 1700).encode()
    head = (DECL + f'<w:document {W}><w:body>').encode()
    tail = (para(run('the last hit')) + '</w:body></w:document>').encode()
    count = (inflated - len(head) - len(tail)) // len(block) + 1
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    first = c.compress(head) + c.flush(zlib.Z_FULL_FLUSH)
    repeated = c.compress(block) + c.flush(zlib.Z_FULL_FLUSH)
    again = c.compress(block) + c.flush(zlib.Z_FULL_FLUSH)
    assert repeated == again
    last = c.compress(tail) + c.flush()
    crc = zlib.crc32(head)
    for _ in range(count):
        crc = zlib.crc32(block, crc)
    crc = zlib.crc32(tail, crc)
    size = len(head) + count * len(block) + len(tail)
    compressed = len(first) + count * len(repeated) + len(last)
    assert size < 1 << 32
    with open(path, 'wb') as f:
        entries = []
        for name, data in (('[Content_Types].xml', TYPES.encode()),):
            body = zlib.compress(data, 9)[2:-4]
            entries.append((name, f.tell(), zlib.crc32(data), len(body), len(data)))
            f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0x21, entries[-1][2], len(body), len(data),
                                len(name), 0) + name.encode() + body)
        name = 'word/document.xml'
        entries.append((name, f.tell(), crc, compressed, size))
        f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0x21, crc, compressed, size, len(name), 0) +
                name.encode())
        f.write(first)
        for _ in range(count):
            f.write(repeated)
        f.write(last)
        write_directory(f, entries)


def write_directory(f, entries):
    start = f.tell()
    for name, offset, crc, compressed, size in entries:
        f.write(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0x21, crc, compressed, size,
                            len(name), 0, 0, 0, 0, 0, offset) + name.encode())
    end = f.tell()
    f.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), end - start, start, 0))


def bomb_docx(path):
    """One deflated member of 64 MiB of paragraphs, named by a thousand
    entries of the directory that all point at it."""
    data = (para(run('bomb')) * 1000).encode()
    count = (64 << 20) // len(data)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    body = b''.join(c.compress(data) for _ in range(count)) + c.flush()
    crc = 0
    for _ in range(count):
        crc = zlib.crc32(data, crc)
    with open(path, 'wb') as f:
        f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x21, zlib.crc32(TYPES.encode()), len(TYPES),
                            len(TYPES), 19, 0) + b'[Content_Types].xml' + TYPES.encode())
        kernel = f.tell()
        name = 'word/document.xml'
        f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0x21, crc, len(body), len(data) * count,
                            len(name), 0) + name.encode() + body)
        entries = [('[Content_Types].xml', 0, zlib.crc32(TYPES.encode()), len(TYPES), len(TYPES))]
        entries.append((name, kernel, crc, len(body), len(data) * count))
        entries += [(f'word/header{i}.xml', kernel, crc, len(body), len(data) * count) for i in range(1000)]
        start = f.tell()
        for n, offset, crc_, compressed, size in entries:
            method = 0 if n.startswith('[') else 8
            f.write(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, method, 0, 0x21, crc_, compressed, size,
                                len(n), 0, 0, 0, 0, 0, offset) + n.encode())
        end = f.tell()
        f.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), end - start, start, 0))


def main():
    out = sys.argv[1]
    make_table(f'{out}/table')
    os.makedirs(f'{out}/huge', exist_ok=True)
    for name in ('a.txt', 'z.txt'):
        with open(f'{out}/huge/{name}', 'w') as f:
            f.write('a hit')
    huge_docx(f'{out}/huge/huge.docx')
    os.makedirs(f'{out}/bomb', exist_ok=True)
    bomb_docx(f'{out}/bomb/bomb.docx')
    with open(f'{out}/bomb/after.txt', 'w') as f:
        f.write('a hit')


if __name__ == '__main__':
    main()
