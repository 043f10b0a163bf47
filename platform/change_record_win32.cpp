/*
 * Keeps a command's record as a file in the state folder and, at a later start, puts right what a
 * cut-short run left behind. Commit creates the file, writes the planned changes and holds the
 * handle open until the destructor; NoteIntermediate appends through that same handle.
 * ResolveLeftoverChanges goes through the record files, passes over those still held open, and
 * renames entries found under an intermediate name back to their original one.
 */
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/change_record.h"
#include "platform/change_record_format.h"
#include "platform/intermediate_names.h"
#include "platform/process.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

constexpr char kRecordPrefix[] = "changes-";

// %LOCALAPPDATA%\Tallyfix, made when missing; empty when there is none.
std::string StateFolder(bool make_missing) {
  char base[MAX_PATH];
  const DWORD size = GetEnvironmentVariableA("LOCALAPPDATA", base, MAX_PATH);
  // The call gives 0 when the variable is not set, and the size it needs, which is at least
  // MAX_PATH here, when the buffer is too small.
  if (size == 0 || size >= MAX_PATH) return {};
  const std::string folder = EntryPath(base, "Tallyfix");
  // The result is not looked at because the call also fails when the folder exists already; the
  // attributes read next decide.
  if (make_missing) CreateDirectoryA(folder.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return {};
  }
  return folder;
}

bool WriteAll(HANDLE file, const std::string& text) {
  DWORD written = 0;
  // The flush is part of success, so a true result means the bytes were also pushed out of the
  // system's cache.
  return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size() && FlushFileBuffers(file);
}

// The volume's serial number and the folder's file index.
bool FolderIdentity(HANDLE folder, std::uint64_t& device, std::uint64_t& index) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(folder, &information)) return false;
  device = information.dwVolumeSerialNumber;
  // Joins two 32-bit halves: high 1 and low 2 give 0x100000002.
  index = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
          information.nFileIndexLow;
  return true;
}

// NameThatFits supplies the length limit for the name; the result may be empty, which Commit
// checks for.
std::string PlannedIntermediate(const std::string& folder, const std::string& original) {
  return NameThatFits(folder, [&](std::size_t longest) {
    return CaseIntermediateName(original, 0, longest);
  });
}

// Whether the folder stores an entry under exactly this name.
bool HasExactly(const std::string& folder, const std::string& name) {
  // A look-up that ignores case would also find the entry under another spelling, so the stored
  // name is compared byte for byte.
  return StoredName(EntryPath(folder, name)) == name;
}

// MoveFileA changes a name in two renames only, so an entry found under its
// intermediate name gets its original one back.
bool ResolveRecord(const RecordContents& record) {
  const DirectoryHandle folder = DirectoryHandle::Open(record.folder);
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  // Another folder may now stand at the recorded path. Unless both the volume and the index match,
  // nothing is renamed and the false result keeps the record.
  if (!folder.valid() || !FolderIdentity(folder.handle(), device, index) ||
      device != record.device || index != record.inode) {
    return false;
  }
  bool resolved = true;
  for (const RecordedChange& change : record.changes) {
    // With no entry under the intermediate name, nothing stands halfway for this change: its first
    // rename was not made, or its second one was.
    if (!HasExactly(folder.path(), change.intermediate)) continue;
    // The move stands to the left of &&, so the remaining entries are still tried after one has
    // failed, while the failure stays in resolved.
    resolved = MoveFileA(EntryPath(folder.path(), change.intermediate).c_str(),
                         EntryPath(folder.path(), change.original).c_str()) &&
               resolved;
  }
  return resolved;
}

// The record at path, when no running process holds it open: a run keeps its
// record open, shared for reading only, until it removes it.
void ResolveLeftover(const std::string& path) {
  std::string text;
  {
    // A share mode of 0 asks for the file alone, which Windows refuses while a running command has
    // it open for writing. The enclosing block ends the handle's life before the file is deleted
    // below.
    const ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
      text.append(buffer, read);
    }
  }
  const std::optional<RecordContents> record = DecodeRecord(text);
  // A record without a whole head names no folder to work in and is removed; one resolved only in
  // part stays for the next start.
  if (!record || ResolveRecord(*record)) DeleteFileA(path.c_str());
}

}  // namespace

ChangeRecord::ChangeRecord(const DirectoryHandle& folder, Plan plan)
    : folder_(folder), plan_(std::move(plan)) {}

ChangeRecord::~ChangeRecord() {
  // Closed first, because the handle was opened without sharing for deletion and DeleteFileA would
  // be refused while it is open.
  if (file_ != nullptr) CloseHandle(file_);
  if (!path_.empty()) DeleteFileA(path_.c_str());
}

// Made with sharing for reading only, so a later start tells a running
// command's record by the refusal to open it alone; made whole and flushed
// before any change.
bool ChangeRecord::Commit() {
  if (committed_ || failed_) return committed_;
  // Holds for each early return below, so a Commit that failed once answers false from then on
  // without trying again.
  failed_ = true;
  const std::string state = StateFolder(true);
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  if (state.empty() || !folder_.valid() || !FolderIdentity(folder_.handle(), device, index)) {
    return false;
  }
  static std::atomic<int> next{0};
  const std::string path = EntryPath(state, kRecordPrefix + std::to_string(CurrentProcessId()) +
                                                "-" + std::to_string(next++));
  // CREATE_NEW refuses a name already in use, such as that of a record left by an earlier process
  // with the same id, so no leftover is overwritten.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Handle and path are stored before anything is written, so the destructor closes and deletes
  // the file even when a later step fails.
  file_ = file;
  path_ = path;
  std::string text = EncodeRecordHead(folder_.path(), device, index);
  for (RecordedChange& change : plan_()) {
    if (change.intermediate.empty()) {
      change.intermediate = PlannedIntermediate(folder_.path(), change.original);
    }
    // A change for which no intermediate name was found is left out of the plan's lines;
    // NoteIntermediate can still add one.
    if (!change.intermediate.empty()) text += EncodeRecordedChange(change);
  }
  if (!WriteAll(file, text)) return false;
  committed_ = true;
  failed_ = false;
  return true;
}

bool ChangeRecord::NoteIntermediate(const RecordedChange& change) {
  return Commit() && Append(EncodeRecordedChange(change));
}

// The handle's position stands after the last write, so the new line lands behind the earlier ones
// and is flushed before this returns.
bool ChangeRecord::Append(const std::string& text) {
  return WriteAll(static_cast<HANDLE>(file_), text);
}

void ResolveLeftoverChanges() {
  // With false the folder is not created just to look for leftovers.
  const std::string state = StateFolder(false);
  if (state.empty()) return;
  WIN32_FIND_DATAA found{};
  const std::string pattern = EntryPath(state, std::string(kRecordPrefix) + "*");
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  // The paths are gathered before the first one is resolved, so that deleting records does not
  // change the folder while the search is running.
  std::vector<std::string> records;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      records.push_back(EntryPath(state, found.cFileName));
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string& path : records) ResolveLeftover(path);
}

}  // namespace tallyfix::platform
