// SPDX-License-Identifier: MIT
#include "numtext.h"
