#include "Code/Common/UIKit/LinearGradient.h"

namespace tessaloom {

LinearGradient LinearGradient::titlesGradient() {
    return {{{0.15, 0.14, 0.34, 1.0}, {0.32, 0.30, 0.63, 0.51}, {0.37, 0.35, 0.81, 1.0}}};
}

}  // namespace tessaloom
