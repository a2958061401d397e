// SPDX-License-Identifier: MIT
// Qt's own texts (a line edit's context menu, standard buttons and dialogs) in French, whatever the
// desktop's language, since the whole program speaks French.
#pragma once

#include <QString>

namespace platform {

// The folder Qt's own translations are installed in.
QString QtTranslationsFolder();

// Loads Qt's French translation from `folder` and hands it to the application, which must exist
// and keeps it. False when it cannot be found or read: Qt then keeps its English texts, and the
// program goes on.
bool InstallQtFrench(const QString& folder = QtTranslationsFolder());

} // namespace platform
