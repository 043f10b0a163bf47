#include "platform/move_entry.h"

#include <windows.h>

#include "platform/intermediate_names.h"
#include "platform/override_points.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

// MoveFileA never replaces an entry: 0 or the system's error code.
DWORD Move(const std::string& folder, const std::string& from, const std::string& to) {
  if (MoveFileA(EntryPath(folder, from).c_str(), EntryPath(folder, to).c_str())) return 0;
  return GetLastError();
}

bool IsTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

bool IsSameEntryOnDisk(int folder, const char* first_name, const char* second_name) {
  const std::string path = FolderPathOf(folder);
  return IsSameEntry(EntryPath(path, first_name), EntryPath(path, second_name));
}

bool IsSameEntry(int folder, const std::string& first_name, const std::string& second_name) {
  const SameEntryCheck check =
      SameEntryCheckOverride() != nullptr ? SameEntryCheckOverride() : IsSameEntryOnDisk;
  return check(folder, first_name.c_str(), second_name.c_str());
}

// Whether the folder now stores the entry under exactly the name `to`: a
// move that only changes case may report success and change nothing.
bool HasName(const std::string& folder, const std::string& to) {
  return StoredName(EntryPath(folder, to)) == to;
}

// The case changes through a visible intermediate name that holds the
// original one; when the second step fails the entry gets its name back.
bool ChangeCaseThroughIntermediateName(int descriptor, const std::string& folder,
                                       const std::string& from, const std::string& to) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string intermediate = CaseIntermediateName(from, attempt);
    const DWORD error = Move(folder, from, intermediate);
    if (IsTaken(error)) continue;
    if (error != 0) return false;
    if (CaseStepHookOverride() != nullptr) CaseStepHookOverride()(descriptor, intermediate.c_str());
    if (Move(folder, intermediate, to) == 0 && HasName(folder, to)) return true;
    Move(folder, intermediate, from);
    return false;
  }
  return false;
}

}  // namespace

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to) {
  if (!folder.valid()) return false;
  const std::string path = FolderPathOf(folder.descriptor());
  // A move onto the same name changes nothing and cannot replace anything.
  if (from == to) return GetFileAttributesA(EntryPath(path, from).c_str()) != INVALID_FILE_ATTRIBUTES;
  const DWORD error = Move(path, from, to);
  if (error == 0) {
    if (HasName(path, to)) return true;
  } else if (!IsTaken(error)) {
    return false;
  }
  if (!IsSameEntry(folder.descriptor(), from, to)) return false;
  return ChangeCaseThroughIntermediateName(folder.descriptor(), path, from, to);
}

bool MoveEntry(const std::string& from, const std::string& to) {
  const FolderAndName source = SplitFullPath(from);
  return MoveEntry(DirectoryHandle::Open(source.folder), source.name, SplitFullPath(to).name);
}

}  // namespace tallyfix::platform
