#pragma once

#include <QFont>

// The system's message font, fitted to every fixed text of both windows and of the notice: the
// desktop's family at the largest size up to its own at which each text fits its box. Worked out
// once at start and handed to the windows, which the application object must outlive.
QFont MessageFont();
