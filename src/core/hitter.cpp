#include "core/hitter.h"
