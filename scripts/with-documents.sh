#!/usr/bin/env bash
# Makes the documents that the document tests search (tests/win/documents/
# make_documents.py: Word, Excel, PowerPoint and OpenDocument files, a
# document inflating to more than 1 GiB, an overlapping-entry bomb), names
# their folders to the tests in environment variables, runs the given
# command, and removes them again:
# - KESTRUNE_DOCUMENTS: the documents of the table of searches;
# - KESTRUNE_HUGE_DOCUMENT: a.txt, huge.docx and z.txt, "hit" in each, at
#   the huge one's very end;
# - KESTRUNE_DOCUMENT_BOMB: bomb.docx and after.txt, "hit" in the latter.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
use_private_prefix
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
python3 "$KESTRUNE_ROOT/tests/win/documents/make_documents.py" "$top"
KESTRUNE_DOCUMENTS=$(winepath -w "$top/table" 2>/dev/null)
KESTRUNE_HUGE_DOCUMENT=$(winepath -w "$top/huge" 2>/dev/null)
KESTRUNE_DOCUMENT_BOMB=$(winepath -w "$top/bomb" 2>/dev/null)
export KESTRUNE_DOCUMENTS KESTRUNE_HUGE_DOCUMENT KESTRUNE_DOCUMENT_BOMB
"$@"
