/*
 * Takes the first item of a drop and writes its folder into the folder box. takeDroppedFolder
 * hands the drop to a FinishedDrop before anything else, so that each early return still releases
 * it; further items are ignored.
 */
#include "window/folder_drop.h"

#include <string>

#include "platform/file_path.h"
#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/path_folder.h"

namespace {

// Owns a drop and finishes it when it goes out of scope.
class FinishedDrop {
 public:
  explicit FinishedDrop(HDROP drop) : drop_(drop) {}
  FinishedDrop(const FinishedDrop&) = delete;
  FinishedDrop& operator=(const FinishedDrop&) = delete;
  ~FinishedDrop() {
    if (drop_) DragFinish(drop_);
  }

 private:
  HDROP drop_;
};

std::wstring firstDroppedItem(HDROP drop) {
  // With no buffer the call returns the length without the null, hence the one added below.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return {};
  std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
  const UINT copied = DragQueryFileW(drop, 0, item.data(), length + 1);
  item.resize(copied <= length ? copied : 0);
  return item;
}

}  // namespace

void acceptDroppedFolders() { DragAcceptFiles(MainWindow, TRUE); }

void takeDroppedFolder(HDROP drop) {
  const FinishedDrop finished(drop);
  const std::wstring item = firstDroppedItem(drop);
  if (item.empty()) return;
  const std::wstring folder = folderAt(item) ? item : folderOfPath(item);
  // An item that yields no folder leaves the box unchanged.
  if (folder.empty()) return;
  SetWindowTextW(GetDlgItem(MainWindow, IDC_FOLDER), folder.c_str());
}
