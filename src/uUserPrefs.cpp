// SPDX-License-Identifier: MIT
#include "uUserPrefs.h"

TUserPrefs UserPrefs;
