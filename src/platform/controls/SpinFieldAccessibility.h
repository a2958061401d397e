// SPDX-License-Identifier: MIT
// The spin fields as assistive tools see them: spin boxes whose text can be read and edited and
// whose number can be read and set, as Qt's own spin boxes are seen.
#pragma once

namespace platform {

// Makes every spin field answer as a spin box from now on; called by each field, done once.
void InstallSpinFieldAccessibility();

} // namespace platform
