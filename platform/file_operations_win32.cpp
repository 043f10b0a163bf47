#include "platform/file_operations.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/intermediate_names.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

constexpr int kAttempts = 100;

// Folders, devices and the rest have one of these; an ordinary file none.
constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

bool IsOrdinaryFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotAFile) == 0;
}

bool IsTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

// The finished copy replaces the target in one step; on failure it goes.
bool ReplaceWith(const std::string& copy, const std::string& target) {
  if (MoveFileExA(copy.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  RemoveFile(copy);
  return false;
}

}  // namespace

bool MakeDirectory(const DirectoryHandle& folder, const std::string& name) {
  if (!folder.valid()) return false;
  return CreateDirectoryA(EntryPath(folder.path(), name).c_str(), nullptr);
}

bool MakeDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }

// CopyFileA keeps the attributes and the modification time; a read-only
// source gives a read-only copy, and a read-only target is not replaced.
bool CopyFileReplacing(const DirectoryHandle& source_folder, const std::string& source_name,
                       const DirectoryHandle& target_folder, const std::string& target_name) {
  if (!source_folder.valid() || !target_folder.valid()) return false;
  const std::string source = EntryPath(source_folder.path(), source_name);
  const std::string& folder = target_folder.path();
  const std::string target = EntryPath(folder, target_name);
  if (!IsOrdinaryFile(source) || IsSameEntry(source, target)) return false;
  // Windows never replaces a read-only file here; Wine's MoveFileExA would.
  const DWORD target_attributes = GetFileAttributesA(target.c_str());
  if (target_attributes != INVALID_FILE_ATTRIBUTES &&
      (target_attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string copy_name = NameThatFits(folder, [&](std::size_t longest) {
      return CopyTemporaryName(target_name, attempt, longest);
    });
    // Where the folder's path leaves no room for a temporary the sweep
    // knows, the copy goes straight to its target, as CopyFileA does: only
    // a copy killed midway leaves the target partial there.
    if (!IsCopyTemporaryName(copy_name)) return CopyFileA(source.c_str(), target.c_str(), FALSE);
    const std::string copy = EntryPath(folder, copy_name);
    // A name held by anything else is never touched, not even on failure.
    if (GetFileAttributesA(copy.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    if (!CopyFileA(source.c_str(), copy.c_str(), TRUE)) {
      if (IsTaken(GetLastError())) continue;
      RemoveFile(copy);
      return false;
    }
    if (IsSameEntry(source, target)) {
      RemoveFile(copy);
      return false;
    }
    return ReplaceWith(copy, target);
  }
  return false;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  const FolderAndName from = SplitFullPath(source);
  const FolderAndName to = SplitFullPath(target);
  return CopyFileReplacing(DirectoryHandle::Open(from.folder), from.name,
                           DirectoryHandle::Open(to.folder), to.name);
}

// Every temporary of ours fits the ANSI calls and has a name that goes into
// the code page and back, so the wide search finds it under its own name.
void RemoveStaleTemporaries(const DirectoryHandle& folder, const std::string& work_folder_name) {
  if (!folder.valid()) return;
  const std::string path = EntryPath(folder.path(), work_folder_name);
  std::vector<std::string> stale;
  for (WideSearch search(EntryPath(path, "*")); search.Next();) {
    if ((search.attributes() & kNotAFile) == 0 && IsStaleCopyTemporary(search.name())) {
      stale.push_back(search.name());
    }
  }
  for (const std::string& name : stale) RemoveFile(EntryPath(path, name));
}

}  // namespace tallyfix::platform
