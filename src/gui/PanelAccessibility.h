// SPDX-License-Identifier: MIT
// What assistive tools (screen readers, magnifiers) are told about the conversion panel: names,
// descriptions and label relations of its controls, kept current as conversions change them.
#pragma once

#include "core/uConversion.h"

#include <QObject>

#include <optional>

class QLabel;

namespace platform {
class ArrowIndicator;
class IntSpinEdit;
class ListBox;
class RealSpinEdit;
class TabStrip;
} // namespace platform

// The panel's controls that assistive tools are told about, by their names in the main window.
struct TPanelControls {
    platform::RealSpinEdit* edValue1 = nullptr;
    platform::RealSpinEdit* edValue2 = nullptr;
    platform::ListBox* lstUnits1 = nullptr;
    platform::ListBox* lstUnits2 = nullptr;
    platform::IntSpinEdit* seEdValue1Precision = nullptr;
    platform::IntSpinEdit* seEdValue2Precision = nullptr;
    QLabel* lblUnit1 = nullptr;
    QLabel* lblUnit2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::ArrowIndicator* VrArrow1 = nullptr;
    platform::ArrowIndicator* VrArrow2 = nullptr;
    platform::TabStrip* AdvTabSet1 = nullptr;
};

class PanelAccessibility : public QObject {
    Q_OBJECT

public:
    // Names the controls and follows them from then on, reading the panel's last conversion from
    // `last`; a child of `parent`, which holds the controls and `last` as long as it lives.
    PanelAccessibility(QObject* parent, const TPanelControls& controls,
                       const std::optional<uConversion::TConversion>& last);

    // The value fields' names carry their captions and units, the arrows' their direction and the
    // outcome of the latest conversion. Only what changed is set again, so that assistive tools
    // hear of real changes only.
    void Refresh();

private:
    // Refresh once the event that changed the panel has run to its end: a recalculation sets its
    // captions after the texts and arrows that announce it.
    void RefreshSoon();

    TPanelControls controls_;
    const std::optional<uConversion::TConversion>& last_;
    bool pending_ = false;
};
