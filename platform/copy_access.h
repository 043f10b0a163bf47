// The access rights a copy gets: exactly what its source grants, its group
// and access control list included, never more, whatever its folder would
// add. POSIX backend only.
#ifndef TALLYFIX_PLATFORM_COPY_ACCESS_H_
#define TALLYFIX_PLATFORM_COPY_ACCESS_H_

#include <sys/stat.h>

namespace tallyfix::platform {

class CopyAccess {
 public:
  // Reads the rights of the open source file whose status is source.
  CopyAccess(int source, const struct stat& source_status);
  CopyAccess(const CopyAccess&) = delete;
  CopyAccess& operator=(const CopyAccess&) = delete;
  ~CopyAccess();

  // The mode to make a copy without a name with, or a named one on a
  // volume that keeps no modes: the source's.
  mode_t mode() const { return mode_; }

  // Gives the copy the source's group, mode and access list, which takes
  // away whatever the folder added (a default list, a set-group-ID folder's
  // group). Where the group cannot be given, or the volume takes no list
  // for a source that has one, the group and everyone else get nothing; no
  // set-ID or sticky bit is ever kept. A volume that keeps no modes (FAT)
  // shows the rights its mount gives every file, and they stand as long as
  // the owner may read the copy; otherwise false.
  bool ApplyTo(int copy) const;

 private:
  mode_t mode_;
  gid_t group_;
  void* list_ = nullptr;  // the source's extended access list, if any
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_COPY_ACCESS_H_
