/*
 * Keeps the directory on display as a path and an open handle that change together, and remembers
 * the paths entered so that a drive can be resumed where it was left. Listings go through Sweep,
 * which reads the handle. While a Display exists, one sweep serves repeated requests; without one,
 * each request reads the directory anew.
 */
#include "engine/shown_directory.h"

#include <algorithm>

#include "engine/current_directory.h"
#include "engine/entry_list.h"
#include "engine/entry_listing.h"
#include "engine/errors.h"
#include "engine/name_arena.h"
#include "engine/path.h"
#include "platform/drives.h"
#include "platform/process_directory.h"

namespace tallyfix {
namespace {

// The code of "not found", as entering a removed directory reports it.
constexpr int kNotFound = 2;

}  // namespace

// The start: the one time the place is taken from the process.
ShownDirectory::ShownDirectory(const platform::DriveSource& drives)
    : drives_(drives),
      path_(CurrentDirectory()),
      handle_(platform::DirectoryHandle::Open(".")) {
  Remember(path_);
}

std::string ShownDirectory::Drive() const { return drives_.DriveOfPath(path_); }

ShownDirectory::Display::Display(const ShownDirectory& directory) : directory_(directory) {
  ++directory_.displays_;
}

ShownDirectory::Display::~Display() {
  // Displays may overlap; the kept sweep goes with the last of them.
  if (--directory_.displays_ == 0) directory_.Forget();
}

void ShownDirectory::Enter(const std::string& path) {
  // A refusal throws here, before a member has changed, so path, handle and sweep still describe
  // the former directory.
  EnterDirectory(path);
  // The sweep belongs to the old handle; kept, it would answer for the new directory while a
  // Display exists.
  Forget();
  // The directory just entered, not whatever its path names later.
  handle_ = platform::DirectoryHandle::Open(".");
  path_ = CurrentDirectory();
  Remember(path_);
}

bool ShownDirectory::EnterDrive(const std::string& drive) {
  if (Drive() == drive) return false;
  Enter(DriveCurrentDirectory(drive));
  return true;
}

std::string ShownDirectory::DriveCurrentDirectory(const std::string& drive) const {
  // Searched from the back, where Remember puts the newest path. With no path on that drive, the
  // drive text itself is returned.
  const auto latest = std::find_if(entered_.rbegin(), entered_.rend(), [&](const std::string& path) {
    return drives_.DriveOfPath(path) == drive;
  });
  return latest == entered_.rend() ? drive : *latest;
}

void ShownDirectory::Remember(const std::string& path) {
  if (path.empty()) return;
  // A path entered again moves to the end, so the list holds it once.
  std::erase(entered_, path);
  entered_.push_back(path);
}

std::string ShownDirectory::LevelPath(int level) const { return tallyfix::LevelPath(path_, level); }

std::string ShownDirectory::SubdirectoryPath(const std::string& name) const {
  return JoinPath(path_, name);
}

std::vector<std::string> ShownDirectory::ShownSubdirectories() const {
  return Sweep().ShownSubdirectories();
}

void ShownDirectory::ReadSubdirectories(EntryList& target) const {
  target.Clear();
  // Copied, because the sweep may serve later calls; only the copy is moved out.
  std::vector<std::string> names = Sweep().subdirectories;
  if (!names.empty()) target.AddMany(std::move(names));
}

const DirectorySweep& ShownDirectory::ReadFiles(
    const std::function<void(const NameArena&)>& on_found) const {
  if (handle_.Removed()) throw InOutError(kNotFound);
  // Names resolve against the current directory, so it follows the
  // directory read.
  if (const int code = platform::ChangeCurrentDirectory(handle_); code != 0) {
    throw InOutError(code);
  }
  // on_found runs only if this call reads the directory; a sweep kept by a Display is returned
  // without it.
  return Sweep(on_found);
}

void ShownDirectory::Forget() const { sweep_.reset(); }

const DirectorySweep& ShownDirectory::Sweep(
    const std::function<void(const NameArena&)>& on_found) const {
  if (displays_ == 0 || !sweep_) sweep_ = SweepDirectory(handle_, on_found);
  return *sweep_;
}

}  // namespace tallyfix
