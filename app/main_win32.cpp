// Tallyfix for Windows: renames the selected entries of one directory at once.
#include "ui/win32/application.h"

int main() { return tallyfix::RunTallyfix(); }
