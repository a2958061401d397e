// SPDX-License-Identifier: MIT
// The error of a preferences write that cannot be done: its message names the file, in the words
// the user sees in the error box ("Impossible d'écrire dans ..."), as UTF-8.
#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName);

    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
};

} // namespace platform
