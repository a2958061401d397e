// SPDX-License-Identifier: MIT
#include "uConvPanel.h"

#include "frmMain.h"
#include "platform/ArrowIndicator.h"
#include "platform/ListBox.h"
#include "platform/RealSpinEdit.h"
#include "uConv.h"
#include "uRes.h"

namespace {

// Detaches both value fields' change handlers for its lifetime and attaches edValue1Change again
// on the way out, also when a write throws, so that the panel never stays deaf to typing.
class DetachedChangeHandlers {
public:
    explicit DetachedChangeHandlers(TfmMain& form) : form_(form) {
        form_.edValue1->OnChange = nullptr;
        form_.edValue2->OnChange = nullptr;
    }
    ~DetachedChangeHandlers() {
        form_.edValue1->OnChange = form_.ChangeHandler();
        form_.edValue2->OnChange = form_.ChangeHandler();
    }
    DetachedChangeHandlers(const DetachedChangeHandlers&) = delete;
    DetachedChangeHandlers& operator=(const DetachedChangeHandlers&) = delete;

private:
    TfmMain& form_;
};

} // namespace

QString UnitLongCaption(int index) {
    return uConv::IsValidUnit(index) ? ResText(uConv::UnitLongNames[index]) : QString();
}

QString UnitShortCaption(int index) {
    return uConv::IsValidUnit(index) ? ResText(uConv::UnitShortNames[index]) : QString();
}

void FillUnitLists() {
    TfmMain& form = *fmMain;
    form.lstUnits1->clearItems();
    form.lstUnits2->clearItems();
    for (int index = 0; index < uConv::UnitCount; ++index) {
        form.lstUnits1->appendItem(UnitLongCaption(index));
    }
    form.lstUnits2->assignItems(*form.lstUnits1);
    form.lstUnits1->setItemIndex(0);
    form.lstUnits2->setItemIndex(0);
    form.lstUnits1Click(form.lstUnits1);
    form.lstUnits1Click(form.lstUnits2);
}

void DoConvert() {
    TfmMain& form = *fmMain;
    platform::RealSpinEdit* const edValue1 = form.edValue1;
    platform::RealSpinEdit* const edValue2 = form.edValue2;

    // 1. An emptied source field leaves everything as it was.
    if (edValue1->tag() == 1 && edValue1->text().isEmpty()) {
        return;
    }
    if (edValue2->tag() == 1 && edValue2->text().isEmpty()) {
        return;
    }

    // 2, 3. The source side: its unit, the other side's unit, and its field.
    uConv::UnitIndex sourceUnit = 0;
    uConv::UnitIndex targetUnit = 0;
    double sourceValue = 0.0;
    platform::RealSpinEdit* source = nullptr;
    if (edValue1->tag() == 1) {
        sourceUnit = form.lstUnits1->itemIndex();
        targetUnit = form.lstUnits2->itemIndex();
        source = edValue1;
    } else if (edValue2->tag() == 1) {
        sourceUnit = form.lstUnits2->itemIndex();
        targetUnit = form.lstUnits1->itemIndex();
        source = edValue2;
    }

    // 4. The source number, guarded.
    if (source != nullptr) {
        try {
            sourceValue = source->floatValue();
            source->setColor(clBlack);
        } catch (...) {
            source->setColor(clRed);
            sourceValue = 0.0;
        }
    }

    // 5, 6. The conversion and the arrows.
    const double result = uConv::ConvertValue(sourceUnit, targetUnit, sourceValue);
    form.VrArrow1->setPaletteHigh(uConv::ConvError ? clRed : clLime);
    form.VrArrow2->setPaletteHigh(form.VrArrow1->paletteHigh());

    // 7 to 9. The target's text, colours and caption, written without raising the change event.
    const DetachedChangeHandlers detached(form);
    platform::RealSpinEdit* target = nullptr;
    if (edValue1->tag() == 1) {
        target = edValue2;
        source = edValue1;
    } else if (edValue2->tag() == 1) {
        target = edValue1;
        source = edValue2;
    } else {
        return;
    }
    try {
        target->setFloatValue(result);
        target->setColor(clBlack);
    } catch (...) {
        target->setColor(clRed);
    }
    target->setFontColor(uConv::ConvError ? clRed : clAqua);
    if (uConv::ConvError || !uConv::ConvDone) {
        target->setText(ResText(uRes::SNoNumber));
    }
    if (!uConv::ConvDone) {
        target->setLabelCaption(ResText(uRes::SNotConverted));
        target->setLabelColor(clSilver);
    } else if (uConv::ConvError) {
        target->setLabelCaption(ResText(uRes::SConvertedWithError));
        target->setLabelColor(clRed);
    } else {
        target->setLabelCaption(ResText(uRes::SConvertedWithoutError));
        target->setLabelColor(clLime);
    }
    source->setLabelColor(clSilver);
}
