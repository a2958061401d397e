// SPDX-License-Identifier: MIT
// What assistive tools are told about the conversion panel.
#include "gui/PanelAccessibility.h"

#include "platform/controls/ArrowIndicator.h"
#include "platform/controls/IntSpinEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/controls/TabStrip.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Set only when it differs: every set tells assistive tools of a change.
void SetName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
}

void SetDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) {
        widget->setAccessibleDescription(description);
    }
}

// "Unité choisie, côté gauche : Veff (Vrms)": a label's name replaces its text for assistive
// tools, so it carries the unit shown (a name holds the visible text of its control).
QString UnitLabelName(const QLabel* unit, const QString& side) {
    const QString name = QStringLiteral("Unité choisie, ") + side;
    return unit->text().isEmpty() ? name : name + QStringLiteral(" : ") + unit->text();
}

// "Valeur à convertir, Veff (Vrms)": what the field holds and in which unit.
QString FieldName(const platform::RealSpinEdit* field, const QLabel* unit) {
    return unit->text().isEmpty() ? field->labelCaption()
                                  : field->labelCaption() + QStringLiteral(", ") + unit->text();
}

} // namespace

PanelAccessibility::PanelAccessibility(QObject* parent, const TPanelControls& controls,
                                       const std::optional<uConversion::TConversion>& last)
    : QObject(parent), controls_(controls), last_(last) {
    const QString left = QStringLiteral("côté gauche");
    const QString right = QStringLiteral("côté droit");
    const QString decimals = QStringLiteral("Précision (nombre de décimales), ");

    // The captions over the fields and the texts beside the spinners are their labels.
    controls_.edValue1->captionLabel()->setBuddy(controls_.edValue1);
    controls_.edValue2->captionLabel()->setBuddy(controls_.edValue2);
    controls_.Label1->setBuddy(controls_.seEdValue1Precision);
    controls_.Label2->setBuddy(controls_.seEdValue2Precision);

    SetDescription(controls_.edValue1, QStringLiteral("Valeur du ") + left);
    SetDescription(controls_.edValue2, QStringLiteral("Valeur du ") + right);
    SetName(controls_.lstUnits1, QStringLiteral("Unité, ") + left);
    SetName(controls_.lstUnits2, QStringLiteral("Unité, ") + right);
    SetName(controls_.seEdValue1Precision, decimals + left);
    SetName(controls_.seEdValue2Precision, decimals + right);
    SetName(controls_.AdvTabSet1, QStringLiteral("Catégories d'unités"));

    // Every recalculation recolours the arrows, entering a field turns them, and a new unit is
    // chosen in a list; a field's text changes as the user types.
    for (platform::ArrowIndicator* arrow : {controls_.VrArrow1, controls_.VrArrow2}) {
        connect(arrow, &platform::ArrowIndicator::changed, this, &PanelAccessibility::RefreshSoon);
    }
    for (platform::RealSpinEdit* field : {controls_.edValue1, controls_.edValue2}) {
        connect(field, &QLineEdit::textChanged, this, &PanelAccessibility::RefreshSoon);
    }
    for (platform::ListBox* list : {controls_.lstUnits1, controls_.lstUnits2}) {
        connect(list, &QListWidget::currentRowChanged, this, &PanelAccessibility::RefreshSoon);
    }
    Refresh();
}

void PanelAccessibility::RefreshSoon() {
    if (!pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(this, &PanelAccessibility::Refresh, Qt::QueuedConnection);
    }
}

void PanelAccessibility::Refresh() {
    pending_ = false;
    SetName(controls_.edValue1, FieldName(controls_.edValue1, controls_.lblUnit1));
    SetName(controls_.edValue2, FieldName(controls_.edValue2, controls_.lblUnit2));
    SetName(controls_.lblUnit1, UnitLabelName(controls_.lblUnit1, QStringLiteral("côté gauche")));
    SetName(controls_.lblUnit2, UnitLabelName(controls_.lblUnit2, QStringLiteral("côté droit")));

    const bool leftToRight = controls_.VrArrow1->direction() == platform::ArrowIndicator::pdRight;
    const QString direction = leftToRight ? QStringLiteral("conversion de gauche à droite")
                                          : QStringLiteral("conversion de droite à gauche");
    const auto& last = last_;
    const QString outcome = !last || !last->Done ? QStringLiteral("pas de conversion")
                            : last->Error        ? QStringLiteral("conversion avec erreur")
                                                 : QStringLiteral("conversion sans erreur");
    for (platform::ArrowIndicator* arrow : {controls_.VrArrow1, controls_.VrArrow2}) {
        SetName(arrow, direction);
        SetDescription(arrow, outcome);
    }
}
