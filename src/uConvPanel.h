// SPDX-License-Identifier: MIT
// The conversion panel's two procedures of the uConv module, FillUnitLists and DoConvert. They act
// on the controls of fmMain, so they are built into the window, not into the Qt-free engine.
#pragma once

#include <QColor>
#include <QString>

#include <string_view>

// Colours that the panel writes.
inline const QColor clBlack{0, 0, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clAqua{0, 255, 255};
inline const QColor clSilver{192, 192, 192};

// A UTF-8 resource text as a QString.
inline QString ResText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Long and short caption of a unit; an index outside the catalogue (−1 from a list without a
// selection) has none and gives an empty text.
QString UnitLongCaption(int index);
QString UnitShortCaption(int index);

// Fills both unit lists with the eighteen long names, selects the first unit on both sides and
// runs lstUnits1Click for each list.
void FillUnitLists();

// The recalculation: converts the source side's number into the target side and shows the
// outcome (number or "-.--", colours, captions, arrows), with both change handlers detached while
// it writes.
void DoConvert();
