/*
 * Sounds the beep through QApplication's static call, keeping no state.
 */
#include "ui/beeper.h"

#include <QApplication>

namespace ondri {

void SystemBeeper::Beep() { QApplication::beep(); }

}  // namespace ondri
