// SPDX-License-Identifier: MIT
// The about box's controls as its tests reach them: found by their names in the box, so that the
// box keeps them to itself.
#pragma once

#include "platform/controls/BevelRule.h"
#include "platform/controls/GradientFill.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/controls/ScrollText.h"
#include "support/GuiTestFixture.h"

#include <QLabel>
#include <QPushButton>

namespace guitest {

// Looks up the labels, rules, gradient, scrolling text and button of an already built box once, at
// construction, and keeps them as typed pointers. Each lookup goes through Find, which searches
// the whole object tree below the box. The pointers own nothing, so they are good only while the
// box and its controls live.
struct AboutBoxControls {
    // A control that is missing, or has the right name but another class, fails the running test
    // and leaves its member null. The constructor still goes on to the remaining names, so one run
    // reports each missing control.
    explicit AboutBoxControls(const QObject* box)
        : VrGradient1(Find<platform::GradientFill>(box, "VrGradient1")),
          lblThanks(Find<QLabel>(box, "lblThanks")), ProgramIcon(Find<QLabel>(box, "ProgramIcon")),
          Bevel2(Find<platform::BevelRule>(box, "Bevel2")), Image1(Find<QLabel>(box, "Image1")),
          Version(Find<QLabel>(box, "Version")), Image2(Find<QLabel>(box, "Image2")),
          Copyright(Find<QLabel>(box, "Copyright")), Image3(Find<QLabel>(box, "Image3")),
          Comments(Find<QLabel>(box, "Comments")), Bevel1(Find<platform::BevelRule>(box, "Bevel1")),
          Label2(Find<QLabel>(box, "Label2")),
          RTFLabel1(Find<platform::RichTextLabel>(box, "RTFLabel1")),
          lblVersion(Find<QLabel>(box, "lblVersion")),
          lblCopyright(Find<QLabel>(box, "lblCopyright")),
          lblComments(Find<QLabel>(box, "lblComments")), btnOK(Find<QPushButton>(box, "btnOK")),
          JvScrollText1(Find<platform::ScrollText>(box, "JvScrollText1")) {}

    platform::GradientFill* VrGradient1;
    QLabel* lblThanks;
    QLabel* ProgramIcon;
    platform::BevelRule* Bevel2;
    QLabel* Image1;
    QLabel* Version;
    QLabel* Image2;
    QLabel* Copyright;
    QLabel* Image3;
    QLabel* Comments;
    platform::BevelRule* Bevel1;
    QLabel* Label2;
    platform::RichTextLabel* RTFLabel1;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblComments;
    QPushButton* btnOK;
    platform::ScrollText* JvScrollText1;
};

} // namespace guitest
