// The access rights a copy gets: its source's, and never more, also where
// the source carries an access control list. POSIX backend only.
#ifndef TALLYFIX_PLATFORM_COPY_ACCESS_H_
#define TALLYFIX_PLATFORM_COPY_ACCESS_H_

#include <string>

namespace tallyfix::platform {

class CopyAccess {
 public:
  // Reads the rights of the open source file whose mode is source_mode.
  CopyAccess(int source, unsigned source_mode);

  // The mode to make the copy with: the source's, less the bits that would
  // run it as another user or pin it in its folder. Where an access list has
  // a mask, the mode's group bits are the mask and may grant more than the
  // owning group has; they come from the list's group entry instead.
  unsigned mode() const { return mode_; }

  // Gives the copy, already at mode(), the source's access list, which puts
  // the mask and every named entry back. Where the copy's volume takes no
  // list, the copy keeps mode() and so grants less, never more.
  void ApplyListTo(int copy) const;

 private:
  unsigned mode_;
  std::string list_;  // the system's form of the access list; empty for none
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_COPY_ACCESS_H_
