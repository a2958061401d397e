// SPDX-License-Identifier: MIT
// The recalculation of one keystroke in the source field: the change event, edValue1Change and
// DoConvert writing the target, on the real window (offscreen). Goal: well under 1 ms.
#include "engine/numtext.h"
#include "engine/uConv.h"
#include "gui/frmMain.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/RealSpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The window's control named `name`, as its tests find it.
template <typename T> T* Control(const TfmMain& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}

// A comma as decimal separator, and the preferences in a folder of the benchmark's own.
std::unique_ptr<TfmMain> MakeWindow(int unit1, int unit2) {
    static const QTemporaryDir folder;
    TfmMainServices services;
    services.exeName = folder.filePath(QStringLiteral("voltaris"));
    services.userIniFileName = folder.filePath(QStringLiteral("voltaris.ini"));
    numtext::NumberFormat format;
    format.DecimalSeparator = U',';
    format.ThousandSeparator = U'.';
    services.numberFormat = format;
    auto form = std::make_unique<TfmMain>(services);
    form->show();
    QApplication::processEvents();
    auto* lstUnits1 = Control<platform::ListBox>(*form, "lstUnits1");
    auto* lstUnits2 = Control<platform::ListBox>(*form, "lstUnits2");
    auto* edValue1 = Control<platform::RealSpinEdit>(*form, "edValue1");
    lstUnits1->setItemIndex(unit1);
    form->lstUnits1Click(lstUnits1);
    lstUnits2->setItemIndex(unit2);
    form->lstUnits1Click(lstUnits2);
    edValue1->setFocus();
    edValue1->writeText(QStringLiteral("1"));
    return form;
}

// A program write of a new text: the change event runs edValue1Change, which runs DoConvert.
void BM_ChangeThroughDoConvert(benchmark::State& state) {
    const auto form = MakeWindow(uConv::UnitVrms, uConv::UnitDbu);
    auto* edValue1 = Control<platform::RealSpinEdit>(*form, "edValue1");
    const QString texts[] = {QStringLiteral("1"), QStringLiteral("2")};
    int i = 0;
    for (auto _ : state) {
        edValue1->writeText(texts[i ^= 1]);
    }
    benchmark::DoNotOptimize(Control<platform::RealSpinEdit>(*form, "edValue2")->text());
}
BENCHMARK(BM_ChangeThroughDoConvert)->Unit(benchmark::kMicrosecond);

// A typed "-": the key filter toggles the sign, then the same change path.
void BM_TypedKeyThroughDoConvert(benchmark::State& state) {
    const auto form = MakeWindow(uConv::UnitVrms, uConv::UnitDbu);
    auto* edValue1 = Control<platform::RealSpinEdit>(*form, "edValue1");
    edValue1->writeText(QStringLiteral("12,5"));
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        QApplication::sendEvent(edValue1, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        QApplication::sendEvent(edValue1, &release);
    }
    benchmark::DoNotOptimize(Control<platform::RealSpinEdit>(*form, "edValue2")->text());
}
BENCHMARK(BM_TypedKeyThroughDoConvert)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
