// SPDX-License-Identifier: MIT
// The main window fmMain: the tab strip and the two sides of the conversion panel on a navy client
// area of 553 × 426 below the menu bar, with the panel's event handlers.
#pragma once

#include "core/uConvPanel.h"
#include "engine/numtext.h"
#include "gui/uMisc.h"
#include "gui/uUserPrefs.h"
#include "platform/system/Application.h"

#include <QMainWindow>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QLabel;

namespace platform {
class Action;
class ActionList;
class ArrowIndicator;
class IntSpinEdit;
class ListBox;
class MainMenu;
class MenuStyler;
class RealSpinEdit;
class TabStrip;
} // namespace platform

// What the main window takes from its surroundings; each empty member means the real thing. Tests
// put their own in place, so that nothing outside the test's own folder and objects is touched.
struct TfmMainServices {
    // The executable's full path, from which AppPath and IniFileName follow.
    QString exeName;
    // The preferences file of an installed program (uMisc::UserIniFileName(), in the user's
    // configuration folder); the portable layout keeps its file beside the executable.
    QString userIniFileName;
    // The regional number format to start with, instead of the user's (QLocale::system()); a
    // change of locale announced while the window runs takes the user's again.
    std::optional<numtext::NumberFormat> numberFormat;
    // Hands a document to the desktop (the read-me command).
    uMisc::ShellOpener shellOpener;
    // Shows an error that escapes the creation or the close query (the standard error report).
    platform::Application::ErrorReporter reportError;
};

class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window at its fixed layout, binds the handlers, then runs FormCreate.
    explicit TfmMain(TfmMainServices services = {}, QWidget* parent = nullptr);
    ~TfmMain() override;

    // The conversion panel's state, and the five preference values that its handlers keep
    // current and that the preferences file stores.
    uConvPanel::TConvPanel Panel;
    TUserPrefs UserPrefs;

    // The program's two paths, set once by InitPaths: the executable's folder ending with "/",
    // and the preferences file: the executable's path with its extension replaced by ".ini" in
    // the portable layout, the user's configuration file in an installed one
    // (uMisc::PrefsFileName).
    QString AppPath;
    QString IniFileName;
    // Whether IniFileName lies in the user's configuration folder, which a save makes when it is
    // missing. A portable folder is never made again: one removed while the window is open takes
    // nothing at the close.
    bool IniFolderMadeOnSave = false;

    // The regional number format of every number shown, typed and stored; the window hands it
    // to the value fields.
    const numtext::NumberFormat& NumberFormat() const { return numberFormat_; }
    void SetNumberFormat(const numtext::NumberFormat& format);

    // Menu handlers.
    void ActAppReadmeExecute(QObject* Sender);
    void ActAppAboutExecute(QObject* Sender);
    void ActAppCloseExecute(QObject* Sender);

    // Panel handlers; each serves both sides and tells them apart by Sender.
    void edValue1Enter(QObject* Sender);
    void edValue1Change(QObject* Sender);
    void lstUnits1Click(QObject* Sender);
    void seEdValue1PrecisionChange(QObject* Sender);

    // Window events: FormCreate once at the end of construction, FormShow just before the window
    // is first shown, FormCloseQuery on every way of closing (CanClose arrives true).
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormCloseQuery(bool& CanClose);

    // The one way to close the window: raises the close query and closes when it allows. The close
    // box, the menu command, the session's end and the end-of-program signals all come here or to
    // closeEvent, which runs FormCloseQuery.
    bool CloseWindow();

    // The end that no one is there to answer: an end-of-program signal, the session's end, the
    // window destroyed by another program. Saves (SaveAtEnd), then ends every event loop, a
    // dialog's too; the program's exit code is 1 when the save failed, 0 otherwise.
    void EndProgram();

    // The save of such an end, at most once in a run and not after a close that saved; a failure
    // is written once on standard error, never shown in a box that would hold the end. True when
    // the preferences were saved (or there was nothing to save).
    bool SaveAtEnd();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The client area below the menu bar; every control's position is measured in it. The
    // controls are the window's own: tests and assistive tools find them by their names.
    QWidget* ClientArea = nullptr;

    // The controls, from back to front, owned by the window.
    platform::TabStrip* AdvTabSet1 = nullptr;
    platform::RealSpinEdit* edValue1 = nullptr;
    platform::ArrowIndicator* VrArrow1 = nullptr;
    platform::RealSpinEdit* edValue2 = nullptr;
    QLabel* lblUnit1 = nullptr;
    QLabel* lblUnit2 = nullptr;
    platform::ListBox* lstUnits1 = nullptr;
    platform::ArrowIndicator* VrArrow2 = nullptr;
    platform::ListBox* lstUnits2 = nullptr;
    platform::IntSpinEdit* seEdValue1Precision = nullptr;
    QLabel* Label1 = nullptr;
    platform::IntSpinEdit* seEdValue2Precision = nullptr;
    QLabel* Label2 = nullptr;

    // The menu commands and the menu bar that shows them: "Fichier" (Quitter1) and "Aide"
    // (Indexdelaide1, N1, Lisezmoi1, N2, Apropos1), drawn by AdvMenuOfficeStyler1.
    platform::ActionList* ActionList1 = nullptr;
    platform::Action* ActAppHelpIndex = nullptr; // no handler: always greyed
    platform::Action* ActAppReadme = nullptr;
    platform::Action* ActAppAbout = nullptr;
    platform::Action* ActAppClose = nullptr;
    platform::MainMenu* AdvMainMenu1 = nullptr;
    platform::MenuStyler* AdvMenuOfficeStyler1 = nullptr;

    // The panel's procedures work on the controls.
    friend void FillUnitLists(TfmMain& form);
    friend void DoConvert(TfmMain& form);
    friend void ApplyUserPrefs(TfmMain& form);

    // Side 1's value field or side 2's; what the panel shows on `side` copied into its field, the
    // source's number (the user's) never written.
    platform::RealSpinEdit* FieldOf(uConvPanel::Side side) const;
    void ShowSide(uConvPanel::Side side);

    // Sets AppPath and IniFileName from the executable's own path.
    void InitPaths();
    void BuildControls();
    void CreateMenu();
    // Opens the file with the desktop's program for it, or shows it in fmReadme when the desktop
    // has none; a missing file and every other failure are silently ignored.
    void OpenDocument(const QString& FileName);
    // PrefValue1 takes side 1's number as the latest recalculation left it.
    void KeepValue1();

    void ReportError(const std::exception& error) const;

    TfmMainServices services_;
    numtext::NumberFormat numberFormat_;
    bool shown_ = false;
    bool closed_ = false; // a close was allowed: its close query saved
    bool ending_ = false; // SaveAtEnd() has run: no close query saves or asks again
    bool endSaveFailed_ = false;
};

// The panel's procedures, on the window they are given.

// Fills both unit lists with the eighteen long names, selects the first unit on both sides and
// runs lstUnits1Click for each list.
void FillUnitLists(TfmMain& form);

// The recalculation: converts the source side's number into the target side and shows the
// outcome (number or "-.--", colours, captions, arrows), with both value fields' change signals
// blocked while it writes.
void DoConvert(TfmMain& form);

// Pushes the window's preference values into its panel through the panel's own handlers.
void ApplyUserPrefs(TfmMain& form);
