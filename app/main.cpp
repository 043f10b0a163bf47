// Tallyfix: renames the selected entries of one directory at once.
#include <QApplication>
#include <memory>

#include "ui/qt/application.h"
#include "ui/qt/display_start.h"

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = tallyfix::OpenDisplay(argc, argv);
  return tallyfix::RunTallyfix();
}
