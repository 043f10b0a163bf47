// A case-insensitive, case-preserving file system over a backing folder, the
// way a FAT stick or an SMB share behaves: a name matches an entry whatever
// the case of its ASCII letters, and an entry keeps the case it was made or
// last renamed with. Like those volumes it offers no O_TMPFILE, no hard
// links and no copy_file_range. Like an SMB share it keeps a file's user
// attributes, but no access control lists.
//   tallyfix_case_insensitive_fs BACKING MOUNTPOINT [FUSE options]
#define FUSE_USE_VERSION 35

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Absolute path that main sets once before fuse_main, after which the callbacks only read it. A
// relative path would break when libfuse goes to the background and changes the working directory
// to /.
std::string backing_root;

// The backing name in folder that matches name whatever its case.
bool FindName(const std::string& folder, const std::string& name, std::string& actual) {
  struct stat ignored {};
  // The exact spelling goes first, so if the backing folder holds both "a" and "A", each is still
  // found under its own name. lstat lets a dangling symlink count as present.
  if (lstat((folder + "/" + name).c_str(), &ignored) == 0) {
    actual = name;
    return true;
  }
  DIR* stream = opendir(folder.c_str());
  if (stream == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(stream)) {
    // main sets no locale, so strcasecmp folds ASCII letters alone: README.TXT finds readme.txt,
    // while bytes above 127 must be equal.
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      actual = entry->d_name;
      found = true;
      break;
    }
  }
  closedir(stream);
  return found;
}

// The backing path of path. A missing last name is kept as given, with
// exists false; a missing folder on the way is an error.
struct Resolved {
  // Zero or a negative errno, ready to be returned to FUSE as it is.
  int error = 0;
  bool exists = false;
  std::string path;
  // Folder that holds the last name, in the backing spelling; for the mount's root it is the same
  // as path.
  std::string parent;
};

// Walks path one name at a time, swapping each for its backing spelling. With a backing folder
// "docs" that has no new.txt, "/Docs/New.txt" gives parent root/docs, path root/docs/New.txt,
// exists false and error 0.
Resolved Resolve(const char* path) {
  Resolved resolved;
  resolved.path = backing_root;
  resolved.parent = backing_root;
  std::vector<std::string> names;
  for (const char* p = path; *p != '\0';) {
    const char* slash = std::strchr(p, '/');
    const std::size_t length = slash == nullptr ? std::strlen(p) : static_cast<std::size_t>(slash - p);
    // Empty pieces are dropped, so "/" yields no names and resolves to backing_root with exists
    // true.
    if (length > 0) names.emplace_back(p, length);
    // Skips the slash only if there is one; otherwise p would step past the terminating null.
    p += length + (slash == nullptr ? 0 : 1);
  }
  resolved.exists = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Trails path by one step, so after the loop it is the folder of the last name.
    resolved.parent = resolved.path;
    std::string actual;
    if (!FindName(resolved.path, names[i], actual)) {
      if (i + 1 < names.size()) {
        resolved.error = -ENOENT;
        return resolved;
      }
      resolved.exists = false;
      actual = names[i];
    }
    resolved.path += "/" + actual;
  }
  return resolved;
}

// The last name as the caller spelt it, which Resolve loses when it finds a match in another case.
std::string LastName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? path : slash + 1;
}

// Reads errno, so the system call must be the last thing run before it.
int Result(int status) { return status == 0 ? 0 : -errno; }

// For callbacks that need the entry to be there. Create, MakeDir and the target of Rename call
// Resolve instead, since a free name is fine for them.
Resolved Existing(const char* path) {
  Resolved resolved = Resolve(path);
  if (resolved.error == 0 && !resolved.exists) resolved.error = -ENOENT;
  return resolved;
}

void* Init(fuse_conn_info*, fuse_config* config) {
  // Passes on the backing inode numbers, so two spellings of one name show the same inode.
  config->use_ino = 1;
  // Without this libfuse renames an open file to a hidden name on unlink; the backing descriptor
  // in fh stays usable without that.
  config->hard_remove = 1;
  // The kernel caches names by exact spelling. With caching, a failed lookup of "A" could still be
  // answered as missing after "a" was created, so all three timeouts are zero.
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
  // An open file is asked through its descriptor, which still works once its name has changed or
  // gone.
  if (fi != nullptr) return Result(fstat(static_cast<int>(fi->fh), st));
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(lstat(r.path.c_str(), st));
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  const Resolved r = Existing(path);
  if (r.error != 0) return r.error;
  DIR* stream = opendir(r.path.c_str());
  if (stream == nullptr) return -errno;
  while (const dirent* entry = readdir(stream)) {
    // Offset 0 tells libfuse that the whole folder is delivered in one pass; a nonzero result
    // means the buffer takes no more.
    if (fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  closedir(stream);
  return 0;
}

int Open(const char* path, fuse_file_info* fi) {
  const Resolved r = Existing(path);
  if (r.error != 0) return r.error;
  const int fd = open(r.path.c_str(), fi->flags & ~O_NOFOLLOW);
  if (fd < 0) return -errno;
  // The descriptor travels in fh to the calls on this open file until Release closes it.
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

// Creating README.TXT over an existing readme.txt opens that file under its old spelling, unless
// O_EXCL is given.
int Create(const char* path, mode_t mode, fuse_file_info* fi) {
  const Resolved r = Resolve(path);
  if (r.error != 0) return r.error;
  if (r.exists && (fi->flags & O_EXCL) != 0) return -EEXIST;
  const int fd = open(r.path.c_str(), fi->flags | O_CREAT, mode);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  // pread takes its own offset, so requests sharing a descriptor do not disturb each other's
  // position.
  const ssize_t n = pread(static_cast<int>(fi->fh), buffer, size, offset);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  const ssize_t n = pwrite(static_cast<int>(fi->fh), buffer, size, offset);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Release(const char*, fuse_file_info* fi) { return Result(close(static_cast<int>(fi->fh))); }

// The ignored argument asks for a data-only sync; a full fsync covers that too.
int Fsync(const char*, int, fuse_file_info* fi) { return Result(fsync(static_cast<int>(fi->fh))); }

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
  if (fi != nullptr) return Result(ftruncate(static_cast<int>(fi->fh), size));
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(truncate(r.path.c_str(), size));
}

int Chmod(const char* path, mode_t mode, fuse_file_info* fi) {
  if (fi != nullptr) return Result(fchmod(static_cast<int>(fi->fh), mode));
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(chmod(r.path.c_str(), mode));
}

int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
  if (fi != nullptr) return Result(fchown(static_cast<int>(fi->fh), uid, gid));
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(lchown(r.path.c_str(), uid, gid));
}

int Utimens(const char* path, const timespec times[2], fuse_file_info* fi) {
  if (fi != nullptr) return Result(futimens(static_cast<int>(fi->fh), times));
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error
                      : Result(utimensat(AT_FDCWD, r.path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int MakeDir(const char* path, mode_t mode) {
  const Resolved r = Resolve(path);
  if (r.error != 0) return r.error;
  return r.exists ? -EEXIST : Result(mkdir(r.path.c_str(), mode));
}

int Unlink(const char* path) {
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(unlink(r.path.c_str()));
}

int RemoveDir(const char* path) {
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(rmdir(r.path.c_str()));
}

// Other names, such as those of the access control lists, are refused before the path is looked
// at.
bool IsUserAttribute(const char* name) { return std::strncmp(name, "user.", 5) == 0; }

int SetAttribute(const char* path, const char* name, const char* value, size_t size, int flags) {
  if (!IsUserAttribute(name)) return -EOPNOTSUPP;
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(lsetxattr(r.path.c_str(), name, value, size, flags));
}

int GetAttribute(const char* path, const char* name, char* value, size_t size) {
  if (!IsUserAttribute(name)) return -EOPNOTSUPP;
  const Resolved r = Existing(path);
  if (r.error != 0) return r.error;
  // With size 0 this returns the length needed and writes nothing, which is how callers size their
  // buffer.
  const ssize_t n = lgetxattr(r.path.c_str(), name, value, size);
  return n < 0 ? -errno : static_cast<int>(n);
}

int RemoveAttribute(const char* path, const char* name) {
  if (!IsUserAttribute(name)) return -EOPNOTSUPP;
  const Resolved r = Existing(path);
  return r.error != 0 ? r.error : Result(lremovexattr(r.path.c_str(), name));
}

// A name that matches the moving entry itself only changes its case; a name
// that matches another entry replaces it unless RENAME_NOREPLACE is given.
int Rename(const char* from, const char* to, unsigned int flags) {
  // Refuses RENAME_EXCHANGE and other flags rather than ignoring them.
  if ((flags & ~static_cast<unsigned>(RENAME_NOREPLACE)) != 0) return -EINVAL;
  const Resolved source = Existing(from);
  if (source.error != 0) return source.error;
  const Resolved target = Resolve(to);
  if (target.error != 0) return target.error;
  // The target folder in backing spelling plus the last name as asked for: "/Docs/README.TXT"
  // becomes root/docs/README.TXT.
  const std::string wanted = target.parent + "/" + LastName(to);
  // Equal paths mean a case change: for readme.txt to README.TXT both resolve to readme.txt, so
  // this branch is skipped even with RENAME_NOREPLACE.
  if (target.exists && target.path != source.path) {
    // The replaced entry's name stays as it was spelt, as on FAT.
    if ((flags & RENAME_NOREPLACE) != 0) return -EEXIST;
    return Result(rename(source.path.c_str(), target.path.c_str()));
  }
  // Only the identical spelling counts as taken here.
  if (target.exists && (flags & RENAME_NOREPLACE) != 0 && wanted == source.path) return -EEXIST;
  // wanted cannot name another entry here, because FindName would have matched that exact spelling
  // first.
  return Result(rename(source.path.c_str(), wanted.c_str()));
}

// EPERM is what Linux reports for a file system without hard links.
int Link(const char*, const char*) { return -EPERM; }

int StatFs(const char*, struct statvfs* st) { return Result(statvfs(backing_root.c_str(), st)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT [FUSE options]\n", argv[0]);
    return 2;
  }
  char resolved[PATH_MAX];
  if (realpath(argv[1], resolved) == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  backing_root = resolved;
  // Value-initialised, so operations not set below are null and libfuse treats them as not
  // offered.
  fuse_operations operations{};
  operations.init = Init;
  operations.getattr = GetAttr;
  operations.readdir = ReadDir;
  operations.open = Open;
  operations.create = Create;
  operations.read = Read;
  operations.write = Write;
  operations.release = Release;
  operations.fsync = Fsync;
  operations.truncate = Truncate;
  operations.chmod = Chmod;
  operations.chown = Chown;
  operations.utimens = Utimens;
  operations.mkdir = MakeDir;
  operations.unlink = Unlink;
  operations.rmdir = RemoveDir;
  operations.rename = Rename;
  operations.link = Link;
  operations.statfs = StatFs;
  operations.setxattr = SetAttribute;
  operations.getxattr = GetAttribute;
  operations.removexattr = RemoveAttribute;
  // libfuse must not see BACKING: "prog BACKING MOUNTPOINT -f" is passed on as "prog MOUNTPOINT
  // -f".
  std::vector<char*> arguments{argv[0]};
  for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
  return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
