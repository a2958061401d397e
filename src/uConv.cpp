// SPDX-License-Identifier: MIT
#include "uConv.h"
