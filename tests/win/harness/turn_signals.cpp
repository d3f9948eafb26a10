/*
 * Signals through files: one side publishes by writing and renaming, the other polls for
 * existence.
 */
#include "harness/turn_signals.h"

#include "harness/files.h"

void publishFile(const std::wstring& path, const std::string& bytes) {
  const std::wstring part = path + L".part";
  writeFile(part, bytes);
  MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::wstring waitForEither(const std::wstring& first, const std::wstring& second, DWORD timeout) {
  const DWORD deadline = GetTickCount() + timeout;
  for (;;) {
    if (fileExists(first)) return first;
    if (fileExists(second)) return second;
    // Checked after both files, so even a zero timeout looks at each once.
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return {};
    Sleep(10);
  }
}
