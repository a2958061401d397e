// SPDX-License-Identifier: MIT
// What assistive tools (screen readers, magnifiers) are told about the conversion panel: names,
// descriptions and label relations of its controls, kept current as conversions change them.
#pragma once

#include <QObject>

class TfmMain;

class PanelAccessibility : public QObject {
    Q_OBJECT

public:
    // Names the controls of `form` and follows its panel from then on; lives as long as the form.
    explicit PanelAccessibility(TfmMain& form);

    // The value fields' names carry their captions and units, the arrows' their direction and the
    // outcome of the latest conversion. Only what changed is set again, so that assistive tools
    // hear of real changes only.
    void Refresh();

private:
    // Refresh once the event that changed the panel has run to its end: a recalculation sets its
    // captions after the texts and arrows that announce it.
    void RefreshSoon();

    TfmMain& form_;
    bool pending_ = false;
};
