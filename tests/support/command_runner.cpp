// Runs one command of the engine in a process of its own, so tests can run
// it as another user (through setpriv) or kill it at any moment.
//   tallyfix_command_runner renumber DIR DELTA file|folder NAME...
//   tallyfix_command_runner upper|lower DIR file|folder NAME...
//   tallyfix_command_runner hold DIR NAME
//   tallyfix_command_runner resolve
// hold makes NAME in DIR a copy temporary still being written, as a run
// leaves it while it copies, and keeps it so until its input ends. resolve
// puts right what killed runs left half made, as the program's start does.
// Every NAME is selected. Prints "running" once everything but the command
// itself is done, so a test can time a kill within the command. Exits 0 when the command ran to its end, 3 when it
// stopped with a conversion error, 2 on wrong usage.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/case_commands.h"
#include "engine/code_page.h"
#include "engine/renumber_command.h"
#include "platform/change_record.h"
#include "platform/temporary_mark.h"
#include "support/vector_entry_list.h"

namespace {

int HoldTemporary(const std::string& directory, const std::string& name) {
  const int file = open((directory + "/" + name).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
  if (file < 0 || !tallyfix::platform::MarkTemporary(file)) return 1;
  std::fputs("running\n", stdout);
  std::fflush(stdout);
  char ignored[64];
  while (read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold" && argc == 4) return HoldTemporary(argv[2], argv[3]);
  if (command == "resolve" && argc == 2) {
    tallyfix::platform::ResolveLeftoverChanges();
    return 0;
  }
  const bool renumber = command == "renumber";
  const int first_name = renumber ? 5 : 4;
  if ((!renumber && command != "upper" && command != "lower") || argc < first_name) {
    std::fprintf(stderr, "usage: %s renumber DIR DELTA file|folder NAME... | "
                         "upper|lower DIR file|folder NAME...\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[2];
  const tallyfix::ListMode list_mode = std::string(argv[first_name - 1]) == "folder"
                                           ? tallyfix::ListMode::kFolder
                                           : tallyfix::ListMode::kFile;
  std::vector<tallyfix::VectorEntryList::Entry> selected;
  for (int i = first_name; i < argc; ++i) selected.push_back({argv[i], true});
  const tallyfix::VectorEntryList entries(std::move(selected));
  if (!renumber) tallyfix::CodePage::System();
  std::fputs("running\n", stdout);
  std::fflush(stdout);
  try {
    if (renumber) {
      tallyfix::RenumberSelection(directory, entries, list_mode, argv[3]);
    } else {
      if (chdir(directory.c_str()) != 0) return 1;
      tallyfix::ChangeCaseOfSelection(
          entries, list_mode,
          command == "upper" ? tallyfix::CaseTarget::kUpper : tallyfix::CaseTarget::kLower);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 3;
  }
  return 0;
}
