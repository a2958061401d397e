// SPDX-License-Identifier: MIT
// The error of a preferences write that cannot be done.
#include "platform/prefsfile/IniWriteError.h"

namespace platform {

IniWriteError::IniWriteError(const QString& fileName, Reason reason)
    : std::runtime_error((QStringLiteral("Impossible d'écrire dans ") + fileName).toStdString()),
      fileName_(fileName), reason_(reason) {}

} // namespace platform
