/*
 * Composes a folder's refusals from its already gathered forms, without asking the file system;
 * only the variable test calls out, through `isDefined`.
 */
#include "engine/listing/folder_forms.h"

#include "platform/long_path.h"

std::vector<SearchRefusal> folderRefusals(const FolderForms& folder, const IsVariableDefinedFn& isDefined) {
  std::vector<SearchRefusal> faults;
  // The returned reference lets the caller fill in a detail at once; the next fault may move the
  // vector's elements and leave it dangling.
  const auto fault = [&](RefusalReason reason) -> SearchRefusal& { return faults.emplace_back(reason, folder.typed); };
  if (hasNoPlainForm(folder.plain)) {
    fault(RefusalReason::FolderWithoutPlainForm);
    return faults;
  }
  const bool quote = folder.plain.find(u'"') != std::u16string::npos;
  if (quote) fault(RefusalReason::FolderHasDoubleQuote);
  if (std::optional<std::u16string> variable = expandedVariable(folder.plain, isDefined))
    fault(RefusalReason::FolderHasVariable).variable = std::move(*variable);
  if (!quote && folder.error != 0) fault(RefusalReason::FolderUnusable).systemError = folder.error;
  if (!faults.empty()) return faults;
  // Without a dotted name, even FolderUnspellable is told as a folder too long.
  if (folder.nameRoom == PatternProblem::FolderUnspellable && folder.dotted)
    fault(RefusalReason::FolderUnspellable);
  else if (folder.nameRoom != PatternProblem::None)
    fault(RefusalReason::FolderTooLong).limit = ShortPathLimit;
  return faults;
}
