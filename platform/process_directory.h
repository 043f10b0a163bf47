// The process's current directory: the system calls behind entering one.
#ifndef TALLYFIX_PLATFORM_PROCESS_DIRECTORY_H_
#define TALLYFIX_PLATFORM_PROCESS_DIRECTORY_H_

#include <string>

namespace tallyfix::platform {

class DirectoryHandle;

// Makes path the current directory. Returns 0, or the system's error code of
// the refusal in Windows numbering (the numbering the error messages follow);
// the current directory then stays as it was.
int ChangeCurrentDirectory(const std::string& path);

// Makes the directory held open the current directory, wherever its path
// leads now; returns as above.
int ChangeCurrentDirectory(const DirectoryHandle& directory);

// The full path of the current directory as the system reports it; empty
// when it cannot be read.
std::string GetCurrentDirectoryPath();

// The full path of the current directory, also after someone removed it
// (then the path it had); empty when the system does not tell.
std::string CurrentDirectoryPathEvenIfRemoved();

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_PROCESS_DIRECTORY_H_
