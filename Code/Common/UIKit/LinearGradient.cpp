/*
 * Builds the preset gradients, returning a new value on each call, so a caller may change its copy
 * freely.
 */
#include "Code/Common/UIKit/LinearGradient.h"

namespace tessaloom {

LinearGradient LinearGradient::titlesGradient() {
    // With even spacing, the second of three stops lies halfway across.
    return {{{0.15, 0.14, 0.34, 1.0}, {0.32, 0.30, 0.63, 0.51}, {0.37, 0.35, 0.81, 1.0}}};
}

LinearGradient LinearGradient::cardGradient() { return {{{0.2, 0.29, 0.39, 1}, {0.13, 0.1, 0.21, 1}}}; }

LinearGradient LinearGradient::effectsGradient() { return {{{0.11, 0.36, 0.51, 1}, {0.16, 0.59, 0.85, 1}}}; }

LinearGradient LinearGradient::transitionsGradient() { return {{{0.07, 0.33, 0.48, 1}, {0.36, 0.73, 0.69, 1}}}; }

}  // namespace tessaloom
