// SPDX-License-Identifier: MIT
// The program's icon, a level meter drawn at 16, 32, 48 and 256 pixels and kept among the
// program's resources (":/app/voltaris-<size>.png"); the window and the about box show it.
#pragma once

#include <QIcon>

// All four sizes in one icon, so that each place picks the picture drawn for its size.
QIcon AppIcon();
