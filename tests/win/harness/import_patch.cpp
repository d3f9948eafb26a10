/*
 * Replaces one entry in the running executable's import address table and puts the old pointer
 * back on destruction. The constructor finds the entry by function name, saves its value, writes
 * the new one and reads it back. Only a write that took effect sets slot_, which both applied()
 * and the destructor go by.
 */
#include "harness/import_patch.h"

#include <windows.h>

#include <cstring>

namespace {

// The table's page may be read-only, so it is made writable for the one store and then gets its
// former protection back. If that is refused nothing is written, which the constructor notices by
// comparing.
void store(void** slot, void* value) {
  DWORD previous = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous)) return;
  *slot = value;
  VirtualProtect(slot, sizeof *slot, previous, &previous);
}

// The import table entry that holds `function`'s address, found by name.
void** importSlot(const char* function) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
       ++module) {
    if (module->OriginalFirstThunk == 0) continue;  // no names left to match
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
    // Both arrays run in the same order. The loader fills the slots with addresses and leaves the
    // names in place, so stepping through them together ties a name to its slot.
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by ordinal carries no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      // The comparison is case-sensitive and ignores which module the import belongs to; the first
      // match wins.
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

}  // namespace

ImportPatch::ImportPatch(const char* function, void* standIn) {
  void** slot = importSlot(function);
  if (!slot) return;
  original_ = *slot;
  store(slot, standIn);
  if (*slot == standIn) slot_ = slot;
}

ImportPatch::~ImportPatch() {
  if (slot_) store(slot_, original_);
}
