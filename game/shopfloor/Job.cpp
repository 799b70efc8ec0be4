#include "game/shopfloor/Job.h"
