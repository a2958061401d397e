// SPDX-License-Identifier: MIT
// Qt's own texts in French.
#include "platform/system/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform {

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallQtFrench(const QString& folder) {
    QCoreApplication* const application = QCoreApplication::instance();
    if (application == nullptr || folder.isEmpty()) {
        return false;
    }
    // French by name, not by the desktop's locale: an English or German desktop gets the same
    // texts as the program's own. The file is mapped, not read: only the pages looked up cost.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_fr"), folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    translator.release()->setParent(application);
    return true;
}

} // namespace platform
