// SPDX-License-Identifier: MIT
// The error of a preferences write that cannot be done: its message names the file, in the words
// the user sees in the error box ("Impossible d'écrire dans ..."), as UTF-8.
#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

class IniWriteError : public std::runtime_error {
public:
    // Why the write was not done: the file cannot be written at all (read-only, unreadable, not a
    // file of ours, a folder that takes no file, contents beyond what is read back), or it could
    // have been but the write failed on the way (a full disk, a lock held too long).
    enum class Reason { Unwritable, Failed };

    explicit IniWriteError(const QString& fileName, Reason reason = Reason::Failed);

    const QString& fileName() const { return fileName_; }
    Reason reason() const { return reason_; }

private:
    QString fileName_;
    Reason reason_;
};

} // namespace platform
