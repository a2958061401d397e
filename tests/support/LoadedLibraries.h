// SPDX-License-Identifier: MIT
// Which shared libraries this process has mapped, for the tests that make sure a start-up path
// loads no image format plugin. Only Linux lists them (in /proc/self/maps).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <optional>

// Whether a library whose path contains part is mapped; nothing where the system does not say.
inline std::optional<bool> LibraryLoaded(const QByteArray& part) {
#if defined(Q_OS_LINUX)
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return maps.readAll().contains(part);
#else
    Q_UNUSED(part);
    return std::nullopt;
#endif
}
