#include "app/installation.h"

// The menu entry's launcher gives the program its working folder; every other start is the
// person's choice of folder.
StartPlace SettleStartPlace() {
    return StartPlace::Here;
}

void TieWindowToLauncher(QWidget& /*window*/) {}
