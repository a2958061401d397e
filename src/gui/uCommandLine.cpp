// SPDX-License-Identifier: MIT
// What the program does with its command line before any window.
#include "gui/uCommandLine.h"

#include "voltaris_version.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace uCommandLine {

// Settles what can be answered or refused without a window: the usage, the version and a missing
// display. Both argument scans start at index 1, because index 0 holds the program's name. The
// texts are built as QString and leave through WriteOut, which the message handler HoldOrEnd also
// uses. The guard's constructor, HoldOrEnd and the guard's destructor share previousHandler and
// held, so two guards must not overlap.
StartRequest ReadStartRequest(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return StartRequest::Help;
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-V")) {
            return StartRequest::Version;
        }
    }
    return StartRequest::Window;
}

QString HelpText(const QString& prefsFileName, const QString& readmeFileName) {
    // One arg call takes both names, so they are filled in together: a path that itself contains
    // "%2" is shown as it stands.
    return QStringLiteral(
               "Usage : voltaris [--help | --version]\n"
               "Voltaris convertit un nombre entre dix-huit unités de niveau (tensions, dBm, dBu,\n"
               "dBV, watts, excursion FM, rapports en dB), dans une fenêtre en français.\n"
               "Il ne prend pas d'autre argument : les autres sont ignorés.\n"
               "\n"
               "  -h, --help     affiche cette aide\n"
               "  -V, --version  affiche la version\n"
               "\n"
               "Préférences : %1\n"
               "Lisez-moi : %2\n"
               "Conversions sans fenêtre : voltaris-cli --help\n"
               "Manuel : man voltaris\n")
        .arg(prefsFileName.isEmpty() ? QStringLiteral("(aucun dossier de configuration)")
                                     : prefsFileName,
             readmeFileName);
}

QString VersionText() {
    return QStringLiteral("voltaris %1\n").arg(QLatin1String(VoltarisVersion));
}

QString NoDisplayText() {
    return QStringLiteral(
        "voltaris : aucun affichage n'est disponible (ni X11 ni Wayland) ; lancez Voltaris depuis "
        "une session graphique, ou indiquez un affichage (DISPLAY=:0 voltaris) ; sans affichage, "
        "les conversions se font avec voltaris-cli.\n");
}

// Looks only for a name, not for a display that answers: DISPLAY=:0 with no server gives true, and
// the failure then reaches HoldOrEnd as Qt's fatal message.
bool DisplayNamed(const QStringList& arguments,
                  const std::function<QString(const char*)>& environment) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // Qt reads "-platform NAME" with one dash or two.
        if (arguments.at(i) == QLatin1String("-platform") ||
            arguments.at(i) == QLatin1String("--platform")) {
            return true;
        }
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as absent.
        if (!environment(name).isEmpty()) {
            return true;
        }
    }
    return false;
}

void WriteOut(int stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::FILE* file = stream == 2 ? stderr : stdout;
    // The length is that of the UTF-8 bytes, not of the text: "é" is one QChar but two bytes.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fflush(file);
}

namespace {

QtMessageHandler previousHandler = nullptr;
// The category is copied because the context's pointers are only lent for the duration of the
// handler's call.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> held;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt found no platform to open: its own words (in English, with advice meant for
        // whoever packaged it) and its abort are replaced by one line for the user.
        WriteOut(2, NoDisplayText());
        // No destructor runs after this, so the held messages are dropped, never replayed.
        std::_Exit(1);
    }
    held.push_back({type, QByteArray(context.category), message});
}

} // namespace

NoDisplayGuard::NoDisplayGuard() {
    previousHandler = qInstallMessageHandler(HoldOrEnd);
}

NoDisplayGuard::~NoDisplayGuard() {
    // The earlier handler returns before the replay, so a message raised during it is not held
    // again.
    qInstallMessageHandler(previousHandler);
    // The platform opened: what it said meanwhile goes where it always went.
    for (const HeldMessage& message : std::exchange(held, {})) {
        // The context points into the held message's category, which outlives the call; file, line
        // and function were not kept.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previousHandler != nullptr) {
            previousHandler(message.type, context, message.text);
        } else {
            qt_message_output(message.type, context, message.text);
        }
    }
}

} // namespace uCommandLine
