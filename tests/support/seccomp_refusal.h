// Makes one system call fail with a chosen errno in the calling process, the
// way a kernel or file system that lacks a feature answers, or kills the
// process at that call. Install it in a
// child process only: it cannot be removed.
#ifndef TALLYFIX_TESTS_SUPPORT_SECCOMP_REFUSAL_H_
#define TALLYFIX_TESTS_SUPPORT_SECCOMP_REFUSAL_H_

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace tallyfix {

struct SyscallRefusal {
  int number;         // the system call
  int argument = -1;  // refused only when (that argument & mask) != 0; -1: always
  std::uint32_t mask = 0;
  int error = 0;
  bool kill = false;  // kills the process instead, as a kill at that moment would
};

inline bool Refuse(const SyscallRefusal& refusal) {
  // The low 32 bits of the argument.
  const unsigned argument_offset =
      static_cast<unsigned>(offsetof(seccomp_data, args)) +
      8u * static_cast<unsigned>(refusal.argument < 0 ? 0 : refusal.argument) +
      (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4u : 0u);
  const auto refuse =
      refusal.kill
          ? static_cast<unsigned>(SECCOMP_RET_KILL_PROCESS)
          : static_cast<unsigned>(SECCOMP_RET_ERRNO |
                                  (static_cast<unsigned>(refusal.error) & SECCOMP_RET_DATA));
  const bool always = refusal.argument < 0;
  // Jumps to the refusal when refused always or when a masked bit is set.
  const sock_filter test =
      always ? sock_filter BPF_JUMP(BPF_JMP | BPF_JA, 0, 0, 0)
             : sock_filter BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, refusal.mask, 0, 1);
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(refusal.number), 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument_offset),
      test,
      BPF_STMT(BPF_RET | BPF_K, refuse),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether a process may install such a filter here (some sandboxes forbid it).
inline bool CanRefuseSyscalls(int number) {
  const pid_t child = fork();
  if (child == 0) std::_Exit(Refuse({number, -1, 0, 1}) ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_SECCOMP_REFUSAL_H_
