// SPDX-License-Identifier: MIT
// What assistive tools are told about the conversion panel.
#include "gui/PanelAccessibility.h"

#include "gui/frmMain.h"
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

// "Valeur à convertir, Veff (Vrms)": what the field holds and in which unit.
QString FieldName(const platform::RealSpinEdit* field, const QLabel* unit) {
    return unit->text().isEmpty() ? field->labelCaption()
                                  : field->labelCaption() + QStringLiteral(", ") + unit->text();
}

} // namespace

PanelAccessibility::PanelAccessibility(TfmMain& form) : QObject(&form), form_(form) {
    const QString left = QStringLiteral("côté gauche");
    const QString right = QStringLiteral("côté droit");
    const QString decimals = QStringLiteral("Précision (nombre de décimales), ");

    // The captions over the fields and the texts beside the spinners are their labels.
    form.edValue1->captionLabel()->setBuddy(form.edValue1);
    form.edValue2->captionLabel()->setBuddy(form.edValue2);
    form.Label1->setBuddy(form.seEdValue1Precision);
    form.Label2->setBuddy(form.seEdValue2Precision);

    SetDescription(form.edValue1, QStringLiteral("Valeur du ") + left);
    SetDescription(form.edValue2, QStringLiteral("Valeur du ") + right);
    SetName(form.lstUnits1, QStringLiteral("Unité, ") + left);
    SetName(form.lstUnits2, QStringLiteral("Unité, ") + right);
    SetName(form.seEdValue1Precision, decimals + left);
    SetName(form.seEdValue2Precision, decimals + right);
    SetName(form.lblUnit1, QStringLiteral("Unité choisie, ") + left);
    SetName(form.lblUnit2, QStringLiteral("Unité choisie, ") + right);
    SetName(form.AdvTabSet1, QStringLiteral("Catégories d'unités"));

    // Every recalculation recolours the arrows, entering a field turns them, and a new unit is
    // chosen in a list; a field's text changes as the user types.
    for (platform::ArrowIndicator* arrow : {form.VrArrow1, form.VrArrow2}) {
        connect(arrow, &platform::ArrowIndicator::changed, this, &PanelAccessibility::RefreshSoon);
    }
    for (platform::RealSpinEdit* field : {form.edValue1, form.edValue2}) {
        connect(field, &QLineEdit::textChanged, this, &PanelAccessibility::RefreshSoon);
    }
    for (platform::ListBox* list : {form.lstUnits1, form.lstUnits2}) {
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
    SetName(form_.edValue1, FieldName(form_.edValue1, form_.lblUnit1));
    SetName(form_.edValue2, FieldName(form_.edValue2, form_.lblUnit2));

    const bool leftToRight = form_.VrArrow1->direction() == platform::ArrowIndicator::pdRight;
    const QString direction = leftToRight ? QStringLiteral("conversion de gauche à droite")
                                          : QStringLiteral("conversion de droite à gauche");
    const auto& last = form_.Panel.last;
    const QString outcome = !last || !last->done ? QStringLiteral("pas de conversion")
                            : last->error        ? QStringLiteral("conversion avec erreur")
                                                 : QStringLiteral("conversion sans erreur");
    for (platform::ArrowIndicator* arrow : {form_.VrArrow1, form_.VrArrow2}) {
        SetName(arrow, direction);
        SetDescription(arrow, outcome);
    }
}
