// SPDX-License-Identifier: MIT
// The main window's controls as the window tests reach them: found by their names in the window,
// as a user's tool finds them, so that the window keeps them to itself.
#pragma once

#include "platform/controls/ActionList.h"
#include "platform/controls/ArrowIndicator.h"
#include "platform/controls/IntSpinEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/MenuStyler.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/controls/TabStrip.h"
#include "support/GuiTestFixture.h"

#include <QLabel>

namespace guitest {

// Gathers typed pointers to the window's controls, actions and menu objects in one pass, so a test
// can drive them directly. The search runs at construction and is not repeated, so the window must
// have built its children first, and a control replaced later is not picked up. Ownership stays
// with the window's object tree; the pointers dangle once it is destroyed.
struct MainWindowControls {
    // Find matches both the object name and the type, so renaming a control or changing its class
    // in the window must be followed here. Otherwise the member is null and the test is marked
    // failed, yet its code runs on and must not dereference that member.
    explicit MainWindowControls(const QObject* form)
        : ClientArea(Find<QWidget>(form, "ClientArea")),
          AdvTabSet1(Find<platform::TabStrip>(form, "AdvTabSet1")),
          edValue1(Find<platform::RealSpinEdit>(form, "edValue1")),
          VrArrow1(Find<platform::ArrowIndicator>(form, "VrArrow1")),
          edValue2(Find<platform::RealSpinEdit>(form, "edValue2")),
          lblUnit1(Find<QLabel>(form, "lblUnit1")), lblUnit2(Find<QLabel>(form, "lblUnit2")),
          lstUnits1(Find<platform::ListBox>(form, "lstUnits1")),
          VrArrow2(Find<platform::ArrowIndicator>(form, "VrArrow2")),
          lstUnits2(Find<platform::ListBox>(form, "lstUnits2")),
          seEdValue1Precision(Find<platform::IntSpinEdit>(form, "seEdValue1Precision")),
          Label1(Find<QLabel>(form, "Label1")),
          seEdValue2Precision(Find<platform::IntSpinEdit>(form, "seEdValue2Precision")),
          Label2(Find<QLabel>(form, "Label2")),
          ActionList1(Find<platform::ActionList>(form, "ActionList1")),
          ActAppHelpIndex(Find<platform::Action>(form, "ActAppHelpIndex")),
          ActAppReadme(Find<platform::Action>(form, "ActAppReadme")),
          ActAppAbout(Find<platform::Action>(form, "ActAppAbout")),
          ActAppClose(Find<platform::Action>(form, "ActAppClose")),
          AdvMainMenu1(Find<platform::MainMenu>(form, "AdvMainMenu1")),
          AdvMenuOfficeStyler1(Find<platform::MenuStyler>(form, "AdvMenuOfficeStyler1")) {}

    // Asked for as a plain QWidget, so a widget of any class with this name is accepted.
    QWidget* ClientArea;
    platform::TabStrip* AdvTabSet1;
    platform::RealSpinEdit* edValue1;
    platform::ArrowIndicator* VrArrow1;
    platform::RealSpinEdit* edValue2;
    QLabel* lblUnit1;
    QLabel* lblUnit2;
    platform::ListBox* lstUnits1;
    platform::ArrowIndicator* VrArrow2;
    platform::ListBox* lstUnits2;
    platform::IntSpinEdit* seEdValue1Precision;
    QLabel* Label1;
    platform::IntSpinEdit* seEdValue2Precision;
    QLabel* Label2;
    platform::ActionList* ActionList1;
    // The actions are searched from the form itself, not through ActionList1, so they are found at
    // any depth below it.
    platform::Action* ActAppHelpIndex;
    platform::Action* ActAppReadme;
    platform::Action* ActAppAbout;
    platform::Action* ActAppClose;
    platform::MainMenu* AdvMainMenu1;
    platform::MenuStyler* AdvMenuOfficeStyler1;
};

} // namespace guitest
