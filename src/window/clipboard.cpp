/*
 * Turns result rows into text and hands it to the clipboard. Both copy functions gather their text
 * first and pass it to putTextOnClipboard, which fills a global memory block before it opens the
 * clipboard, so that the old contents are dropped only once the new text is ready. Two scope
 * objects close the clipboard and free the block on each early return.
 */
#include "window/clipboard.h"

#include <windows.h>

#include <cstring>

#include "window/main_window.h"
#include "window/results.h"

namespace {

// The clipboard, open for as long as this lives.
class OpenClipboardScope {
 public:
  // Opening fails while another window holds the clipboard; the destructor must then not close it.
  OpenClipboardScope() : open_(OpenClipboard(MainWindow) != FALSE) {}
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  bool open() const { return open_; }

 private:
  bool open_;
};

// Movable global memory, freed unless the clipboard has taken it.
class GlobalMemory {
 public:
  explicit GlobalMemory(std::size_t bytes) : memory_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;
  ~GlobalMemory() {
    if (memory_) GlobalFree(memory_);
  }
  HGLOBAL get() const { return memory_; }
  void release() { memory_ = nullptr; }

 private:
  HGLOBAL memory_;
};

}  // namespace

bool putTextOnClipboard(const std::wstring& text) {
  // The ending null is copied too: "abc" takes 8 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  GlobalMemory memory(bytes);
  if (!memory.get()) return false;
  void* target = GlobalLock(memory.get());
  if (!target) return false;
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory.get());

  const OpenClipboardScope clipboard;
  if (!clipboard.open() || !EmptyClipboard()) return false;
  // The system owns the block only after this succeeds; on failure it is still ours to free.
  if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
  memory.release();  // the clipboard's now
  return true;
}

void copySelectedPath() {
  const std::wstring path = selectedResultText();
  if (!path.empty()) putTextOnClipboard(path);
}

void copyAllPaths() {
  const std::vector<std::wstring> rows = allResultTexts();
  if (rows.empty()) return;
  // One path a line, CR LF between two and none after the last.
  std::wstring text = rows.front();
  for (std::size_t row = 1; row < rows.size(); ++row) text += L"\r\n" + rows[row];
  putTextOnClipboard(text);
}
