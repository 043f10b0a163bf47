// Runs the command runner as another user, through setpriv, and waits for it.
#ifndef TALLYFIX_TESTS_SUPPORT_RUN_AS_USER_H_
#define TALLYFIX_TESTS_SUPPORT_RUN_AS_USER_H_

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tallyfix {

// The runner's exit code, 127 when setpriv cannot be started, -1 when the
// runner did not exit. The runner is first copied into dir, which the user
// must be able to enter. The user's group has the user's id; groups are the
// user's other groups, and wrapper (a tracer, say) runs the runner.
inline int RunAsUser(uid_t user, const TempDir& dir, const std::vector<std::string>& command,
                     const std::vector<gid_t>& groups = {},
                     const std::vector<std::string>& wrapper = {}) {
  const std::string runner = dir / "runner";
  std::filesystem::copy_file(TALLYFIX_COMMAND_RUNNER, runner,
                             std::filesystem::copy_options::overwrite_existing);
  chmod(runner.c_str(), 0755);
  const std::string id = std::to_string(user);
  std::string group_list;
  for (const gid_t group : groups) {
    if (!group_list.empty()) group_list += ',';
    group_list += std::to_string(group);
  }
  std::vector<std::string> arguments = {
      "setpriv", "--reuid=" + id, "--regid=" + id,
      groups.empty() ? "--clear-groups" : "--groups=" + group_list};
  arguments.insert(arguments.end(), wrapper.begin(), wrapper.end());
  arguments.push_back(runner);
  arguments.insert(arguments.end(), command.begin(), command.end());
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp("setpriv", argv.data());
    std::_Exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_RUN_AS_USER_H_
