#include <windows.h>

#include <optional>
#include <string>

#include "platform/change_record.h"
#include "platform/intermediate_names.h"
#include "platform/move_entry.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

// MoveFileW never replaces an entry: 0 or the system's error code. A path
// past what the ANSI calls take, as an intermediate name's may be, goes in
// its long form.
DWORD Move(const std::string& folder, const std::string& from, const std::string& to) {
  if (MoveFileW(SystemPath(EntryPath(folder, from)).c_str(),
                SystemPath(EntryPath(folder, to)).c_str())) {
    return 0;
  }
  return GetLastError();
}

bool IsTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

bool IsOneEntry(const DirectoryHandle& handle, const std::string& first_name,
                const std::string& second_name, MoveStandIn& stand_in) {
  if (const std::optional<bool> answer = stand_in.IsSameEntry(handle, first_name, second_name)) {
    return *answer;
  }
  const std::string& folder = handle.path();
  return IsSameEntry(EntryPath(folder, first_name), EntryPath(folder, second_name));
}

// Whether the folder now stores the entry under exactly the name `to`: a
// move that only changes case may report success and change nothing.
bool HasName(const std::string& folder, const std::string& to) {
  return StoredName(EntryPath(folder, to)) == to;
}

// The case changes through a visible intermediate name that holds the
// original one, or as much of it as a name's limit leaves room for; its path
// may pass what the ANSI calls take, so only the wide calls reach it. When
// the second step fails the entry gets its name back. The record names both
// steps before the first.
bool ChangeCaseThroughIntermediateName(const DirectoryHandle& handle, const std::string& from,
                                       const std::string& to, MoveStandIn& stand_in,
                                       ChangeRecord* record) {
  if (record != nullptr && !record->Commit()) return false;
  const std::string& folder = handle.path();
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string intermediate = CaseIntermediateName(from, attempt);
    if (intermediate.empty()) return false;
    if (attempt > 0 && record != nullptr && !record->NoteIntermediate({from, intermediate, to})) {
      return false;
    }
    const DWORD error = Move(folder, from, intermediate);
    if (IsTaken(error)) continue;
    if (error != 0) return false;
    stand_in.AfterFirstStep(handle, intermediate);
    if (Move(folder, intermediate, to) == 0 && HasName(folder, to)) return true;
    Move(folder, intermediate, from);
    return false;
  }
  return false;
}

bool MoveOrChangeCase(const DirectoryHandle& folder, const std::string& from,
                      const std::string& to, MoveStandIn& stand_in, ChangeRecord* record) {
  if (!folder.valid()) return false;
  const std::string& path = folder.path();
  // A move onto the same name changes nothing and cannot replace anything.
  if (from == to)
    return GetFileAttributesA(EntryPath(path, from).c_str()) != INVALID_FILE_ATTRIBUTES;
  const DWORD error = Move(path, from, to);
  if (error == 0) {
    if (HasName(path, to)) return true;
  } else if (!IsTaken(error)) {
    return false;
  }
  if (!IsOneEntry(folder, from, to, stand_in)) return false;
  return ChangeCaseThroughIntermediateName(folder, from, to, stand_in, record);
}

}  // namespace

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to) {
  MoveStandIn file_system;
  return MoveOrChangeCase(folder, from, to, file_system, nullptr);
}

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               MoveStandIn& stand_in) {
  return MoveOrChangeCase(folder, from, to, stand_in, nullptr);
}

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               ChangeRecord& record) {
  MoveStandIn file_system;
  return MoveOrChangeCase(folder, from, to, file_system, &record);
}

bool MoveEntry(const std::string& from, const std::string& to) {
  const FolderAndName source = SplitFullPath(from);
  return MoveEntry(DirectoryHandle::Open(source.folder), source.name, SplitFullPath(to).name);
}

}  // namespace tallyfix::platform
