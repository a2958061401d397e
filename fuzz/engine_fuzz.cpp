// SPDX-License-Identifier: MIT
// The engine over any (from, to, value) and every step over any arguments: the flags agree with
// the result. A pair without a chain gives 0 with both flags down; a chain always reports that it
// ran and gives a finite number; a failed step gives its fallback.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/uConv.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace uConv;

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Step {
    std::function<double(double, double, double, double)> run;
    double fallback;
};

const Step Steps[] = {
    {[](double a, double, double, double) { return VrmsToVpp(a); }, 0},
    {[](double a, double, double, double) { return VrmsToVp(a); }, 0},
    {[](double a, double, double, double) { return VppToVrms(a); }, 0},
    {[](double a, double, double, double) { return VppToVp(a); }, 0},
    {[](double a, double, double, double) { return VpToVrms(a); }, 0},
    {[](double a, double, double, double) { return VpToVpp(a); }, 0},
    {[](double a, double b, double, double) { return VrmsToDbm(a, b); }, -999},
    {[](double a, double, double, double) { return VrmsToDbu(a); }, 0},
    {[](double a, double, double, double) { return VrmsToDbv(a); }, 0},
    {[](double a, double, double, double) { return DbuToVrms(a); }, 0},
    {[](double a, double, double, double) { return DbuToVpp(a); }, 0},
    {[](double a, double, double, double) { return DbuToVp(a); }, 0},
    {[](double a, double, double, double) { return DbvToVrms(a); }, 0},
    {[](double a, double b, double, double) { return DbmToVrms(a, b); }, 0},
    {[](double a, double b, double, double) { return DbmToVpp(a, b); }, 0},
    {[](double a, double b, double, double) { return DbmToVp(a, b); }, 0},
    {[](double a, double b, double, double) { return VrmsToWatts(a, b); }, 0},
    {[](double a, double b, double, double) { return VppToWatts(a, b); }, 0},
    {[](double a, double b, double, double) { return WattsToVrms(a, b); }, 0},
    {[](double a, double b, double, double) { return WattsToVpp(a, b); }, 0},
    {[](double a, double b, double, double) { return WattsToVp(a, b); }, 0},
    {[](double a, double, double, double) { return DbmToWatts(a); }, 0},
    {[](double a, double b, double c, double) { return VrmsToDeviation(a, b, c); }, 0},
    {[](double a, double b, double c, double) { return VppToDeviation(a, b, c); }, 0},
    {[](double a, double b, double c, double) { return DbuToDeviation(a, b, c); }, 0},
    {[](double a, double b, double c, double d) { return DbmToDeviation(a, b, c, d); }, 0},
    {[](double a, double b, double c, double) { return DeviationToVrms(a, b, c); }, 0},
    {[](double a, double, double, double) { return DbVoltageToGain(a); }, 0},
    {[](double a, double, double, double) { return DbPowerToGain(a); }, 0},
    {[](double a, double, double, double) { return GainToDbVoltage(a); }, 0},
    {[](double a, double, double, double) { return GainToDbPower(a); }, 0},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // Mostly units of the catalogue, sometimes any index at all.
    const auto index = [&input] {
        const std::uint8_t byte = input.Byte();
        return byte < 200 ? UnitIndex{byte % UnitCount} : UnitIndex{static_cast<std::int8_t>(byte)};
    };
    const UnitIndex from = index();
    const UnitIndex to = index();
    const auto x = input.Raw<double>();

    const double result = ConvertValue(from, to, x);
    const bool done = ConvDone;
    const bool error = ConvError;
    if (from == to) {
        FUZZ_CHECK(done && !error && SameBits(result, x));
    } else if (!done) {
        FUZZ_CHECK(!error && SameBits(result, 0.0));
        // Whether a pair converts depends on the pair alone, never on the value.
        ConvertValue(from, to, 1.0);
        FUZZ_CHECK(!ConvDone);
    } else {
        FUZZ_CHECK(IsValidUnit(from) && IsValidUnit(to));
        FUZZ_CHECK(std::isfinite(result));
        ConvertValue(from, to, 1.0);
        FUZZ_CHECK(ConvDone);
    }
    // The flags are the last conversion's only: the same call gives the same again.
    const double again = ConvertValue(from, to, x);
    FUZZ_CHECK(SameBits(again, result) && ConvDone == done && ConvError == error);

    // One step on its own, from clear flags: it always reports that it ran, and either gives a
    // finite result or fails with its fallback. A step built on another (DeviationToVrms on
    // DbuToVrms) may carry the inner fallback 0 through a product, and give -0: equal, not the same
    // bits.
    const Step& step = Steps[input.Byte() % std::size(Steps)];
    const auto b = input.Raw<double>();
    const auto c = input.Raw<double>();
    const auto d = input.Raw<double>();
    ConvDone = false;
    ConvError = false;
    const double stepResult = step.run(x, b, c, d);
    FUZZ_CHECK(ConvDone);
    FUZZ_CHECK(ConvError ? stepResult == step.fallback : std::isfinite(stepResult));
    return 0;
}
