// SPDX-License-Identifier: MIT
// The guard's slow paths, taken only when the caller's floating-point state is not the engine's.
#include "engine/uConvFpGuard.h"

#if defined(VOLTARIS_FP_GUARD_FENV)
#include <cfenv>
#endif

namespace uConv {

#if defined(VOLTARIS_FP_GUARD_X87)

void FpGuard::SetX87() noexcept {
    const auto engine = static_cast<std::uint16_t>((x87_ & ~X87Control) | X87Engine);
    asm volatile("fldcw %0" : : "m"(engine) : "memory");
    x87Changed_ = true;
    changed_ = true;
}

#endif

#if defined(VOLTARIS_FP_GUARD_SSE)

// The status flags (the low six bits) stay as they are; reserved bits are never set.
void FpGuard::SetSse() noexcept {
    const std::uint32_t engine = (mxcsr_ & ~SseControl) | SseEngine;
    asm volatile("ldmxcsr %0" : : "m"(engine) : "memory");
    sseChanged_ = true;
    changed_ = true;
}

#endif

#if defined(VOLTARIS_FP_GUARD_FENV)

void FpGuard::SetRounding() noexcept {
#if defined(FE_TONEAREST)
    rounding_ = std::fegetround();
    if (rounding_ != FE_TONEAREST && rounding_ >= 0) {
        std::fesetround(FE_TONEAREST);
        changed_ = true;
    }
#endif
}

#else

void FpGuard::SetRounding() noexcept {}

#endif

void FpGuard::Restore() noexcept {
#if defined(VOLTARIS_FP_GUARD_SSE)
    if (sseChanged_) {
        // The caller's control bits with the flags that the engine raised.
        std::uint32_t now = 0;
        asm volatile("stmxcsr %0" : "=m"(now));
        const std::uint32_t caller = (mxcsr_ & SseControl) | (now & ~SseControl);
        asm volatile("ldmxcsr %0" : : "m"(caller) : "memory");
    }
#endif
#if defined(VOLTARIS_FP_GUARD_X87)
    if (x87Changed_) {
        // A flag raised inside for an exception that the caller unmasks would trap at the caller's
        // next x87 instruction, far from its cause: those flags go.
        if ((x87_ & 0x3F) != 0x3F) {
            asm volatile("fnclex" : : : "memory");
        }
        asm volatile("fldcw %0" : : "m"(x87_) : "memory");
    }
#endif
#if defined(VOLTARIS_FP_GUARD_FENV) && defined(FE_TONEAREST)
    std::fesetround(rounding_);
#endif
}

} // namespace uConv
