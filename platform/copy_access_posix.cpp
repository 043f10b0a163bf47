#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/copy_access.h"

namespace tallyfix::platform {
namespace {

constexpr char kAccessList[] = "system.posix_acl_access";
// The kernel's form of a list of the three entries a mode shows: a 4-byte
// header and 8 bytes an entry.
constexpr ssize_t kModeOnlySize = 4 + 3 * 8;

// Frees an access list when it goes out of scope.
class List {
 public:
  explicit List(acl_t list) : list_(list) {}
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  ~List() {
    if (list_ != nullptr) acl_free(list_);
  }
  acl_t get() const { return list_; }

 private:
  acl_t list_;
};

// Takes every right from the list's entries with one of the tags.
void TakeRights(acl_t list, std::initializer_list<acl_tag_t> tags) {
  acl_entry_t entry = nullptr;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
       which = ACL_NEXT_ENTRY) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    acl_permset_t rights = nullptr;
    if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &rights) != 0) continue;
    for (const acl_tag_t taken : tags) {
      if (tag == taken) acl_clear_perms(rights);
    }
  }
}

}  // namespace

CopyAccess::CopyAccess(int source, const struct stat& source_status)
    : mode_(source_status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)), group_(source_status.st_gid) {
  // One look at the list's size tells a source without extended entries,
  // the common case: a list of the three entries the mode shows is none.
  if (fgetxattr(source, kAccessList, nullptr, 0) > kModeOnlySize) list_ = acl_get_fd(source);
}

CopyAccess::~CopyAccess() {
  if (list_ != nullptr) acl_free(list_);
}

bool CopyAccess::ApplyTo(int copy) const {
  struct stat made {};
  if (fstat(copy, &made) != 0) return false;
  // The folder may have given the copy its own group, or the user's; the
  // group bits are meant for the source's.
  const bool group_given =
      made.st_gid == group_ || fchown(copy, static_cast<uid_t>(-1), group_) == 0;
  mode_t mode = group_given ? mode_ : mode_ & S_IRWXU;
  if (list_ != nullptr) {
    const List list(acl_dup(static_cast<acl_t>(list_)));
    if (list.get() == nullptr) return false;
    if (!group_given) TakeRights(list.get(), {ACL_GROUP_OBJ, ACL_OTHER});
    if (acl_set_fd(copy, list.get()) == 0) return true;
    if (errno != EOPNOTSUPP) return false;
    // Without its list the mode cannot keep out those the list kept out.
    mode = mode_ & S_IRWXU;
  } else if (fgetxattr(copy, kAccessList, nullptr, 0) > 0) {
    // A default list of the folder put entries there; a list that only
    // restates the mode removes them and sets the mode in one call.
    const List list(acl_from_mode(mode));
    if (list.get() != nullptr && acl_set_fd(copy, list.get()) == 0) return true;
  }
  if ((made.st_mode & 07777) == mode || fchmod(copy, mode) == 0) return true;
  return (made.st_mode & S_IRUSR) != 0;
}

}  // namespace tallyfix::platform
