// SPDX-License-Identifier: MIT
// The floating-point state that the engine computes in, set for the span of one call of the engine
// and given back: the same bits whatever the caller's precision control and rounding mode.
#pragma once

#include <cstdint>
#include <utility>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define VOLTARIS_FP_GUARD_X87 1
#if defined(__SSE__)
#define VOLTARIS_FP_GUARD_SSE 1
#endif
#else
#define VOLTARIS_FP_GUARD_FENV 1
#endif

namespace uConv {

// The engine's kernels assume the state a C program starts in: on x86 an x87 control word of
// 64-bit precision and rounding to nearest, and an SSE MXCSR rounding to nearest without flushing
// subnormals to zero; all exceptions masked. A thread that Windows starts (53-bit precision), a
// library that sets 24 bits, fesetround(FE_UPWARD) or a fast-math flush to zero would otherwise
// change results: 20 dBV into 8 Ω gave 12.4349 W under a 53-bit control word. Where the state is
// already the engine's, the guard only reads it; where not, it sets it and gives the caller's back
// at the end of its scope, its exception flags as the engine left them. Elsewhere than on x86, the
// rounding mode through <cfenv>.
class FpGuard {
public:
    FpGuard() noexcept {
#if defined(VOLTARIS_FP_GUARD_X87)
        asm volatile("fnstcw %0" : "=m"(x87_));
        if ((x87_ & X87Control) != X87Engine) {
            SetX87();
        }
#endif
#if defined(VOLTARIS_FP_GUARD_SSE)
        asm volatile("stmxcsr %0" : "=m"(mxcsr_));
        if ((mxcsr_ & SseControl) != SseEngine) {
            SetSse();
        }
#endif
#if defined(VOLTARIS_FP_GUARD_FENV)
        SetRounding();
#endif
    }

    ~FpGuard() {
        if (changed_) {
            Restore();
        }
    }

    FpGuard(const FpGuard&) = delete;
    FpGuard& operator=(const FpGuard&) = delete;

    // The control bits of the x87 control word and of MXCSR, and the engine's values of them.
    static constexpr std::uint16_t X87Control = 0x0F3F; // precision, rounding, exception masks
    static constexpr std::uint16_t X87Engine = 0x033F;  // 64 bits, to nearest, all masked
    static constexpr std::uint32_t SseControl = 0xFFC0; // flush to zero, rounding, masks, DAZ
    static constexpr std::uint32_t SseEngine = 0x1F80;  // to nearest, all masked, no flushing

private:
    void SetX87() noexcept;
    void SetSse() noexcept;
    void SetRounding() noexcept;
    void Restore() noexcept;

    bool changed_ = false;
#if defined(VOLTARIS_FP_GUARD_X87)
    bool x87Changed_ = false;
    std::uint16_t x87_ = 0;
#endif
#if defined(VOLTARIS_FP_GUARD_SSE)
    bool sseChanged_ = false;
    std::uint32_t mxcsr_ = 0;
#endif
#if defined(VOLTARIS_FP_GUARD_FENV)
    int rounding_ = 0;
#endif
};

// The body of an entry of the engine, called right after the entry sets up its guard: never
// inlined into the entry, so that none of its arithmetic can be moved ahead of the guard.
#if defined(__GNUC__) || defined(__clang__)
#define VOLTARIS_ENGINE_BODY [[gnu::noinline]]
#elif defined(_MSC_VER)
#define VOLTARIS_ENGINE_BODY __declspec(noinline)
#else
#define VOLTARIS_ENGINE_BODY
#endif

// A function that the optimizer cannot see into from its caller, so that none of its arithmetic is
// moved ahead of the guard that the caller has just set up; for bodies that are inlined elsewhere
// (the steps, into the chains of the pair table).
template <typename Function> Function* Opaque(Function* function) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    asm("" : "+r"(function));
    return function;
#else
    Function* volatile hidden = function;
    return hidden;
#endif
}

// An entry of the engine: `Step` run under the guard, through Opaque.
template <auto Step, typename... Args> auto Guarded(Args&&... args) {
    const FpGuard guard;
    return Opaque(Step)(std::forward<Args>(args)...);
}

} // namespace uConv
