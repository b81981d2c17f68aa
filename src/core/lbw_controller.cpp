#include "core/lbw_controller.h"
