// Tallyfix: renames the selected entries of one directory at once.
#include <QApplication>

#include "ui/application.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return tallyfix::RunTallyfix();
}
