#include "core/change_batter_player.h"
